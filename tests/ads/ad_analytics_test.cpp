// Ad analytics: the forwarder and its start-up check, events dropped before
// the check, the texts of the events, and the small ad scene components.
#include "ads_fixture.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/audio_system.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/ad_event_controller.hpp"
#include "game/ads/rewarded_counter.hpp"

namespace fareway::test {
namespace {

using fw::analytics::DependencyStatus;

// Text of the first parameter's value. The empty check comes first because an event may carry no
// parameters, and index 0 would then be out of range.
std::string valueOf(const fw::analytics::Event& e) {
  return e.parameters.empty() ? "" : fw::analytics::parameterValueText(e.parameters[0].value);
}

class AdAnalytics : public AdsTest {};

TEST_F(AdAnalytics, EventsBeforeTheDependencyCheckAreDroppedAndLaterOnesArriveExactly) {
  newRun();
  // The check answers after 3 seconds, so it is still pending through the first half second and
  // done by 0.5 + 3.0 = 3.5 seconds. The latency is scripted before the launch that starts the
  // check.
  analytics().script().latencySeconds = 3.0;
  launch();
  facade().ShowBanner_TopAdoptive();
  advance(0.5);  // loaded and on screen: its paid event was dropped
  facade().HideBanner_TopAdoptive();
  facade().ShowBanner_TopAdoptive();  // a show event, dropped too
  EXPECT_EQ(analytics().eventCount(), 0u);
  EXPECT_FALSE(FirebaseAnalyticsHandler::Instance->isInitialized);

  advance(3.0);
  EXPECT_TRUE(FireBaseInitializer::Instance->_firebaseInitialized);
  EXPECT_TRUE(FirebaseAnalyticsHandler::Instance->isInitialized);
  EXPECT_TRUE(runtime().log().contains("Enabling data collection."));
  EXPECT_TRUE(runtime().log().contains("Set user properties."));
  // The banner is still up from the second show, so it is hidden and shown again, which gives one
  // show event. A count of 1 also proves that the events dropped earlier were not kept back and
  // sent late.
  facade().HideBanner_TopAdoptive();
  facade().ShowBanner_TopAdoptive();
  ASSERT_EQ(analytics().eventCount(), 1u);
  const auto& e = analytics().events()[0];
  EXPECT_EQ(e.name, "Ad Action = Show");
  ASSERT_EQ(e.parameters.size(), 1u);
  EXPECT_EQ(e.parameters[0].name, ", Ad Type = Banner ");
  EXPECT_EQ(valueOf(e), ", Formate = Banner, Banner Ad Id = ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(e.userProperties, (std::vector<fw::analytics::UserProperty>{{"sign_up_method", "Google"}}));
  EXPECT_EQ(analytics().sessionTimeoutDuration(), std::chrono::minutes(30));
}

struct UnavailableCase {
  DependencyStatus status;
  const char* line;
};

// AdsTest already brings gtest's Test base, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class Unavailable : public AdsTest, public ::testing::WithParamInterface<UnavailableCase> {};

TEST_P(Unavailable, AFailedCheckIsOneErrorLineAndNoAnalyticsForTheRun) {
  newRun();
  analytics().script().dependencyStatus = GetParam().status;
  launchLoaded();
  facade().ShowBanner_TopAdoptive();
  // The second is for the banner's paid event and the hide and show after it for a show event, so
  // a count of 0 covers both kinds.
  advance(1.0);
  facade().HideBanner_TopAdoptive();
  facade().ShowBanner_TopAdoptive();
  EXPECT_EQ(analytics().eventCount(), 0u);
  int lines = 0;
  // Counts exact matches, so a repeated line fails the test just as a missing or reworded one
  // does.
  for (const std::string& l : errorLines()) lines += l == GetParam().line ? 1 : 0;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(FireBaseInitializer::Instance->_dependencyStatus, GetParam().status);
  EXPECT_FALSE(FireBaseInitializer::Instance->_firebaseInitialized);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Unavailable,
    ::testing::Values(UnavailableCase{DependencyStatus::UnavailableMissing,
                                      "Could not resolve all Firebase dependencies: UnavailableMissing"},
                      UnavailableCase{DependencyStatus::UnavailableUpdateRequired,
                                      "Could not resolve all Firebase dependencies: UnavailableUpdateRequired"},
                      UnavailableCase{DependencyStatus::UnavailableOther,
                                      "Could not resolve all Firebase dependencies: UnavailableOther"}));

TEST_F(AdAnalytics, APaidAmountAboveTwoToTheThirtyOneIsReportedWhole) {
  newRun();
  // 5000000123 is past 2147483647; cut to 32 bits it would read 5000000123 - 4294967296 =
  // 705032827. It is set before the launch so that the banner's paid event already carries it.
  network().outcomes().ad(fw::ads::AdFormat::Banner).paidValue.valueMicros = 5'000'000'123LL;
  launchLoaded();
  facade().ShowBanner_TopAdoptive();
  advance(0.5);
  EXPECT_TRUE(adLogged("_bannerViews 0 Banner view paid 5000000123 USD."));
  ASSERT_EQ(analytics().eventCount(), 1u);
  EXPECT_EQ(analytics().events()[0].name, "adValue.CurrencyCode = USD");
  EXPECT_EQ(analytics().events()[0].parameters[0].name, ", adValue.Value = 5000000123");
}

TEST_F(AdAnalytics, ASecondForwarderRemovesItselfAndTheFirstKeepsForwarding) {
  launchLoaded();
  FirebaseAnalyticsHandler* first = FirebaseAnalyticsHandler::Instance.get();
  FireBaseInitializer* firstCheck = FireBaseInitializer::Instance.get();
  // Loading the scene again brings a second forwarder and a second check, while the first ones
  // outlive the load. The two frames give the surplus forwarder time to go before the components
  // are counted.
  runtime().loadScene("Ads");
  frames(2);
  EXPECT_EQ(FirebaseAnalyticsHandler::Instance.get(), first);
  EXPECT_EQ(FireBaseInitializer::Instance.get(), firstCheck);
  std::vector<FirebaseAnalyticsHandler*> forwarders;
  std::vector<FireBaseInitializer*> checks;
  // Every live scene is searched, since the components that outlived the load need not sit in the
  // scene just loaded.
  for (fw::Scene* s : runtime().liveScenes()) {
    for (const auto& root : s->roots()) {
      root->collectComponentsInChildren(forwarders, true);
      root->collectComponentsInChildren(checks, true);
    }
  }
  EXPECT_EQ(forwarders.size(), 1u);
  EXPECT_EQ(checks.size(), 2u) << "the later check stays, idle";
  first->LogFirebaseEvent("level_start", "level", "3");
  ASSERT_EQ(analytics().eventCount(), 1u);
  EXPECT_EQ(valueOf(analytics().events()[0]), "3");
}

// The log line starts with the initialized state, False or True, then the event's name, and is
// written even for an event that is dropped. With a latency of 2 seconds, "early" falls before the
// answer and "later" comes after it, at 2.5.
TEST_F(AdAnalytics, TheEventWithoutParametersWritesTheStartUpStateFirst) {
  newRun();
  analytics().script().latencySeconds = 2.0;
  launch();
  FirebaseAnalyticsHandler::Instance->LogFirebaseEvent("early");
  EXPECT_TRUE(runtime().log().contains("False early"));
  EXPECT_EQ(analytics().eventCount(), 0u);
  advance(2.5);
  FirebaseAnalyticsHandler::Instance->LogFirebaseEvent("later");
  EXPECT_TRUE(runtime().log().contains("True later"));
  ASSERT_EQ(analytics().eventCount(), 1u);
  EXPECT_EQ(analytics().events()[0].name, "later");
  EXPECT_TRUE(analytics().events()[0].parameters.empty());
}

// --- Scene components

class AdComponents : public AdsTest {
 protected:
  // A scene with a counter (and its sound player when `withPlayer`) and an event controller.
  void openComponents(bool withPlayer) {
    // The scene is registered as a function that returns its build steps, here a single one. The
    // step fills the fixture's pointers when the scene is built, so they are null until then.
    // withPlayer is copied into both lambdas, which therefore do not depend on this call's
    // argument.
    runtime().addScene({"Components", [this, withPlayer] {
                          return std::vector<fw::BuildStep>{[this, withPlayer](fw::Scene& scene) {
                            fw::GameObject& counterObject = scene.createRoot("Counter");
                            counter = &counterObject.addComponent<RewardedCounter>();
                            // _aS is not set here: the counter has to find the player on its own
                            // object.
                            if (withPlayer) player = &counterObject.addComponent<fw::AudioSource>();
                            counter->_CountKey = "RewardedWatched";
                            counter->_TotalCount = 3;
                            counter->_WatchedCountText = &counterObject.createChild("Watched").addComponent<fw::Text>();
                            counter->_TotalCountText = &counterObject.createChild("Total").addComponent<fw::Text>();
                            counter->_RewardSound = &rewardClip;
                            counter->_CounterSound = &countClip;
                            fw::GameObject& hooks = scene.createRoot("Hooks");
                            events = &hooks.addComponent<AdEventController>();
                            // The hooks name a component and a method as text, and a call is
                            // recognised by its method name in the log. They are added while the
                            // scene is built, in time for the first enable.
                            events->onEnable.add(hooks, "AdEventController", "Show_SimpleBanner_TopRight");
                            events->onDisable.add(hooks, "AdEventController", "Hide_SimpleBanner_TopRight");
                            counter->_OnRewarded.add(hooks, "AdEventController", "Show_SimpleBanner_TopLeft");
                          }};
                        }});
    runtime().loadScene("Components");
    frame();
  }
  std::vector<std::string> clipsPlayed() {
    std::vector<std::string> out;
    for (const auto& p : runtime().module<fw::AudioSystem>()->plays()) out.push_back(p.clip);
    return out;
  }

  fw::AudioClip rewardClip{"Reward", 1.0};
  fw::AudioClip countClip{"Count", 0.5};
  // Not owned: the scene holds these objects. player stays null when the scene is opened without
  // one.
  RewardedCounter* counter = nullptr;
  fw::AudioSource* player = nullptr;
  AdEventController* events = nullptr;
};

TEST_F(AdComponents, TheCounterReachesItsTargetThenHidesWhenEnabledAgain) {
  launch();
  // Stored before the scene opens because the counter takes its start from there: 2 of 3, so one
  // more reward reaches the target.
  runtime().prefs().setInt("RewardedWatched", 2);
  openComponents(true);
  EXPECT_EQ(counter->_aS.get(), player) << "taken from its own object";
  EXPECT_EQ(counter->_WatchedCountText->text(), "2");
  EXPECT_EQ(counter->_TotalCountText->text(), "3");
  EXPECT_TRUE(counter->gameObject().activeSelf());
  runtime().log().clear();
  counter->Rewarded();
  EXPECT_EQ(counter->_WatchCount, 3);
  EXPECT_EQ(runtime().prefs().getInt("RewardedWatched"), 3);
  EXPECT_EQ(counter->_WatchedCountText->text(), "3");
  EXPECT_EQ(clipsPlayed(), std::vector<std::string>{"Reward"});
  EXPECT_TRUE(runtime().log().contains("Show_SimpleBanner_TopLeft")) << "_OnRewarded fired";
  counter->gameObject().setActive(false);
  // The target is checked on enabling, so the object switches itself off again within this call.
  counter->gameObject().setActive(true);
  EXPECT_FALSE(counter->gameObject().activeSelf());
}

TEST_F(AdComponents, CountsBelowTheTargetPlayTheCounterSound) {
  launch();
  openComponents(true);
  EXPECT_EQ(counter->_WatchedCountText->text(), "0");
  counter->Rewarded();
  counter->ShowRewarded();
  // Rewarded takes the count from 0 to 1; ShowRewarded changes neither the count nor the sounds
  // played.
  EXPECT_EQ(counter->_WatchCount, 1);
  EXPECT_EQ(clipsPlayed(), std::vector<std::string>{"Count"});
  EXPECT_FALSE(runtime().log().contains("Show_SimpleBanner_TopLeft"));
  // Switches the object off and does not delete it, so the pointer can still be read.
  counter->Destroyit();
  EXPECT_FALSE(counter->gameObject().activeSelf());
}

// Without a sound player the count still goes on, at the target too, and the
// scene is told once each time.
TEST_F(AdComponents, WithoutASoundPlayerTheCountStillReachesTheTarget) {
  launch();
  // 1 stored and two rewards make 3: the first stays below the target, the second meets it. Both
  // find no player, hence two error lines.
  runtime().prefs().setInt("RewardedWatched", 1);
  openComponents(false);
  counter->Rewarded();
  counter->Rewarded();
  EXPECT_EQ(counter->_WatchCount, 3);
  EXPECT_EQ(runtime().prefs().getInt("RewardedWatched"), 3);
  int lines = 0;
  for (const std::string& l : errorLines()) lines += l == "AudioSource  is Empty" ? 1 : 0;
  EXPECT_EQ(lines, 2);
  EXPECT_TRUE(runtime().log().contains("Show_SimpleBanner_TopLeft"));
}

TEST_F(AdComponents, TheEventControllerFiresItsListsAndDrivesTheMediumRectangle) {
  launchLoaded();
  openComponents(true);
  EXPECT_TRUE(runtime().log().contains("Show_SimpleBanner_TopRight"));
  events->gameObject().setActive(false);
  EXPECT_TRUE(runtime().log().contains("Hide_SimpleBanner_TopRight"));
  events->Show_MrectBanner_BottomLeft();
  EXPECT_TRUE(runtime().log().contains("Show_MrectBanner_BottomLeft"));
  // Half a second lets the banner load; slot 2 is the medium rectangle.
  advance(0.5);
  EXPECT_EQ(banner(2), fw::ads::BannerState::Shown);
  events->Hide_MrectBanner_BottomLeft();
  EXPECT_EQ(banner(2), fw::ads::BannerState::Hidden);
  EXPECT_TRUE(runtime().log().contains("Hide_MrectBanner_BottomLeft"));
  // Emptied so that the three calls below can be counted by their lines. Slot 0 stays at None,
  // since these calls write to the log and ask for no banner.
  runtime().log().clear();
  events->Show_SimpleBanner_Top();
  events->Hide_SimpleBanner_Top();
  events->Hide_SimpleBanner_TopLeft();
  EXPECT_EQ(runtime().log().lines().size(), 3u) << "only their names";
  EXPECT_EQ(banner(0), fw::ads::BannerState::None);
}

}  // namespace
}  // namespace fareway::test
