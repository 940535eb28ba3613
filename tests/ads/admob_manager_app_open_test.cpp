// The app-open ad: the start-up showing inside and outside its window, the
// 4-hour expiry on the device clock, and the suppression after a
// full-screen ad the facade showed.
#include "ads_fixture.hpp"

namespace fareway::test {
namespace {

using fw::ads::AdFormat;
using fw::ads::Outcome;
using fw::ads::ScriptTarget;

// The helper is shared by the tests that need the player to leave the game and come back.
class AppOpen : public AdsTest {
 protected:
  // Dropping and then regaining focus produces both state changes, Background and then Foreground.
  // The two frames after them let the manager react, so a caller can check the result straight
  // away.
  void toForeground() {
    runtime().services().setFocused(false);
    runtime().services().setFocused(true);
    frames(2);
  }
};

// The load takes about 1.2 s, which is inside the 3 s window, so the ad goes up without any return
// to the foreground.
TEST_F(AppOpen, ALoadInsideTheStartUpWindowIsShownAtOnce) {
  config.appOpenStartupSeconds = 3;
  newRun();
  launch();
  facade().ShowBanner_TopAdoptive();
  // Consent, initialisation and the app-open load take about 1.2 s.
  advance(2.0);
  ASSERT_TRUE(showing(AdFormat::AppOpen));
  EXPECT_TRUE(manager().showFirstOpen);
  // One such line appears in the late-load test below as well; the second comes only when the ad
  // is shown at start-up.
  EXPECT_EQ(adLogCount("showFirstOpen = False"), 2);
  EXPECT_TRUE(adLogged("Showing app open ad."));
  EXPECT_EQ(banner(0), fw::ads::BannerState::Hidden) << "the banner shown before is hidden for it";
  EXPECT_TRUE(adLogContaining("App open ad loaded with response : {\"responseId\":\"sim-"));
}

TEST_F(AppOpen, ALoadAfterTheWindowWaitsForTheNextReturnToTheForeground) {
  config.appOpenStartupSeconds = 3;
  newRun();
  // The latency has to be scripted before the launch, because start-up sends the request by
  // itself. A load of at least 4 s cannot finish inside the 3 s window.
  network().outcomes().apply(ScriptTarget::AppOpen, Outcome::latency(4.0));
  launch();
  advance(6.0);
  // The late ad is kept rather than dropped, and the return to the foreground further down shows
  // this same ad.
  ASSERT_NE(manager()._appOpenAd, nullptr);
  EXPECT_TRUE(nothingShowing());
  EXPECT_FALSE(manager().showFirstOpen);
  EXPECT_EQ(adLogCount("showFirstOpen = False"), 1);
  toForeground();
  EXPECT_TRUE(adLogged("App State changed to : Background"));
  EXPECT_TRUE(adLogged("App State changed to : Foreground"));
  EXPECT_TRUE(showing(AdFormat::AppOpen));
}

TEST_F(AppOpen, AConfiguredShowFirstOpenSkipsTheStartUpShowing) {
  config.appOpenStartupSeconds = 3;
  newRun();
  // As a scene would configure it, before the manager starts.
  runtime().beforeAwake().subscribe([](fw::Behaviour& b) {
    // The hook is handed every behaviour about to start, so the cast picks out the manager.
    if (auto* m = dynamic_cast<AdmobManager*>(&b)) m->showFirstOpen = true;
  });
  launch();
  // At 2.5 s the ad has had time to load and the 3 s window is still open, so only the preset flag
  // can be holding the ad back.
  advance(2.5);
  EXPECT_TRUE(nothingShowing());
  EXPECT_EQ(adLogCount("showFirstOpen = True"), 1);
}

TEST_F(AppOpen, AnAdOlderThanFourHoursIsReplacedAndNotShown) {
  launchLoaded();
  // Age is measured on the device clock, so five hours can pass here without running frames for
  // them.
  passWallTime(std::chrono::hours(5));
  // Start-up also logs the loading line, so the log is emptied to make sure the lines checked
  // below come from this return.
  runtime().log().clear();
  // This return finds the ad expired: it is destroyed, a new one is requested and nothing is
  // shown. The return after the load shows the replacement.
  toForeground();
  EXPECT_TRUE(nothingShowing());
  EXPECT_TRUE(adLogged("Loading app open ad."));
  EXPECT_TRUE(adLogged("Destroying app open ad."));
  EXPECT_TRUE(adLogged("App open ad is not ready yet."));
  advance(0.5);
  ASSERT_NE(manager()._appOpenAd, nullptr);
  toForeground();
  EXPECT_TRUE(showing(AdFormat::AppOpen));
}

TEST_F(AppOpen, AnAdJustUnderFourHoursOldIsStillShown) {
  launchLoaded();
  // That makes 3 h 59 min 30 s. The 30 s left over absorb the time already spent since the ad was
  // loaded.
  passWallTime(std::chrono::hours(4) - std::chrono::seconds(30));
  toForeground();
  EXPECT_TRUE(showing(AdFormat::AppOpen));
}

TEST_F(AppOpen, TheReturnAfterAFacadeInterstitialShowsNothingAndTheNextOneShowsIt) {
  launchLoaded();
  facade().ShowInterstitialAd_Admob();
  frame();
  ASSERT_TRUE(showing(AdFormat::Interstitial));
  network().closeFullScreenAd();
  frames(2);
  // Showing through the facade cleared the flag, and closing the interstitial does not set it
  // again. The next return uses it up: it shows nothing but sets the flag for the one after.
  EXPECT_FALSE(manager().canShowAppOpen);
  toForeground();
  EXPECT_TRUE(nothingShowing());
  EXPECT_TRUE(manager().canShowAppOpen) << "re-armed by the swallowed return";
  toForeground();
  EXPECT_TRUE(showing(AdFormat::AppOpen));
}

TEST_F(AppOpen, BackgroundNotificationsNeitherShowNorReArm) {
  launchLoaded();
  // Cleared by hand to stand for an ad just shown. If going to the background set it again, the
  // return that follows would no longer be suppressed.
  manager().canShowAppOpen = false;
  runtime().services().setFocused(false);
  frames(2);
  EXPECT_FALSE(manager().canShowAppOpen);
  EXPECT_TRUE(nothingShowing());
}

TEST_F(AppOpen, ClosingItRequestsANewOne) {
  launchLoaded();
  toForeground();
  ASSERT_TRUE(showing(AdFormat::AppOpen));
  // Counted while the ad is on screen, so the one extra request below can only come from closing
  // it.
  const int requests = network().requestCount(AdFormat::AppOpen);
  network().closeFullScreenAd();
  frames(2);
  EXPECT_EQ(network().requestCount(AdFormat::AppOpen), requests + 1);
  advance(0.5);
  EXPECT_NE(manager()._appOpenAd, nullptr);
  EXPECT_TRUE(manager()._appOpenAd->canShowAd());
}

TEST_F(AppOpen, AFailedLoadIsLoggedAndNotRetriedUntilAsked) {
  newRun();
  network().outcomes().apply(ScriptTarget::AppOpen, Outcome::error("Timeout"));
  launch();
  advance(3.0);
  EXPECT_TRUE(adLogContaining("App open ad failed to load an ad with error : Code: 0, Message: Timeout"));
  const int requests = network().requestCount(AdFormat::AppOpen);
  advance(20.0);
  EXPECT_EQ(network().requestCount(AdFormat::AppOpen), requests);
  // With no ad held, the return to the foreground is what sends the next request; 20 s of waiting
  // sent none.
  toForeground();
  EXPECT_EQ(network().requestCount(AdFormat::AppOpen), requests + 1);
}

TEST_F(AppOpen, BehindTheGateNothingIsEverLoaded) {
  config.stopShowingAdsOnLowEndDevices = true;
  config.minRamSizeGB = 2;
  newRun();
  // 1536 MB is below the 2 GB minimum of 2048 MB. The override must be in place before the launch,
  // when the manager reads the memory size.
  runtime().services().overrideDeviceMemoryMB(1536);
  launch();
  advance(5.0);
  toForeground();
  EXPECT_FALSE(adLogged("Loading app open ad."));
  EXPECT_EQ(network().requestCount(AdFormat::AppOpen), 0);
  // Calling the handler directly tests its own gate check: it logs LowRAM and leaves before it
  // logs the state.
  manager().OnAppStateChanged(fw::ads::AppState::Foreground);
  EXPECT_TRUE(adLogged("LowRAM"));
  EXPECT_FALSE(adLogged("App State changed to : Foreground"));
}

TEST_F(AppOpen, PaidEventsOfTheAppOpenAdCarryItsUnit) {
  launchLoaded();
  toForeground();
  frames(2);
  bool found = false;
  for (const auto& e : analytics().events()) {
    // The name is compared first, so the first parameter is read only for paid events.
    found = found || (e.name == "adValue.CurrencyCode = USD" &&
                      fw::analytics::parameterValueText(e.parameters[0].value) ==
                          ", Formate = AppOpen, _AppOpen AdId = ca-app-pub-3940256099942544/9257395921");
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(adLogged("App open ad recorded an impression."));
  EXPECT_TRUE(adLogged("App open ad full screen content opened."));
}

}  // namespace
}  // namespace fareway::test
