/*
 * Checks the grouping of digits and a counter that runs a label's text from one number to another
 * over a set time. countTo shows the first value at once, each frame then moves the number on, and
 * the last one sets the exact target and calls back once. The fixture's frames are a sixtieth of a
 * second, so a count of 2 seconds takes 120 of them, and the tests read the text at chosen frames.
 * They also cover which clock is used, replacing, stopping and chaining counts, and inactive
 * objects.
 */
#include <cstdint>
#include <limits>

#include "engine/ui/number_counter.hpp"
#include "ui_fixture.hpp"

namespace fw::test {
namespace {

struct GroupCase {
  std::int64_t value;
  const char* expected;
};

class DigitGrouping : public ::testing::TestWithParam<GroupCase> {};

TEST_P(DigitGrouping, PutsACommaBetweenGroupsOfThree) { EXPECT_EQ(groupDigits(GetParam().value), GetParam().expected); }

// The sign takes no part in the grouping, so -999 gets no comma. The smallest 64-bit value has no
// positive counterpart in its type, so simply negating it would overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, DigitGrouping,
    ::testing::Values(GroupCase{0, "0"}, GroupCase{7, "7"}, GroupCase{999, "999"}, GroupCase{1000, "1,000"},
                      GroupCase{1500, "1,500"}, GroupCase{12000, "12,000"}, GroupCase{999999, "999,999"},
                      GroupCase{1000000, "1,000,000"}, GroupCase{-5, "-5"}, GroupCase{-999, "-999"},
                      GroupCase{-1500, "-1,500"}, GroupCase{-123456, "-123,456"},
                      GroupCase{std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
                      GroupCase{std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}));

class Counter : public UiFixture {
 public:
  Counter() {
    GameObject& o = add(std::make_unique<GameObject>("LevelUpEarnig"));
    label = &o.addComponent<Text>("");
    // Gives the label's counter, adding one if it has none yet.
    counter = &NumberCounter::on(*label);
    frames(1);  // started
  }

  Text* label = nullptr;
  NumberCounter* counter = nullptr;
  // Raised by the callbacks the tests pass in, so that a second call shows up as well as a missing
  // one.
  int done = 0;
};

struct TweenCase {
  std::int64_t from;
  std::int64_t to;
  const char* atStart;
  const char* atMiddle;  // after half the frames
  const char* atEnd;
};

class Tween : public Counter, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(Tween, CountsLinearlyAndEndsExactlyOnTheTarget) {
  const TweenCase& c = GetParam();
  counter->countTo(c.from, c.to, 2.0, [this] { ++done; });
  EXPECT_EQ(label->text(), c.atStart);
  frames(60);
  EXPECT_EQ(label->text(), c.atMiddle);
  EXPECT_TRUE(counter->running());
  frames(59);
  EXPECT_EQ(done, 0) << "not before the duration is over";
  // After 119 of 120 frames a count from 0 to 600 stands near 595, so the end value must not show
  // yet.
  EXPECT_NE(label->text(), c.atEnd);
  frames(1);
  EXPECT_EQ(label->text(), c.atEnd);
  EXPECT_EQ(counter->current(), c.to);
  EXPECT_EQ(done, 1);
  frames(30);
  EXPECT_EQ(done, 1) << "called back once";
  EXPECT_EQ(label->text(), c.atEnd);
}

INSTANTIATE_TEST_SUITE_P(Table, Tween,
                         ::testing::Values(TweenCase{0, 600, "0", "300", "600"},  // the complete panel
                                           TweenCase{600, 0, "600", "300", "0"},  // the fail panel
                                           TweenCase{0, 1500, "0", "750", "1,500"},
                                           TweenCase{0, 24000, "0", "12,000", "24,000"},
                                           TweenCase{3000, 1000, "3,000", "2,000", "1,000"},
                                           TweenCase{-3000, 0, "-3,000", "-1,500", "0"},
                                           TweenCase{-1500, 1500, "-1,500", "0", "1,500"}));

TEST_F(Counter, ACountStartedInAnUpdateShowsItsFirstValueForThatFrame) {
  // A script that runs before the counter in the frame starts the count from its Update.
  struct Starter : Behaviour {
    FW_COMPONENT(Starter)
   public:
    NumberCounter* counter = nullptr;
    void Update() override {
      if (counter != nullptr) counter->countTo(0, 600, 2.0);
      // Cleared so that the count starts once; a new start in every Update would keep it at its
      // first value.
      counter = nullptr;
    }
  };
  auto tree = std::make_unique<GameObject>("Panel");
  Starter& starter = tree->addComponent<Starter>();
  GameObject& panel = add(std::move(tree));
  label->gameObject().setParent(&panel);  // the label now updates after the starter
  // Takes the new tree through a frame while the starter has no counter, so nothing is counted
  // yet.
  frames(1);
  starter.counter = counter;
  frames(1);
  EXPECT_EQ(label->text(), "0");
  // Half of the 120 frames gives exactly 300, so the frame that started the count must not have
  // used up any of its time.
  frames(60);
  EXPECT_EQ(label->text(), "300");
}

TEST_F(Counter, ShowsEveryWholeNumberOnTheWayWithoutSkippingBack) {
  counter->countTo(0, 400, 2.0);
  std::int64_t last = 0;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    // The number grows by about 3.3 a frame; it may stand still but must not fall.
    EXPECT_GE(counter->current(), last);
    last = counter->current();
  }
  EXPECT_EQ(last, 400);
}

TEST_F(Counter, RunsInRealTimeWhileTheGameIsPaused) {
  // Stops the game clock. The counter runs on real time unless useScaledTime is set.
  runtime.time().setTimeScale(0.0);
  counter->countTo(0, 500, 2.0, [this] { ++done; });
  frames(120);
  EXPECT_EQ(label->text(), "500");
  EXPECT_EQ(done, 1);
}

TEST_F(Counter, CanFollowTheGameClockInstead) {
  counter->useScaledTime = true;
  runtime.time().setTimeScale(0.0);
  counter->countTo(0, 500, 2.0, [this] { ++done; });
  frames(120);
  EXPECT_EQ(label->text(), "0");
  runtime.time().setTimeScale(2.0);
  // Half a second of real time is one second at double speed, half of the count's two.
  frames(30);
  EXPECT_EQ(label->text(), "250");
  frames(30);
  EXPECT_EQ(label->text(), "500");
  EXPECT_EQ(done, 1);
}

TEST_F(Counter, ANewCountReplacesTheRunningOne) {
  int first = 0;
  counter->countTo(0, 600, 2.0, [&] { ++first; });
  frames(30);
  // The old callback is dropped along with its count: the 180 frames that follow run well past the
  // first count's 2 seconds, and its callback must stay silent.
  counter->countTo(600, 0, 1.0, [this] { ++done; });
  EXPECT_EQ(label->text(), "600");
  frames(60);
  EXPECT_EQ(label->text(), "0");
  frames(120);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(done, 1);
}

// The counter has to be finished with the first count before it calls back, or its own clean-up
// would wipe out the count started here. The label still shows 100 in that frame, and the second
// count takes the next 30.
TEST_F(Counter, TheCallbackMayStartTheNextCount) {
  counter->countTo(0, 100, 0.5, [this] {
    ++done;
    counter->countTo(100, 200, 0.5, [this] { ++done; });
  });
  frames(30);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(label->text(), "100");
  frames(30);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(label->text(), "200");
}

// Even with no time to run, the start value shows first and the callback waits for the next frame,
// so it is not called from inside countTo.
TEST_F(Counter, AZeroDurationEndsOnTheNextFrame) {
  counter->countTo(0, 1500, 0.0, [this] { ++done; });
  EXPECT_EQ(label->text(), "0");
  EXPECT_EQ(done, 0);
  frames(1);
  EXPECT_EQ(label->text(), "1,500");
  EXPECT_EQ(done, 1);
}

TEST_F(Counter, StopsWithoutCallingBack) {
  counter->countTo(0, 600, 2.0, [this] { ++done; });
  frames(60);
  // Leaves the text where it was, at 300, and drops the callback.
  counter->stop();
  frames(120);
  EXPECT_EQ(label->text(), "300");
  EXPECT_EQ(done, 0);
}

TEST_F(Counter, HoldsWhileItsObjectIsInactive) {
  counter->countTo(0, 600, 2.0, [this] { ++done; });
  frames(60);
  label->gameObject().setActive(false);
  // Five seconds pass, more than the whole count lasts. None of that time may be made up, so the
  // second half still needs its 60 frames.
  frames(300);
  EXPECT_EQ(done, 0);
  label->gameObject().setActive(true);
  frames(60);
  EXPECT_EQ(label->text(), "600");
  EXPECT_EQ(done, 1);
}

TEST_F(Counter, GroupingCanBeSwitchedOff) {
  counter->grouping = false;
  counter->countTo(0, 12000, 1.0);
  frames(60);
  EXPECT_EQ(label->text(), "12000");
}

// Asking again for the same label gives the same counter, and another label gets its own. The two
// then run side by side, and each calls back once.
TEST_F(Counter, OneCounterPerLabel) {
  EXPECT_EQ(&NumberCounter::on(*label), counter);
  GameObject& other = add(std::make_unique<GameObject>("LevelUpTimer"));
  Text& second = other.addComponent<Text>();
  NumberCounter& secondCounter = NumberCounter::on(second);
  EXPECT_NE(&secondCounter, counter);
  // Added during play, it counts from the next frame like any other.
  secondCounter.countTo(0, 500, 2.0, [this] { ++done; });
  counter->countTo(0, 400, 2.0, [this] { ++done; });
  frames(120);
  EXPECT_EQ(second.text(), "500");
  EXPECT_EQ(label->text(), "400");
  EXPECT_EQ(done, 2);
}

}  // namespace
}  // namespace fw::test
