// The ad facade: creation and the second copy, the stored ads-removed flag,
// the two countdowns, and the screen kept awake.
#include "ads_fixture.hpp"
#include "engine/ui/text.hpp"

namespace fareway::test {
namespace {

using fw::ads::AdFormat;
using fw::ads::Outcome;
using fw::ads::ScriptTarget;

// Helpers that read the facade's panel as a player would see it. They go through
// AdsController::Instance, so they need launch() or launchLoaded() to have run first.
class Facade : public AdsTest {
 protected:
  const _loadingAdStuff& panel() { return facade()._LoadingAdStuff; }
  std::string display() { return panel()._CountdownDisplay->text(); }
  bool canvasUp() { return panel().Canvas->activeSelf(); }
  bool timerUp() { return panel()._Timer_Panel->activeSelf(); }
  // The number on the panel at each full second of real time, until the panel goes.
  std::vector<std::string> numbersShown() {
    std::vector<std::string> seen;
    for (int i = 0; i < 12 * 60 && timerUp(); ++i) {
      if (seen.empty() || seen.back() != display()) seen.push_back(display());
      frame();
    }
    return seen;
  }
};

TEST_F(Facade, TheFirstFacadeKeepsItselfAndTheSecondRemovesItsOwnObject) {
  launch();
  AdsController* first = AdsController::Instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().scene(), &runtime().persistentScene());
  EXPECT_EQ(manager().gameObject().scene(), &runtime().persistentScene());

  // Stored only after the first facade has woken, so the copy from the second load is the only one
  // that can read it.
  runtime().prefs().setInt("AdsRemoved", 1);
  runtime().loadScene("Ads");  // the same objects again, in a later scene
  frame();
  EXPECT_EQ(AdsController::Instance.get(), first);
  std::vector<AdsController*> facades;
  std::vector<AdmobManager*> managers;
  for (fw::Scene* s : runtime().liveScenes()) {
    for (const auto& root : s->roots()) {
      root->collectComponentsInChildren(facades, true);
      root->collectComponentsInChildren(managers, true);
    }
  }
  EXPECT_EQ(facades.size(), 1u);
  EXPECT_EQ(managers.size(), 1u) << "the copy's manager goes with its object";
  EXPECT_FALSE(first->_adsRemoved) << "the copy read the flag without effect on the first";
  // The survivor must still work after the copy is gone: its banner comes up although the stored
  // flag now says 1.
  advance(10.0);
  first->ShowBanner_TopAdoptive();
  advance(0.5);
  EXPECT_EQ(banner(0), fw::ads::BannerState::Shown);
  // One line in the whole log means that the copy's manager never brought the network up a second
  // time.
  EXPECT_EQ(adLogCount("Google Mobile Ads initialization complete."), 1);
}

TEST_F(Facade, AScreenThatLoadsKeepsTheFacadeAndItsRunningCountdown) {
  launchLoaded();
  facade().ShowInterstitialAd_Loading_Admob();
  // The scene changes 2 s into the countdown and the check comes at 5.5 s, just past its five
  // seconds. A countdown that ended with its scene would show no ad.
  advance(2.0);
  runtime().loadScene("Other");
  advance(3.5);
  EXPECT_TRUE(showing(AdFormat::Interstitial));
}

TEST_F(Facade, TheTestModeOfTheFacadeIsHandedToTheManager) {
  // Must be set before launch(), because the scene builds its ad objects from config when it
  // loads.
  config.testMode = false;
  launch();
  EXPECT_FALSE(facade().TestMode);
  EXPECT_FALSE(manager()._TestMode);
}

// One row of the flag test. An empty stored means that the key is absent from the preferences,
// which is not the same as a stored 0; configured is the value the field holds before the facade
// wakes.
struct RemovedCase {
  const char* name;
  std::optional<int> stored;
  bool configured;
  bool removed;
};

class AdsRemoved : public Facade, public ::testing::WithParamInterface<RemovedCase> {};

TEST_P(AdsRemoved, OnlyAStoredOneSwitchesBannersAndInterstitialsOff) {
  const RemovedCase& c = GetParam();
  // Made by hand because the stored flag and the hook below must be in place before the objects
  // wake; launch() then uses this run instead of making another.
  newRun();
  if (c.stored) runtime().prefs().setInt("AdsRemoved", *c.stored);
  // Puts the configured value in the field just before the facade wakes, so whatever the facade
  // reads from the preferences comes later and wins. With 0 stored and true configured, the field
  // ends up false.
  runtime().beforeAwake().subscribe([&c](fw::Behaviour& b) {
    if (auto* f = dynamic_cast<AdsController*>(&b)) f->_adsRemoved = c.configured;
  });
  launchLoaded();
  EXPECT_EQ(facade()._adsRemoved, c.removed);

  facade().ShowBanner_TopAdoptive();
  facade().ShowInterstitialAd_Loading_Admob();
  EXPECT_EQ(canvasUp(), !c.removed);
  advance(5.5);
  EXPECT_EQ(banner(0), c.removed ? fw::ads::BannerState::None : fw::ads::BannerState::Shown);
  EXPECT_EQ(showing(AdFormat::Interstitial), !c.removed);
  network().closeFullScreenAd();
  frames(2);
  facade().ShowInterstitialAd_Admob();
  // Launch accounts for one request in both cases. With ads on, showing, closing and asking again
  // bring two more, which makes 3; with ads removed nothing is requested after launch.
  EXPECT_EQ(network().requestCount(AdFormat::Interstitial), c.removed ? 1 : 3);

  // Rewarded ads stay on either way.
  facade().Test_ShowReward();
  frame();
  EXPECT_TRUE(showing(AdFormat::Rewarded));
}

// StoredTwo shows that the flag is compared with 1 and not merely tested for being nonzero. The
// two Absent rows show that a missing key leaves the configured value alone.
INSTANTIATE_TEST_SUITE_P(Cases, AdsRemoved,
                         ::testing::Values(RemovedCase{"StoredOne", 1, false, true},
                                           RemovedCase{"StoredZero", 0, false, false},
                                           RemovedCase{"StoredTwo", 2, false, false},
                                           RemovedCase{"StoredZeroOverridesConfiguredOn", 0, true, false},
                                           RemovedCase{"AbsentKeepsConfiguredOff", std::nullopt, false, false},
                                           RemovedCase{"AbsentKeepsConfiguredOn", std::nullopt, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Facade, StartHidesThePanelAndKeepsTheScreenOnUntilTheGameQuits) {
  newRun();
  // An unusual timeout, so that finding 45 again after shutdown proves the earlier value was put
  // back and not some default.
  runtime().services().setSleepTimeout(45);
  launch();
  EXPECT_FALSE(canvasUp());
  EXPECT_FALSE(timerUp());
  EXPECT_EQ(runtime().services().sleepTimeout(), fw::Services::kNeverSleep);
  runtime().shutdown();
  EXPECT_EQ(runtime().services().sleepTimeout(), 45);
}

TEST_F(Facade, WithoutAnAdTheCountdownShowsFiveToOneWithTheGamePausedThenGoes) {
  launch();
  advance(0.5);  // no ad could have loaded yet
  facade().ShowInterstitial_Loading(0, false, true, true);
  EXPECT_TRUE(canvasUp());
  EXPECT_TRUE(timerUp());
  EXPECT_TRUE(panel()._BackGround->activeSelf());
  EXPECT_EQ(display(), "5") << "the first number is up before the call returns";
  EXPECT_DOUBLE_EQ(runtime().time().timeScale(), 0.0);
  // A new request would now take 60 s, far longer than the countdown, and destroying the slot's ad
  // drops whatever launch had asked for. The slot therefore stays empty to the end.
  network().outcomes().apply(ScriptTarget::Interstitial, Outcome::latency(60.0));
  manager().DestroyInterstitialAd(0);
  // The time scale is 0 here, so the numbers can only advance if the countdown runs on real time.
  const auto numbers = numbersShown();
  EXPECT_EQ(numbers, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_EQ(display(), "0");
  EXPECT_FALSE(timerUp());
  EXPECT_FALSE(canvasUp());
  EXPECT_DOUBLE_EQ(runtime().time().timeScale(), 1.0);
  EXPECT_TRUE(nothingShowing());
}

TEST_F(Facade, WithAnAdTheCountdownShowsItAfterFiveSecondsAndLeavesTheCanvasUp) {
  launchLoaded();
  const double started = runtime().time().realtimeSinceStartup();
  facade().ShowInterstitialAd_Loading_Admob();
  while (timerUp()) frame();
  // The tolerance of 0.05 s is three frames of 1/60 s.
  EXPECT_NEAR(runtime().time().realtimeSinceStartup() - started, 5.0, 0.05);
  frame();
  EXPECT_TRUE(showing(AdFormat::Interstitial));
  EXPECT_FALSE(manager().canShowAppOpen);
  EXPECT_TRUE(canvasUp());
  // activeSelf() reports the object's own switch and ignores its parents, so the background still
  // reads as active while the panel around it is hidden.
  EXPECT_TRUE(panel()._BackGround->activeSelf()) << "inside the hidden countdown panel";
  EXPECT_DOUBLE_EQ(runtime().time().timeScale(), 1.0);
}

TEST_F(Facade, ShowWhenLoadedWithAnAdReadyEndsAfterTheFirstNumber) {
  launchLoaded();
  // The second argument lets a ready ad cut the countdown short. With the last two false, the
  // background stays down and the game keeps running.
  facade().ShowInterstitial_Loading(0, true, false, false);
  EXPECT_FALSE(panel()._BackGround->activeSelf());
  EXPECT_DOUBLE_EQ(runtime().time().timeScale(), 1.0);
  // The ready ad is acted on after a full second, not at once: at 0.9 s the "5" still stands, at
  // 1.1 s the panel is gone.
  advance(0.9);
  EXPECT_TRUE(timerUp());
  EXPECT_EQ(display(), "5");
  advance(0.2);
  EXPECT_FALSE(timerUp());
  frame();
  EXPECT_TRUE(showing(AdFormat::Interstitial));
}

TEST_F(Facade, AZeroCountdownShowsNoNumberAndShowsAReadyAdAtOnce) {
  launchLoaded();
  facade()._LoadingAdStuff._CountdownTime = 0;
  // Starting from 0.5 shows that the countdown sets the scale to 1 when it ends and does not
  // restore what it found.
  runtime().time().setTimeScale(0.5);
  facade().ShowInterstitialAd_Loading_Admob();
  // No frame has run since the call, so the whole countdown finished inside it; only the ad itself
  // needs the next frame.
  EXPECT_EQ(display(), "0");
  EXPECT_FALSE(timerUp());
  EXPECT_DOUBLE_EQ(runtime().time().timeScale(), 1.0);
  EXPECT_FALSE(manager().canShowAppOpen);
  frame();
  EXPECT_TRUE(showing(AdFormat::Interstitial));
}

TEST_F(Facade, TheRewardedCountdownAsksForTheMissingAdAndShowsWhatIsReady) {
  launchLoaded();
  manager().DestroyRewardedlAd(0);
  // Counted after the ad is destroyed, so the difference of one belongs to the countdown call
  // alone.
  const int requests = network().requestCount(AdFormat::Rewarded);
  int rewards = 0;
  int failures = 0;
  facade().ShowRewarded_Loading(0, [&rewards] { ++rewards; }, [&failures] { ++failures; }, true, true, true);
  EXPECT_EQ(network().requestCount(AdFormat::Rewarded), requests + 1);
  EXPECT_DOUBLE_EQ(runtime().time().timeScale(), 0.0);
  // The rewarded ad arrives within the first second: the countdown ends after it.
  advance(1.05);
  EXPECT_FALSE(timerUp());
  EXPECT_TRUE(canvasUp()) << "the canvas stays up";
  frame();
  EXPECT_TRUE(showing(AdFormat::Rewarded));
  // The reward is earned by watching to the end. Counting both callbacks also catches a reward
  // given twice or a failure reported beside it.
  network().watchFullScreenAd();
  frames(2);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(failures, 0);
}

TEST_F(Facade, TheRewardedCountdownWithNothingReadyRunsTheFailureOnce) {
  launchLoaded();
  // Both formats must come back empty, since the rewarded countdown shows whichever is ready. The
  // outcomes are set before the ads are destroyed, so that any request that follows fails.
  network().outcomes().apply(ScriptTarget::Rewarded, Outcome::noFill());
  network().outcomes().apply(ScriptTarget::RewardedInterstitial, Outcome::noFill());
  manager().DestroyRewardedlAd(0);
  manager().DestroyRewarded_InterstitalAd(0);
  int failures = 0;
  facade().ShowRewardedAd_Loading_Admob([] {}, [&failures] { ++failures; });
  const auto numbers = numbersShown();
  EXPECT_EQ(numbers, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_EQ(failures, 1);
  // Unlike the interstitial countdown without an ad, this one leaves the canvas up.
  EXPECT_TRUE(canvasUp());
  EXPECT_DOUBLE_EQ(runtime().time().timeScale(), 1.0);
  EXPECT_TRUE(nothingShowing());
}

TEST_F(Facade, TwoCountdownsAtOnceEachEndWithTheGameRunning) {
  launchLoaded();
  facade().ShowInterstitialAd_Loading_Admob();
  advance(2.0);
  facade().ShowInterstitialAd_Loading_Admob();
  // The second countdown starts at 2 s and is due to end at 7 s; the check at 8 s comes after
  // both.
  advance(6.0);
  EXPECT_DOUBLE_EQ(runtime().time().timeScale(), 1.0);
  EXPECT_FALSE(timerUp());
}

TEST_F(Facade, ShowingABannerOnALoadedHiddenSlotShowsItWhereAShowingOneOnlyLogs) {
  launchLoaded();
  facade().ShowBanner_Admob(0);
  advance(0.5);
  facade().HideBanner_Admob(0);
  // Cleared before each call, so that the lines found below come from that call only.
  runtime().log().clear();
  facade().ShowBanner_Admob(0);
  EXPECT_TRUE(adLogged("_Banner Show"));
  // No frame has passed since the call: the hidden banner was still loaded and needed no new
  // request.
  EXPECT_EQ(banner(0), fw::ads::BannerState::Shown);
  runtime().log().clear();
  facade().ShowBanner_Admob(0);
  EXPECT_TRUE(adLogged("_Banner LoadAndShow called "));
  EXPECT_TRUE(adLogContaining("returning Because _bannerViews[index] BannerView("));
}

TEST_F(Facade, ThePrintStatusOfTheFacadeWritesNothing) {
  launch();
  // Drops the lines written during launch, so an empty log speaks for PrintStatus alone.
  runtime().log().clear();
  facade().PrintStatus("anything", true);
  EXPECT_TRUE(runtime().log().lines().empty());
}

}  // namespace
}  // namespace fareway::test
