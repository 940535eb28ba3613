// The ad manager's start-up: slot set-up, the low-memory gate, consent and
// initialisation order, and the paced loading of the full-screen units.
#include <fstream>

#include "ads_fixture.hpp"

namespace fareway::test {
namespace {

using fw::ads::AdFormat;

// Nothing is launched beforehand, so each test can set the configuration, the device and the
// network's answers before start-up reads them.
class StartUp : public AdsTest {};

// Test mode replaces the configured ids but keeps the number of slots: three banner units give
// three slots that share one test unit. The views and flags are sized to match.
TEST_F(StartUp, TestModeGivesEverySlotItsKindsTestUnitWhateverIsConfigured) {
  launch();
  AdmobManager& m = manager();
  ASSERT_EQ(m._BannerAdId.size(), 3u);
  for (const std::string& id : m._BannerAdId) EXPECT_EQ(id, "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(m.InterstitialAdId, std::vector<std::string>{"ca-app-pub-3940256099942544/1033173712"});
  EXPECT_EQ(m.RewardedAdId, std::vector<std::string>{"ca-app-pub-3940256099942544/5224354917"});
  EXPECT_EQ(m.RewardedInterstitialAdId, std::vector<std::string>{"ca-app-pub-3940256099942544/5354046379"});
  EXPECT_EQ(m._AppOpenAdId, "ca-app-pub-3940256099942544/9257395921");
  EXPECT_EQ(m._bannerViews.size(), 3u);
  // Round brackets make three flags that are all 0; braces would give the two values 3 and 0.
  EXPECT_EQ(m._bannerLoaded, AdmobManager::SlotFlags(3, 0));
  EXPECT_EQ(m._bannerShowing, AdmobManager::SlotFlags(3, 0));
  EXPECT_EQ(m._bannerShowingForAppOpen, AdmobManager::SlotFlags(3, 0));
  EXPECT_EQ(m._interstitialAd.size(), 1u);
  EXPECT_EQ(m._rewardedAd.size(), 1u);
  EXPECT_EQ(m._rewardedIntertitialAd.size(), 1u);
}

// Spaces, tabs and line breaks around an id are removed, as they would otherwise become part of
// the unit asked for. Ids without them, such as banner-unit-0, pass through unchanged.
TEST_F(StartUp, OutsideTestModeTheConfiguredIdsAreUsedWithoutSurroundingSpace) {
  config.testMode = false;
  config.banners[1].ANDROID = "  banner-left\t";
  config.interstitials[0].ANDROID = " interstitial-0 ";
  config.appOpen.ANDROID = "\napp-open ";
  launch();
  AdmobManager& m = manager();
  EXPECT_FALSE(m._TestMode);
  EXPECT_EQ(m._BannerAdId, (std::vector<std::string>{"banner-unit-0", "banner-left", "banner-unit-2"}));
  EXPECT_EQ(m.InterstitialAdId, std::vector<std::string>{"interstitial-0"});
  EXPECT_EQ(m._AppOpenAdId, "app-open");
  // The network is asked for the trimmed unit.
  advance(1.5);
  // Asserted first, because the next line reads through the pointer.
  ASSERT_NE(m._interstitialAd[0], nullptr);
  EXPECT_EQ(m._interstitialAd[0]->unitId(), "interstitial-0");
}

// The first run, in test mode, leaves the network's defaults alone. The second run sets both tags
// to False and enables the same-app key.
TEST_F(StartUp, TheRequestConfigurationIsSetOnlyOutsideTestMode) {
  launch();
  advance(1.0);
  EXPECT_EQ(network().requestConfiguration().tagForChildDirectedTreatment,
            fw::ads::RequestConfiguration::Tag::Unspecified);

  config.testMode = false;
  newRun();
  launch();
  advance(1.0);
  const auto& c = network().requestConfiguration();
  EXPECT_EQ(c.tagForChildDirectedTreatment, fw::ads::RequestConfiguration::Tag::False);
  EXPECT_EQ(c.tagForUnderAgeOfConsent, fw::ads::RequestConfiguration::Tag::False);
  EXPECT_TRUE(c.sameAppKeyEnabled);
}

// The minimum is in gigabytes and the device's memory in megabytes, so 2 is compared with 2048.
struct GateCase {
  const char* name;
  bool gateOn;
  int minRamGB;
  int deviceMB;
  bool closed;
};

class LowMemoryGate : public AdsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(LowMemoryGate, ClosesOnlyBelowTheMinimumWhenSwitchedOn) {
  const GateCase& c = GetParam();
  config.stopShowingAdsOnLowEndDevices = c.gateOn;
  config.minRamSizeGB = c.minRamGB;
  newRun();
  // The manager reads the memory size while it starts, so the override has to come before the
  // launch.
  runtime().services().overrideDeviceMemoryMB(c.deviceMB);
  launch();
  AdmobManager& m = manager();
  // Despite its name the field holds megabytes once start-up has run: 2 becomes 2048.
  EXPECT_EQ(m.minRamSize_GB, c.minRamGB * 1024) << "converted to megabytes";
  EXPECT_FLOAT_EQ(m.deviceRam, static_cast<float>(c.deviceMB)) << "read even when the gate is off";
  EXPECT_EQ(m.lowRam, c.closed);
  // Twelve seconds are enough for consent, initialisation and the first loads, so the zero counts
  // below are not just a matter of stopping early.
  advance(12.0);
  if (c.closed) {
    EXPECT_FALSE(adLogged("Google Mobile Ads gathering consent."));
    EXPECT_FALSE(adLogged("Google Mobile Ads Initializing."));
    EXPECT_FALSE(adLogged("Loading app open ad."));
    EXPECT_EQ(network().initializeCount(), 0);
    for (AdFormat f : fw::ads::kAdFormats) EXPECT_EQ(network().requestCount(f), 0);
    // Every ad operation only says so.
    runtime().log().clear();
    m.Show_BannerAd(0);
    m.RequestAndLoadInterstitialAd(0);
    m.ShowInterstitialAd(0);
    m.RequestAndLoadRewardedAd(0);
    m.ShowAdIfAvailable();
    // Five calls log five lines: each operation stops at the gate before doing anything else,
    // which is why the banner slot still has no view.
    EXPECT_EQ(adLogCount("LowRAM"), 5);
    EXPECT_EQ(m._bannerViews[0], nullptr);
  } else {
    EXPECT_EQ(network().initializeCount(), 1);
    EXPECT_EQ(network().requestCount(AdFormat::Interstitial), 1);
  }
}

// The gate closes strictly below the minimum: 2047 is less than 2048 and closes it, 2048 is not
// and leaves it open. With the switch off, 1536 passes too.
INSTANTIATE_TEST_SUITE_P(Cases, LowMemoryGate,
                         ::testing::Values(GateCase{"BelowTheMinimum", true, 2, 1536, true},
                                           GateCase{"ExactlyTheMinimum", true, 2, 2048, false},
                                           GateCase{"OneMegabyteShort", true, 2, 2047, true},
                                           GateCase{"GateSwitchedOff", false, 2, 1536, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUp, BehindTheGateTheFacadeCountdownStillRunsAndShowsNothing) {
  config.stopShowingAdsOnLowEndDevices = true;
  config.minRamSizeGB = 4;
  newRun();
  runtime().services().overrideDeviceMemoryMB(1024);
  launch();
  facade().ShowInterstitialAd_Loading_Admob();
  // The countdown stops game time, so it has to run on real time itself, or it would not reach its
  // end. After about 5 s it must restore the scale even though no ad can follow.
  EXPECT_DOUBLE_EQ(runtime().time().timeScale(), 0.0);
  advance(5.1);
  EXPECT_DOUBLE_EQ(runtime().time().timeScale(), 1.0);
  EXPECT_FALSE(facade()._LoadingAdStuff.Canvas->activeSelf());
  EXPECT_TRUE(nothingShowing());
}

// The first run stores the consent. In the second, start-up initialises from the stored answer,
// and the consent reply that arrives later must not initialise again.
TEST_F(StartUp, ConsentFromAnEarlierRunInitialisesAtOnceAndOnlyOnce) {
  launch();
  advance(3.0);
  ASSERT_TRUE(network().consentInformation().canRequestAds());

  newRun();
  launch();
  // Initialisation was asked for in the first frame, before this run's consent answer.
  EXPECT_EQ(network().initializeCount(), 1);
  EXPECT_EQ(adLogCount("Google Mobile Ads Initializing."), 1);
  advance(3.0);
  EXPECT_TRUE(adLogged("Google Mobile Ads consent updated."));
  EXPECT_EQ(adLogCount("Google Mobile Ads Initializing."), 1);
  EXPECT_EQ(adLogCount("Google Mobile Ads initialization complete."), 1);
  EXPECT_EQ(network().initializeCount(), 1);
  // The optional is empty before initialisation is asked for and after a failed attempt, and holds
  // true once it has completed.
  EXPECT_EQ(AdmobManager::_isInitialized, std::optional<bool>(true));
}

TEST_F(StartUp, AFirstRunWaitsForConsentBeforeInitialising) {
  launch();
  EXPECT_TRUE(adLogged("Google Mobile Ads gathering consent."));
  EXPECT_EQ(network().initializeCount(), 0);
  // Static state is checked here: it must start empty, or the manager could take an earlier run
  // for its own.
  EXPECT_FALSE(AdmobManager::_isInitialized.has_value());
  advance(3.0);
  const auto& lines = runtime().log().lines();
  std::vector<std::string> order;
  // The outer loop follows the log, so the messages are collected in the order they were written.
  // A message logged twice would appear twice and fail the comparison.
  for (const auto& l : lines) {
    for (const char* m : {"Google Mobile Ads gathering consent.", "Google Mobile Ads consent updated.",
                          "Google Mobile Ads Initializing.", "Google Mobile Ads initialization complete.",
                          "Loading app open ad."}) {
      if (l.text == AdmobManager::adLogLine(m)) order.push_back(m);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Google Mobile Ads gathering consent.", "Google Mobile Ads consent updated.",
                                             "Google Mobile Ads Initializing.",
                                             "Google Mobile Ads initialization complete.", "Loading app open ad."}));
}

// A consent error does not block the ads: initialisation still runs and completes, although the
// network reports that consent was not obtained.
TEST_F(StartUp, AConsentErrorIsLoggedAndInitialisationStillGoesAhead) {
  newRun();
  network().outcomes().apply(fw::ads::ScriptTarget::Consent, fw::ads::Outcome::consentError("No network"));
  launch();
  advance(3.0);
  EXPECT_TRUE(adLogged("Failed to gather consent with error: No network"));
  EXPECT_FALSE(adLogged("Google Mobile Ads consent updated."));
  EXPECT_TRUE(adLogged("Google Mobile Ads initialization complete."));
  // Test mode sets no request configuration; consent was never obtained either.
  EXPECT_FALSE(network().consentInformation().canRequestAds());
}

TEST_F(StartUp, InitialisationThatFailsBeforeConsentArrivesIsTriedAgainByTheConsentAnswer) {
  launch();
  advance(3.0);  // consent stored for the next run

  newRun();
  // The two settings for initialisation work together: it fails, and does so after about 0.1 s.
  // Consent is held back to 0.5 s, so the failure is in place before the answer arrives.
  network().outcomes().apply(fw::ads::ScriptTarget::Init, fw::ads::Outcome::error("down"));
  network().outcomes().apply(fw::ads::ScriptTarget::Init, fw::ads::Outcome::latency(0.1));
  network().outcomes().apply(fw::ads::ScriptTarget::Consent, fw::ads::Outcome::latency(0.5));
  launch();
  advance(0.3);
  EXPECT_TRUE(adLogged("Google Mobile Ads initialization failed."));
  // The failed attempt has to empty the state, because a value left here would stop the consent
  // answer from trying again.
  EXPECT_FALSE(AdmobManager::_isInitialized.has_value());
  // Changed at about 0.3 s, between the failure and the consent answer, so the second attempt
  // succeeds. That makes two attempts in the log and one completion.
  network().outcomes().apply(fw::ads::ScriptTarget::Init, fw::ads::Outcome::fill());
  advance(2.0);
  EXPECT_EQ(adLogCount("Google Mobile Ads Initializing."), 2);
  EXPECT_EQ(adLogCount("Google Mobile Ads initialization complete."), 1);
  EXPECT_EQ(AdmobManager::_isInitialized, std::optional<bool>(true));
}

// On a first run the consent answer triggers the only attempt. Once that fails nothing else asks,
// so 20 s later there is still one attempt and no request for a unit.
TEST_F(StartUp, AFailureWithNothingLeftToAskAgainLeavesAdsOffWithoutRetrying) {
  newRun();
  network().outcomes().apply(fw::ads::ScriptTarget::Init, fw::ads::Outcome::error("down"));
  launch();
  advance(20.0);
  EXPECT_EQ(adLogCount("Google Mobile Ads Initializing."), 1);
  EXPECT_EQ(adLogCount("Google Mobile Ads initialization failed."), 1);
  EXPECT_EQ(network().requestCount(AdFormat::Interstitial), 0);
  EXPECT_EQ(network().initializeCount(), 1);
}

// The unit-loading sequence: 2 seconds of game time between loads and an
// extra 2 between kinds, paused with the time scale.
TEST_F(StartUp, FullScreenUnitsAreRequestedTwoSecondsApartInGameTime) {
  // Two interstitials and one of each rewarded kind. Counted from the completion, they are due at
  // 0 s, 2 s, 6 s and 10 s: 2 s after each load and 2 s more at each change of kind.
  config = unitsOf(0, 2, 1, 1);
  // A window of zero seconds keeps the app-open ad from being shown at start-up and disturbing the
  // timing.
  config.appOpenStartupSeconds = 0;
  newRun();
  launch();
  // A lambda, so that the three counts are read afresh at each check.
  const auto counts = [this] {
    return std::vector<int>{network().requestCount(AdFormat::Interstitial), network().requestCount(AdFormat::Rewarded),
                            network().requestCount(AdFormat::RewardedInterstitial)};
  };
  while (!AdmobManager::_isInitialized.value_or(false)) frame();
  EXPECT_EQ(counts(), (std::vector<int>{1, 0, 0})) << "the first interstitial goes out with the completion";
  EXPECT_EQ(network().requestCount(AdFormat::AppOpen), 1);
  // The checks sit just before and just after each due time: 1.95 s and 2.05 s surround the second
  // interstitial.
  advance(1.95);
  EXPECT_EQ(counts(), (std::vector<int>{1, 0, 0}));
  advance(0.1);
  EXPECT_EQ(counts(), (std::vector<int>{2, 0, 0}));
  advance(3.8);  // 5.85 s after the completion
  EXPECT_EQ(counts(), (std::vector<int>{2, 0, 0}));
  advance(0.2);
  EXPECT_EQ(counts(), (std::vector<int>{2, 1, 0}));
  // While the game is paused the sequence waits.
  runtime().time().setTimeScale(0.0);
  // Frames still run here, but ten seconds with a time scale of 0 add no game time to the
  // sequence.
  advance(10.0);
  EXPECT_EQ(counts(), (std::vector<int>{2, 1, 0}));
  runtime().time().setTimeScale(1.0);
  // Game time stood at 6.05 s, so this reaches 9.95 s, just short of the 10 s at which the last
  // unit is due. The next step crosses it.
  advance(3.9);
  EXPECT_EQ(counts(), (std::vector<int>{2, 1, 0}));
  advance(0.1);
  EXPECT_EQ(counts(), (std::vector<int>{2, 1, 1}));
  advance(10.0);
  EXPECT_EQ(counts(), (std::vector<int>{2, 1, 1})) << "each unit once";
  EXPECT_EQ(network().requestCount(AdFormat::Banner), 0) << "banners load on their first show";
}

// The window is still open at 2.9 s and closed at 3.1 s.
TEST_F(StartUp, TheStartUpWindowClosesAfterItsSecondsOfGameTime) {
  config.appOpenStartupSeconds = 3;
  newRun();
  launch();
  EXPECT_TRUE(manager().CanShowAppopenAtStartup);
  advance(2.9);
  EXPECT_TRUE(manager().CanShowAppopenAtStartup);
  advance(0.2);
  EXPECT_FALSE(manager().CanShowAppopenAtStartup);
}

// The second argument chooses the form: true puts the marker around the message, false logs it
// unchanged.
TEST_F(StartUp, AnAdLogLineIsThePlainLogWithTheMarkerAroundTheMessage) {
  launch();
  manager().PrintStatus("hello", true);
  manager().PrintStatus("plain", false);
  const auto& lines = runtime().log().lines();
  // Both lines must exist before size() - 2 is used as an index, because the subtraction would
  // wrap around on a shorter list.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].text, "<color=yellow>#ADs# </color> hello<color=yellow> #ADs#</color>");
  EXPECT_EQ(lines[lines.size() - 2].level, fw::Log::Level::Info);
  EXPECT_EQ(lines.back().text, "plain");
}

// The network outlives the manager, so a handler left subscribed would be called on an object that
// is gone.
TEST_F(StartUp, TheAppStateHandlerIsUnsubscribedWhenTheManagerGoes) {
  launchLoaded();
  const std::size_t before = network().appStateChanged().size();
  ASSERT_GE(before, 1u);
  runtime().destroy(manager().gameObject());
  // The object is checked only after a frame has run, so its removal can take effect first.
  frame();
  EXPECT_EQ(network().appStateChanged().size(), before - 1);
  runtime().services().setFocused(false);
  runtime().services().setFocused(true);
  frames(2);  // no handler of the gone manager runs
}

// Uses a runtime of its own in which the network was not set up. The manager must report that as
// an error, and the facade's calls must do nothing harmful.
TEST_F(StartUp, ARunWithoutTheNetworkKeepsItsAdObjectsInert) {
  fw::Runtime bare;
  bare.addScene({"Ads", [this] {
                   return std::vector<fw::BuildStep>{[this](fw::Scene& s) { addAdObjects(s, config); }};
                 }});
  bare.loadScene("Ads");
  // Enough frames for start-up and its timers to run, so that later steps also meet the missing
  // network.
  for (int i = 0; i < 600; ++i) bare.frame(kFrame);
  AdsController* ads = AdsController::Instance.get();
  ASSERT_NE(ads, nullptr);
  ads->ShowBanner_TopAdoptive();
  ads->ShowInterstitialAd_Admob();
  ads->Test_ShowReward();
  bool errorSaid = false;
  for (const auto& l : bare.log().lines()) {
    // Both the level and the text must match, so the same words in an ordinary log line would not
    // count.
    errorSaid = errorSaid || (l.level == fw::Log::Level::Error && l.text.find("ad network is not installed") != std::string::npos);
  }
  EXPECT_TRUE(errorSaid);
}

}  // namespace
}  // namespace fareway::test
