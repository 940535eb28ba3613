// Runs recorded through the boundary and played back: the same input gives
// the same bus, bit for bit, and the same store; a change shows in the
// second it was made; the ad network's answers arrive in the frame they came
// in; a consent declined with a click is declined again, and the consent
// dialog and full-screen ads answered with keys are answered so again.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "recorded_runs.hpp"
#include "replay/game_version.hpp"
#include "replay/input_boundary.hpp"
#include "replay/recording.hpp"
#include "replay/replay_player.hpp"
#include "replay/start_state.hpp"
#include "script_statics.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/analytics/analytics.hpp"
#include "temp_folder.hpp"

namespace fareway::replay {
namespace {

// The replay played to its end in a fresh runtime; before, `change` may
// alter the game it plays in.
Ending play(std::vector<std::uint8_t> file, const std::function<void(fw::Runtime&)>& change = {}) {
  test::resetScriptStatics();
  fw::test::TempFolder folder;
  ReplayReader reader(std::move(file), "test.fwreplay", gameVersion());
  fw::Runtime runtime;
  startAsRecorded(reader, runtime, folder.path());
  if (change) change(runtime);
  ReplayPlayer player(runtime, std::move(reader));
  while (player.step()) {
  }
  Ending e{{}, busPose(), runtime.prefs().entries(), player.difference(), player.played()};
  noteSdks(runtime, e);
  return e;
}

// The file again, each frame passed through `edit` first.
std::vector<std::uint8_t> edited(const std::vector<std::uint8_t>& file,
                                 const std::function<void(std::int64_t, Frame&)>& edit,
                                 const std::function<void(ReplayHeader&)>& editHeader = {}) {
  ReplayReader reader(file, "test.fwreplay", gameVersion());
  ReplayHeader header = reader.header();
  if (editHeader) editHeader(header);
  Recorder recorder(header);
  Frame f;
  for (std::int64_t i = 0; reader.next(f); ++i) {
    edit(i, f);
    for (const Event& e : f.events) recorder.event(e);
    recorder.endFrame(f.ticks, f.checkpoint);
  }
  return recorder.file();
}

// A run recorded once for all the tests of a suite.
template <Ending (*Record)()>
class RecordedOnce : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { recorded_ = new Ending(Record()); }
  static void TearDownTestSuite() {
    delete recorded_;
    recorded_ = nullptr;
  }
  static const Ending& recorded() { return *recorded_; }

 private:
  static inline Ending* recorded_ = nullptr;
};

Ending recordDemoRun() { return recordDemo(1500); }
using ReplayedDemo = RecordedOnce<recordDemoRun>;

TEST_F(ReplayedDemo, EndsWithTheSameBusBitForBitAndTheSameStore) {
  ASSERT_NE(recorded().pose, Pose{}) << "the demo drove no bus";
  const Ending replayed = play(recorded().file);
  EXPECT_FALSE(replayed.difference) << replayed.difference->what << " in second "
                                    << replayed.difference->second;
  EXPECT_EQ(replayed.frames, recorded().frames);
  EXPECT_EQ(replayed.pose, recorded().pose);
  EXPECT_EQ(replayed.store, recorded().store);
}

TEST_F(ReplayedDemo, AThrottleChangeShowsInTheSecondItWasMadeIn) {
  // The first change of the throttle after 12 s of the run, made the other way.
  std::optional<std::int64_t> changedIn;
  double t = 0.0;
  const auto file = edited(recorded().file, [&](std::int64_t, Frame& f) {
    const double before = t;
    t += static_cast<double>(f.ticks) * kFrame;
    for (Event& e : f.events) {
      auto* a = std::get_if<Axis>(&e);
      if (changedIn || a == nullptr || a->axis != "throttle" || before < 12.0) continue;
      a->value = 1.0f - a->value;
      changedIn = static_cast<std::int64_t>(before) + 1;
    }
  });
  ASSERT_TRUE(changedIn);
  const Ending replayed = play(file);
  ASSERT_TRUE(replayed.difference);
  EXPECT_EQ(replayed.difference->what, "the bus's pose");
  EXPECT_EQ(replayed.difference->second, *changedIn);
}

TEST_F(ReplayedDemo, AnotherStartingStoreShowsInTheFirstSecond) {
  const auto file = edited(
      recorded().file, [](std::int64_t, Frame&) {},
      [](ReplayHeader& h) { h.start.store.emplace_back("zzz", 1); });
  const Ending replayed = play(file);
  ASSERT_TRUE(replayed.difference);
  EXPECT_EQ(replayed.difference->what, "the store");
  EXPECT_EQ(replayed.difference->second, 1);
}

TEST_F(ReplayedDemo, AControlPressedThatIsNotThereIsADifference) {
  const auto file = edited(recorded().file, [](std::int64_t, Frame& f) {
    for (Event& e : f.events) {
      if (auto* p = std::get_if<Press>(&e)) p->path.push_back(999);
    }
  });
  const Ending replayed = play(file);
  ASSERT_TRUE(replayed.difference);
  EXPECT_EQ(replayed.difference->what, "a control pressed in this frame is not there");
}

// A run started as the window starts one (the consent dialog on show), its
// start captured for the recording.
StartState startWindowRun(fw::Runtime& runtime, const std::filesystem::path& folder, std::uint64_t seed) {
  StartState start = captureStart(runtime, folder, seed, true);
  GameOptions options;
  options.dataFolder = folder;
  options.consentDialog = true;
  installGame(runtime, options);
  return start;
}

// A windowed run's way in, without the window: the screen, frames of the
// real clock's length, and a click on the consent dialog; then half a minute
// in the menu, where the ad network loads and shows its banners.
Ending recordMenuRun() {
  test::resetScriptStatics();
  fw::test::TempFolder folder;
  fw::Runtime runtime;
  StartState start = startWindowRun(runtime, folder.path(), 11);
  Recording recording(runtime, start, Recording::kWindowTickSeconds, std::nullopt);
  recording.boundary().screen(1280, 720, 1.0f);
  runtime.loadScene(0);
  auto* ads = runtime.module<fw::ads::MobileAds>();
  for (int i = 0; i < 600 && !ads->consentDialogOnScreen(); ++i) recording.frame(0.0167 + 0.0001 * (i % 3));
  const auto dialog = ads->consentDialogOnScreen();
  if (!dialog) return {};
  const fw::Rect& no = dialog->declineButton;
  const fw::Vec2 at{no.x + no.width / 2, no.y + no.height / 2};
  recording.boundary().reportPointerDown(fw::Input::kMouse, at);
  recording.boundary().reportPointerUp(fw::Input::kMouse, at);
  for (int i = 0; i < 1800; ++i) recording.frame(0.0166);
  Ending e{recording.recorder().file(), busPose(), runtime.prefs().entries(), std::nullopt,
           recording.recorder().frames()};
  noteSdks(runtime, e);
  return e;
}

using ReplayedMenuRun = RecordedOnce<recordMenuRun>;

TEST_F(ReplayedMenuRun, AConsentDeclinedWithAClickIsDeclinedAgain) {
  ASSERT_EQ(recorded().consent, fw::ads::ConsentChoice::Declined) << "the click did not answer the dialog";
  ASSERT_TRUE(recorded().adsStarted) << "the ad network did not start";
  const Ending replayed = play(recorded().file);
  EXPECT_FALSE(replayed.difference) << replayed.difference->what << " in second "
                                    << replayed.difference->second;
  EXPECT_EQ(replayed.consent, fw::ads::ConsentChoice::Declined);
  EXPECT_TRUE(replayed.adsStarted);
  EXPECT_EQ(replayed.analyticsEvents, recorded().analyticsEvents);
  EXPECT_EQ(replayed.store, recorded().store);
}

TEST_F(ReplayedMenuRun, TheAdNetworksAnswersArriveInTheFramesTheyCameIn) {
  // SDKs that would answer later than the whole run lasts: the replay still
  // hands each answer over in the frame the recorded run got it.
  const Ending replayed = play(recorded().file, [](fw::Runtime& runtime) {
    auto& outcomes = runtime.module<fw::ads::MobileAds>()->outcomes();
    outcomes.init().latencySeconds = 100.0;
    outcomes.consent().latencySeconds = 100.0;
    for (fw::ads::AdFormat format : fw::ads::kAdFormats) outcomes.ad(format).latencySeconds = 100.0;
    runtime.module<fw::analytics::Analytics>()->script().latencySeconds = 100.0;
  });
  EXPECT_FALSE(replayed.difference) << replayed.difference->what << " in second "
                                    << replayed.difference->second;
  EXPECT_TRUE(replayed.adsStarted);
  EXPECT_EQ(replayed.analyticsEvents, recorded().analyticsEvents);
}

// The same way in with the keyboard alone: the consent dialog answered with
// Right and Enter, the start-up app-open ad closed with Escape, PLAY, SELECT
// and OUTDOOR chosen with the menu keys, and the interstitial before the
// list of levels closed with Escape too.
Ending recordKeyboardRun() {
  test::resetScriptStatics();
  fw::test::TempFolder folder;
  fw::Runtime runtime;
  StartState start = startWindowRun(runtime, folder.path(), 13);
  Recording recording(runtime, start, Recording::kWindowTickSeconds, std::nullopt);
  InputBoundary& boundary = recording.boundary();
  boundary.screen(1280, 720, 1.0f);
  runtime.loadScene(0);
  auto* ads = runtime.module<fw::ads::MobileAds>();
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) recording.frame(0.0166);
  };
  const auto until = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 1200 && !done(); ++i) recording.frame(0.0166);
    return done();
  };
  const auto tap = [&](const char* key) {
    boundary.reportKeyDown(key);
    frames(1);
    boundary.reportKeyUp(key);
    frames(1);
  };
  const auto showing = [&](fw::ads::AdFormat format) {
    return [ads, format] { return ads->showingFormat() == format; };
  };
  const auto ending = [&] {
    Ending e{recording.recorder().file(), busPose(), runtime.prefs().entries(), std::nullopt,
             recording.recorder().frames()};
    noteSdks(runtime, e);
    return e;
  };
  if (!until([&] { return ads->consentDialogOnScreen().has_value(); })) return ending();
  tap("right");
  tap("return");
  if (!until(showing(fw::ads::AdFormat::AppOpen))) return ending();
  tap("escape");
  // The first arrow puts the focus on PLAY; each screen's focus starts on what it is for (SELECT, OUTDOOR).
  tap("down");
  tap("return");
  tap("return");
  tap("return");
  if (!until(showing(fw::ads::AdFormat::Interstitial))) return ending();
  tap("escape");
  frames(30);
  return ending();
}

using ReplayedKeyboardRun = RecordedOnce<recordKeyboardRun>;

TEST_F(ReplayedKeyboardRun, KeysThatTheAdsTookAreTakenByThemAgain) {
  ASSERT_EQ(recorded().consent, fw::ads::ConsentChoice::Consented)
      << "Right and Enter did not answer the dialog";
  ASSERT_EQ(recorded().adsClosed, 2u) << "Escape did not close the app-open ad and the interstitial";
  ASSERT_TRUE(recorded().outdoorLevelsShown) << "the menu keys did not reach the outdoor levels";
  const Ending replayed = play(recorded().file);
  EXPECT_FALSE(replayed.difference) << replayed.difference->what << " in second "
                                    << replayed.difference->second;
  EXPECT_EQ(replayed.frames, recorded().frames);
  EXPECT_EQ(replayed.consent, fw::ads::ConsentChoice::Consented);
  EXPECT_EQ(replayed.adsClosed, 2u);
  EXPECT_TRUE(replayed.outdoorLevelsShown);
  EXPECT_EQ(replayed.analyticsEvents, recorded().analyticsEvents);
  EXPECT_EQ(replayed.store, recorded().store);
}

}  // namespace
}  // namespace fareway::replay
