/*
 * Runs the level-end and pause sequences and checks which effects come at once and which one frame
 * later. LevelComplete pays immediately, then the next frame shows the panel, removes the bus and
 * writes the unlock; LevelFail and Pause follow the same two-step shape without paying. The
 * counters on the panels then run on scaled time and are display only, as the balance in the
 * preference store no longer changes. Tests therefore check before frames(1), after it, and again
 * after advance().
 */
#include <climits>

#include "game/state/progress.hpp"
#include "game_fixture.hpp"
#include "vehicle/mobile_buttons.hpp"

namespace fareway::test {
namespace {

struct CompleteCase {
  std::string name;
  int mode;
  int levelNo;
  int levels;   // "levels" before
  int levels1;  // "levels1" before
  int levelsAfter;
  int levels1After;
  std::string log;  // the mode line; empty: none
};

class Complete : public GameTableTest<CompleteCase> {
 public:
  // Preferences go in before open() so that the level starts with them. The log is cleared after
  // it, so that lines written by the start-up are not counted as completion lines.
  void SetUp() override {
    const CompleteCase& c = GetParam();
    prefs().setInt(keys::coins, 200);
    prefs().setInt(keys::levels, c.levels);
    prefs().setInt(keys::levels1, c.levels1);
    open(c.mode, c.levelNo, 1);
    runtime.log().clear();
  }
};

TEST_P(Complete, PaysAtOnceThenShowsThePanelUnlocksAndCountsUpOnTheNextFrame) {
  const CompleteCase& c = GetParam();
  game().LevelComplete();

  // The stored 200 plus a reward of 1500.
  EXPECT_EQ(prefs().getInt(keys::coins), 1700) << "paid in the first step";
  EXPECT_FALSE(active("HUD/CompletePanel"));
  EXPECT_TRUE(active("Bus"));
  EXPECT_EQ(prefs().getInt(keys::levels), c.levels) << "unlocked one step later";
  EXPECT_FALSE(object("HUD").getComponent<fw::MobileButtons>()->enabled());
  EXPECT_TRUE(cameraOn("Chase/Arm/Lens"));

  frames(1);
  EXPECT_TRUE(active("HUD/CompletePanel"));
  EXPECT_TRUE(active("TarvoCamera"));
  EXPECT_FALSE(active("Bus"));
  EXPECT_EQ(prefs().getInt(keys::levels), c.levelsAfter);
  EXPECT_EQ(prefs().getInt(keys::levels1), c.levels1After);
  int modeLines = 0;
  // rfind with position 0 can match only at the start of the line, so this counts lines that begin
  // with the prefix. The count catches a second mode line, which a plain search for the expected
  // one would miss.
  for (const auto& line : runtime.log().lines()) modeLines += line.text.rfind("Mode ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(modeLines, c.log.empty() ? 0 : 1);
  if (!c.log.empty()) {
    EXPECT_TRUE(logged(c.log));
  }
  EXPECT_EQ(text("HUD/CompletePanel/Earning"), "0");
  EXPECT_EQ(text("HUD/CompletePanel/Timer"), "0");
  EXPECT_EQ(text("HUD/CompletePanel/NetEarning"), "0");
  EXPECT_EQ(prefs().getInt(keys::coins), 1700);

  // One second in, no counter has made its sound yet; by 2.1 seconds all three have finished.
  advance(1.0);
  EXPECT_FALSE(played("Sounds/CoinCount"));
  advance(1.1);
  // The three final figures, 600 + 500 + 400, add up to the 1500 already paid.
  EXPECT_EQ(text("HUD/CompletePanel/Earning"), "600");
  EXPECT_EQ(text("HUD/CompletePanel/Timer"), "500");
  EXPECT_EQ(text("HUD/CompletePanel/NetEarning"), "400");
  EXPECT_EQ(playCount("Sounds/CoinCount"), 3u) << "once per counter";
}

// An unlock only ever raises the stored value: level 3 with 3 stored gives 4, while replaying
// level 1 with 6 stored leaves 6. Mode 1 writes the first key and mode 2 the second. For mode 2
// level 10, a stored 10 stays and a stored 9 becomes 11.
INSTANTIATE_TEST_SUITE_P(Table, Complete,
                         ::testing::Values(CompleteCase{"Outdoor3", 1, 3, 3, 0, 4, 0, "Mode 1"},
                                           CompleteCase{"Outdoor1Replayed", 1, 1, 6, 2, 6, 2, "Mode 1"},
                                           CompleteCase{"Indoor10AtTen", 2, 10, 1, 10, 1, 10, "Mode 2"},
                                           CompleteCase{"Indoor10AtNine", 2, 10, 1, 9, 1, 11, "Mode 2"},
                                           CompleteCase{"Endless", 3, 1, 2, 2, 2, 2, ""}),
                         CaseName{});

TEST_F(GameTest, CompleteInEndlessModeWritesNoUnlockKey) {
  open(3, 1, 1);
  game().LevelComplete();
  frames(1);
  EXPECT_EQ(prefs().getInt(keys::coins), 1500);
  // hasKey tells a key that was never written from one written with a default-looking value.
  EXPECT_FALSE(prefs().hasKey(keys::levels));
  EXPECT_FALSE(prefs().hasKey(keys::levels1));
}

TEST_F(GameTest, TheNextFrameComesAlsoWhileTheTimeScaleIsZero) {
  open(1, 2, 1);
  game().LevelComplete();
  runtime.time().setTimeScale(0.0);  // as the ad countdown does at its start
  frames(1);
  EXPECT_TRUE(active("HUD/CompletePanel"));
  EXPECT_EQ(prefs().getInt(keys::levels), 3);
}

TEST_F(GameTest, TwoCompletionsBeforeTheBusGoesPayTwice) {
  open(1, 2, 1);
  game().LevelComplete();
  game().LevelComplete();
  frames(1);
  // Both calls pay, 2 x 1500, but the unlock is worked out from the level number, so it ends at 3
  // rather than 4.
  EXPECT_EQ(prefs().getInt(keys::coins), 3000);
  EXPECT_EQ(prefs().getInt(keys::levels), 3);
}

TEST_F(GameTest, APaymentThatWouldOverflowTheBalanceStopsAtTheLargestBalance) {
  // Only 100 below the limit, so adding 1500 would overflow a signed int; the balance must be
  // capped instead of wrapping to a negative one.
  prefs().setInt(keys::coins, INT_MAX - 100);
  open(1, 2, 1);
  game().LevelComplete();
  EXPECT_EQ(prefs().getInt(keys::coins), INT_MAX);
}

TEST_F(GameTest, FailCountsDownPaysNothingAndUndoesTheCountdownsPause) {
  prefs().setInt(keys::coins, 200);
  prefs().setInt(keys::levels, 3);
  open(1, 3, 1);
  // A zero scale would hold back the scaled-time counters, so LevelFail has to restore it before
  // they can run down.
  runtime.time().setTimeScale(0.0);
  game().LevelFail();
  EXPECT_EQ(runtime.time().timeScale(), 1.0);
  EXPECT_FALSE(active("HUD/FailPanel"));
  EXPECT_FALSE(object("HUD").getComponent<fw::MobileButtons>()->enabled());
  EXPECT_TRUE(cameraOn("Chase/Arm/Lens"));

  frames(1);
  EXPECT_TRUE(active("HUD/FailPanel"));
  EXPECT_FALSE(active("HUD/CompletePanel"));
  EXPECT_TRUE(active("TarvoCamera"));
  EXPECT_FALSE(active("Bus"));
  // The fail panel starts from the full figures and runs to zero, the reverse of the complete
  // panel.
  EXPECT_EQ(text("HUD/FailPanel/Earning"), "600");
  EXPECT_EQ(text("HUD/FailPanel/Timer"), "500");
  EXPECT_EQ(text("HUD/FailPanel/NetEarning"), "400");
  advance(2.1);
  EXPECT_EQ(text("HUD/FailPanel/Earning"), "0");
  EXPECT_EQ(text("HUD/FailPanel/Timer"), "0");
  EXPECT_EQ(text("HUD/FailPanel/NetEarning"), "0");
  EXPECT_EQ(playCount("Sounds/CoinCount"), 3u);
  EXPECT_EQ(prefs().getInt(keys::coins), 200);
  EXPECT_EQ(prefs().getInt(keys::levels), 3);
}

TEST_F(GameTest, AFailAfterACompletionShowsBothPanels) {
  open(1, 3, 1);
  game().LevelComplete();
  frames(1);
  // The bus is already inactive here, so this also shows that the fail sequence does not depend on
  // it being active.
  game().LevelFail();
  frames(1);
  EXPECT_TRUE(active("HUD/CompletePanel"));
  EXPECT_TRUE(active("HUD/FailPanel"));
}

TEST_F(GameTest, PauseTakesTheBusAwayAndResumeBringsItBack) {
  open(1, 3, 1);
  // Switched off beforehand, so that finding it on later shows that Pause turned it on.
  object("Chase/Arm/Lens").getComponent<fw::Camera>()->setEnabled(false);
  game().Pause();
  EXPECT_TRUE(active("Bus"));
  EXPECT_FALSE(active("HUD/PausePanel"));
  frames(1);
  EXPECT_TRUE(active("HUD/PausePanel"));
  EXPECT_FALSE(active("Bus"));
  EXPECT_TRUE(cameraOn("Chase/Arm/Lens"));
  EXPECT_EQ(runtime.time().timeScale(), 1.0) << "the pause itself leaves the time scale";

  // Pausing leaves the scale at 1, so zero is set by hand to see Resume put it back.
  runtime.time().setTimeScale(0.0);
  game().Resume();
  EXPECT_FALSE(active("HUD/PausePanel"));
  EXPECT_TRUE(active("Bus"));
  EXPECT_EQ(runtime.time().timeScale(), 1.0);
}

TEST_F(GameTest, ALevelEndDropsAHurdleFailStillPendingOnTheBus) {
  open(1, 3, 1);
  enter("Triggers/Hurdle");
  // Comes while the hurdle's fail is still waiting. The next frame deactivates the bus, and the
  // pending fail must go with it.
  game().LevelComplete();
  frames(1);
  // An assertion, because the last check means nothing if the bus is still there to carry the fail
  // out.
  ASSERT_FALSE(active("Bus"));
  advance(1.0);
  EXPECT_FALSE(active("HUD/FailPanel"));
}

}  // namespace
}  // namespace fareway::test
