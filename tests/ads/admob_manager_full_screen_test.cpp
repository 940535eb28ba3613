// Interstitial, rewarded and rewarded-interstitial slots: load, show, reward,
// reload after close or failure, and the facade's choice between them.
#include "ads_fixture.hpp"

namespace fareway::test {
namespace {

using fw::ads::AdFormat;
using fw::ads::Outcome;
using fw::ads::ScriptTarget;

class FullScreen : public AdsTest {
 protected:
  // With every slot filled first, a test that needs an empty slot has to destroy the ad or make
  // its load fail.
  void SetUp() override { launchLoaded(); }

  // Counts how often each callback ran, so a test can tell one call from none or from two.
  struct Calls {
    int rewards = 0;
    int failures = 0;
  };
  // The callback keeps a reference to the counter, so the Calls object must outlive any show that
  // can still run it.
  AdmobManager::Callback reward(Calls& c) {
    return [&c] { ++c.rewards; };
  }
  AdmobManager::Callback failure(Calls& c) {
    return [&c] { ++c.failures; };
  }
};

TEST_F(FullScreen, EverySlotIsLoadedAfterInitialisation) {
  EXPECT_NE(manager()._interstitialAd[0], nullptr);
  EXPECT_NE(manager()._rewardedAd[0], nullptr);
  EXPECT_NE(manager()._rewardedIntertitialAd[0], nullptr);
  EXPECT_NE(manager()._appOpenAd, nullptr);
}

TEST_F(FullScreen, AClosedInterstitialIsReloadedBeforeTheCloseIsLogged) {
  facade().ShowInterstitialAd_Admob();
  frame();
  ASSERT_TRUE(showing(AdFormat::Interstitial));
  EXPECT_FALSE(manager().canShowAppOpen);
  // Taken while the ad is on screen, so the extra request can only come from the close.
  const int requests = network().requestCount(AdFormat::Interstitial);
  runtime().log().clear();
  network().closeFullScreenAd();
  frame();
  EXPECT_EQ(network().requestCount(AdFormat::Interstitial), requests + 1);
  // The slot is emptied at the close and filled again when the new load completes, about half a
  // second later. In between, the slot counts as not ready.
  EXPECT_EQ(manager()._interstitialAd[0], nullptr) << "emptied while the reload runs";
  EXPECT_TRUE(adLogged("Interstitial ad 0 full screen content closed. "));
  advance(0.5);
  EXPECT_NE(manager()._interstitialAd[0], nullptr);
}

// An ad that fails to open is used up just like a closed one: its slot is emptied and a new load
// starts without being asked for.
TEST_F(FullScreen, AnInterstitialThatFailsToShowIsReloaded) {
  network().outcomes().apply(ScriptTarget::Interstitial, Outcome::showFail("Busy"));
  manager().ShowInterstitialAd(0);
  frame();
  EXPECT_TRUE(adLogged("Interstitial ad 0 failed to open full screen content with error : Code: 7, Message: Busy, "
                       "Domain: fareway.ads"));
  EXPECT_EQ(manager()._interstitialAd[0], nullptr);
  advance(0.5);
  EXPECT_NE(manager()._interstitialAd[0], nullptr);
}

// Requesting on a filled slot gives up the ad it held, so when the new load fails the slot is left
// empty. Nothing retries until the facade is asked to show; it then sends one request and shows
// nothing.
TEST_F(FullScreen, AFailedInterstitialLoadStaysEmptyUntilTheFacadeAsksAgain) {
  network().outcomes().apply(ScriptTarget::Interstitial, Outcome::noFill());
  manager().RequestAndLoadInterstitialAd(0);
  advance(0.5);
  EXPECT_EQ(manager()._interstitialAd[0], nullptr);
  EXPECT_TRUE(adLogContaining("Interstitial ad 0 failed to load an ad with error : Code: 3, Message: No fill., "
                              "Domain: fareway.ads, Response info: {"));
  const int requests = network().requestCount(AdFormat::Interstitial);
  advance(30.0);
  EXPECT_EQ(network().requestCount(AdFormat::Interstitial), requests) << "no retry of its own";
  network().outcomes().apply(ScriptTarget::Interstitial, Outcome::fill());
  facade().ShowInterstitialAd_Admob();
  EXPECT_EQ(network().requestCount(AdFormat::Interstitial), requests + 1);
  EXPECT_TRUE(nothingShowing());
  // The app-open ad is suppressed only after an ad really appears, so this empty show must leave
  // the flag set.
  EXPECT_TRUE(manager().canShowAppOpen) << "nothing was shown";
}

// A load may complete with neither an ad nor an error. Each kind must handle that without touching
// the missing objects, and each logs its own wording.
TEST_F(FullScreen, ALoadWithNeitherAdNorErrorIsLogged) {
  network().outcomes().apply(ScriptTarget::Interstitial, Outcome::null());
  network().outcomes().apply(ScriptTarget::Rewarded, Outcome::null());
  network().outcomes().apply(ScriptTarget::RewardedInterstitial, Outcome::null());
  network().outcomes().apply(ScriptTarget::AppOpen, Outcome::null());
  manager().RequestAndLoadInterstitialAd(0);
  manager().RequestAndLoadRewardedAd(0);
  manager().RequestAndLoadRewarded_InterstitalAd(0);
  manager().LoadAppOpenAd();
  advance(0.5);
  // The double space is part of the logged text and has to match, as does the one in the app-open
  // line.
  EXPECT_TRUE(adLogged("Unexpected error: Interstitial ad  0 load event fired with null ad and null error."));
  EXPECT_TRUE(adLogged("Unexpected error: Rewarded load event fired with null ad and null error."));
  EXPECT_TRUE(adLogged("RewardedInterstital ad failed to load."));
  EXPECT_TRUE(adLogged("Unexpected error: App open ad load event fired with  null ad and null error."));
}

TEST_F(FullScreen, ShowingANotReadyInterstitialAsksForOneAndSaysSo) {
  manager().DestroyInterstitialAd(0);
  manager().ShowInterstitialAd(0);
  EXPECT_TRUE(adLogged("Interstitial ad 0 is not ready yet."));
  // There is only one interstitial slot, so 4 is out of range. Showing and requesting check the
  // index separately and log different messages.
  manager().ShowInterstitialAd(4);
  EXPECT_TRUE(adLogged("Interstitial Ad 4 is Out of bound"));
  manager().RequestAndLoadInterstitialAd(4);
  EXPECT_TRUE(adLogged("_interstitialAd 4 is Out of bound"));
}

// Watching to the end grants the reward and closes the ad, and the close empties the slot and
// starts the reload.
TEST_F(FullScreen, ARewardedAdWatchedToTheEndRewardsOnceAndIsReloadedOnClose) {
  Calls calls;
  facade().ShowRewardedAd_Admob(reward(calls), failure(calls));
  frame();
  ASSERT_TRUE(showing(AdFormat::Rewarded));
  EXPECT_FALSE(manager().canShowAppOpen);
  EXPECT_TRUE(adLogged("Rewarded ad full screen content opened."));
  network().watchFullScreenAd();
  frames(2);
  EXPECT_EQ(calls.rewards, 1);
  EXPECT_EQ(calls.failures, 0);
  EXPECT_TRUE(adLogged("Rewarded ad full screen content closed."));
  EXPECT_EQ(manager()._rewardedAd[0], nullptr);
  // A direct show during the reload fails at once.
  manager().ShowRewardedAd(0, reward(calls), failure(calls));
  // Checked with no frame in between: on an empty slot the failure callback runs inside the show
  // call itself.
  EXPECT_EQ(calls.failures, 1);
}

TEST_F(FullScreen, ARewardedAdClosedEarlyGivesNoReward) {
  Calls calls;
  // The failure callback is left out here; the facade accepts a reward callback alone.
  facade().ShowRewardedAd_Admob(reward(calls));
  frame();
  network().closeFullScreenAd();
  // Six seconds give a late reward time to arrive, so the zero below means that none was granted.
  advance(6.0);
  EXPECT_EQ(calls.rewards, 0);
}

// One row says which of the two slots stay loaded and what must then happen. The name becomes part
// of the test's name, so it has to be unique and made of letters and digits.
struct ReadyCase {
  const char* name;
  bool rewarded;
  bool rewardedInterstitial;
  AdFormat shown;  // Banner: nothing shown
  // How many times the failure callback must have run one frame after the show.
  int failures;
};

// Takes the loaded slots from the fixture and the row to check from the parameter interface.
class RewardedChoice : public FullScreen, public ::testing::WithParamInterface<ReadyCase> {};

// The rewarded ad first, the rewarded interstitial as fallback, the failure
// callback when neither is ready.
TEST_P(RewardedChoice, TheFacadeShowsTheBestReadyKind) {
  const ReadyCase& c = GetParam();
  // Destroying the ad empties the slot without starting a reload, which gives the not-ready state.
  if (!c.rewarded) manager().DestroyRewardedlAd(0);
  if (!c.rewardedInterstitial) manager().DestroyRewarded_InterstitalAd(0);
  // At 60 s no reload can finish during the test, so a slot that was emptied stays empty. Only
  // loads started after this line are slowed.
  network().outcomes().apply(ScriptTarget::Rewarded, Outcome::latency(60.0));
  network().outcomes().apply(ScriptTarget::RewardedInterstitial, Outcome::latency(60.0));
  // Read after the slots are emptied and before the show, so any difference comes from the show
  // itself.
  const int rewardedRequests = network().requestCount(AdFormat::Rewarded);
  const int fallbackRequests = network().requestCount(AdFormat::RewardedInterstitial);
  Calls calls;
  facade().ShowRewardedAd(0, reward(calls), failure(calls));
  frame();
  EXPECT_EQ(calls.failures, c.failures);
  // Banner stands for nothing shown. The case ends inside this block, because there is no ad on
  // screen to watch for a reward.
  if (c.shown == AdFormat::Banner) {
    EXPECT_TRUE(nothingShowing());
    EXPECT_TRUE(manager().canShowAppOpen) << "left alone when nothing was shown";
    EXPECT_EQ(network().requestCount(AdFormat::RewardedInterstitial), fallbackRequests + 1);
    return;
  }
  EXPECT_TRUE(showing(c.shown));
  EXPECT_FALSE(manager().canShowAppOpen);
  // Falling back also asks for a new rewarded ad, so the preferred kind can be ready for a later
  // show.
  if (c.shown == AdFormat::RewardedInterstitial) {
    EXPECT_EQ(network().requestCount(AdFormat::Rewarded), rewardedRequests + 1) << "the rewarded slot reloads";
  }
  network().watchFullScreenAd();
  frames(2);
  EXPECT_EQ(calls.rewards, 1);
}

// With both ready the rewarded ad wins. With only the fallback ready the rewarded interstitial is
// shown and no failure is reported; with neither ready the failure callback runs once.
INSTANTIATE_TEST_SUITE_P(Cases, RewardedChoice,
                         ::testing::Values(ReadyCase{"BothReady", true, true, AdFormat::Rewarded, 0},
                                           ReadyCase{"OnlyRewarded", true, false, AdFormat::Rewarded, 0},
                                           ReadyCase{"OnlyFallback", false, true, AdFormat::RewardedInterstitial, 0},
                                           ReadyCase{"NeitherReady", false, false, AdFormat::Banner, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// This kind sends its show event with the reward, so the ad has to be watched to the end before
// the event is looked for.
TEST_F(FullScreen, TheRewardedInterstitialRewardSendsItsEvent) {
  Calls calls;
  manager().ShowRewarded_InterstitalAd(0, reward(calls));
  frame();
  ASSERT_TRUE(showing(AdFormat::RewardedInterstitial));
  network().watchFullScreenAd();
  frames(2);
  EXPECT_EQ(calls.rewards, 1);
  EXPECT_TRUE(adLogged("RewardedInterstital ad granted a reward: 10"));
  EXPECT_TRUE(adLogged("Rewarded interstitial ad full screen content closed."));
  bool found = false;
  for (const auto& e : analytics().events()) {
    // The parameter count is checked before the first parameter is read, because other events in
    // the list may have a different shape.
    if (e.name == "Ad Action = Show" && e.parameters.size() == 1 &&
        e.parameters[0].name == ", Ad Type = RewardedInterstitial " &&
        fw::analytics::parameterValueText(e.parameters[0].value) ==
            ", RewardedInterstitial Ad Id = ca-app-pub-3940256099942544/5354046379") {
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

// The form with a failure callback reports both an empty slot and a slot that does not exist. The
// form without one can only log, and its message is different.
TEST_F(FullScreen, TheFacadeFormOfTheRewardedInterstitialFailsOnAnEmptySlot) {
  Calls calls;
  manager().DestroyRewarded_InterstitalAd(0);
  const int requests = network().requestCount(AdFormat::RewardedInterstitial);
  manager().ShowRewarded_InterstitalAd(0, reward(calls), failure(calls));
  EXPECT_EQ(calls.failures, 1);
  // The empty slot is also reloaded: one failed show sends one request.
  EXPECT_EQ(network().requestCount(AdFormat::RewardedInterstitial), requests + 1);
  manager().ShowRewarded_InterstitalAd(3, reward(calls), failure(calls));
  EXPECT_EQ(calls.failures, 2);
  EXPECT_TRUE(adLogged("Rewarded_Interstitalad is not ready yet, failed."));
  manager().ShowRewarded_InterstitalAd(3, reward(calls));
  EXPECT_TRUE(adLogged("RewardedInterstitial ad is not ready yet."));
}

TEST_F(FullScreen, BehindTheGateRewardedShowsRunNoCallback) {
  // Set after the ads have loaded, so both slots are full and only the gate can be stopping the
  // shows.
  manager().lowRam = true;
  Calls calls;
  manager().ShowRewardedAd(0, reward(calls), failure(calls));
  manager().ShowRewarded_InterstitalAd(0, reward(calls), failure(calls));
  // A closed gate is not reported as a failure: neither callback runs, and each call only logs its
  // line.
  EXPECT_EQ(calls.failures, 0);
  EXPECT_EQ(adLogCount("LowRAM"), 2);
}

TEST_F(FullScreen, WithoutUnitsOfAKindTheShowsSaySoAndRunNoCallback) {
  // Three banner units and none of the full-screen kinds, so each show finds an empty unit list.
  config = unitsOf(3, 0, 0, 0);
  config.appOpenStartupSeconds = 0;
  newRun();
  launchLoaded();
  Calls calls;
  manager().ShowRewardedAd(0, reward(calls), failure(calls));
  manager().ShowInterstitialAd(0);
  manager().ShowRewarded_InterstitalAd(0, reward(calls), failure(calls));
  EXPECT_TRUE(adLogged("_RewardedAdUnit is Null"));
  EXPECT_TRUE(adLogged("_InterstitialAdUnit is Null"));
  EXPECT_TRUE(adLogged("_RewardedInterstitalAdUnit is Null"));
  // Unlike an out-of-range slot of a kind that has units, a kind with no units at all does not run
  // the failure callback.
  EXPECT_EQ(calls.failures, 0);
  // The facade's placements are no-ops.
  runtime().log().clear();
  facade().ShowInterstitialAd_Loading_Admob();
  facade().ShowRewardedAd_Loading_Admob(reward(calls), failure(calls));
  // The countdown screen must not open when there is no unit that it could lead to.
  EXPECT_FALSE(facade()._LoadingAdStuff.Canvas->activeSelf());
  EXPECT_TRUE(runtime().log().lines().empty());
}

// More rewarded than rewarded-interstitial units: the facade's fallback
// check must not read past the shorter list.
TEST_F(FullScreen, ARewardedSlotWithoutAFallbackSlotIsSafe) {
  // Two rewarded units but only one rewarded interstitial, so slot 1 exists in the first list and
  // not in the second.
  config = unitsOf(3, 1, 2, 1);
  config.appOpenStartupSeconds = 0;
  newRun();
  launchLoaded();
  manager().DestroyRewardedlAd(1);
  network().outcomes().apply(ScriptTarget::Rewarded, Outcome::latency(60.0));
  Calls calls;
  facade().ShowRewardedAd(1, reward(calls), failure(calls));
  // Slot 1 is empty and has no fallback, so the show ends in the failure callback.
  EXPECT_EQ(calls.failures, 1);
  facade().ShowRewarded_Loading(1, reward(calls), failure(calls), true, true, true);
  // The countdown takes about 5 s, and only after it does the facade look for an ad and report the
  // second failure.
  advance(5.5);
  EXPECT_EQ(calls.failures, 2);
}

TEST_F(FullScreen, PaidEventsOfEachKindCarryTheirFormatLabel) {
  // The ad is already loaded at this point, so the paid amount is taken when the ad is shown, not
  // when it is loaded.
  network().outcomes().ad(AdFormat::Interstitial).paidValue.valueMicros = 4500;
  facade().ShowInterstitialAd_Admob();
  frame();
  // The ad is closed before the next show so that the rewarded ad can go on screen. The paid event
  // does not depend on the reward, as the rewarded ad is closed early too.
  network().closeFullScreenAd();
  frames(2);
  facade().Test_ShowReward();
  frame();
  network().closeFullScreenAd();
  frames(2);
  EXPECT_TRUE(adLogged("Interstitial ad  0 paid 4500 USD."));
  EXPECT_TRUE(adLogged("Rewarded ad paid 9000 USD."));
  std::vector<std::string> values;
  for (const auto& e : analytics().events()) {
    if (e.name == "adValue.CurrencyCode = USD") values.push_back(fw::analytics::parameterValueText(e.parameters[0].value));
  }
  // Comparing the whole list also checks the order and that each shown ad was paid once.
  EXPECT_EQ(values, (std::vector<std::string>{", Formate = Interstitial, Interstitial Ad Id = ca-app-pub-3940256099942544/1033173712",
                                              ", Formate = Rewarded video, Rewarded Ad Id = ca-app-pub-3940256099942544/5224354917"}));
}

}  // namespace
}  // namespace fareway::test
