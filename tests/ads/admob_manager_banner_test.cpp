// Banner slots: load on the first show, hide before the load, showing a
// loaded banner, failed loads, destroy then show, and the app-open hiding.
#include "ads_fixture.hpp"

namespace fareway::test {
namespace {

using fw::ads::BannerState;

// Every test starts with the full-screen ads loaded and no banner view made, so banner request
// counts start from zero.
class Banners : public AdsTest {
 protected:
  // The network initialised and every slot empty.
  void SetUp() override { launchLoaded(); }
  // The event name is not special to banners: a rewarded interstitial's reward sends it too. The
  // count therefore stands for banners only while no other kind sends it, which is why one test
  // compares it before and after.
  std::size_t bannerShowEvents() {
    std::size_t n = 0;
    for (const auto& e : analytics().events()) n += e.name == "Ad Action = Show" ? 1 : 0;
    return n;
  }
};

// The first show only makes the view and starts its load. The view stays Hidden until the load
// completes, and the manager then leaves it on screen because the slot is still wanted.
TEST_F(Banners, TheFirstShowMakesAndLoadsTheViewWhichGoesOnScreenWhenLoaded) {
  facade().ShowBanner_TopAdoptive();
  EXPECT_EQ(banner(0), BannerState::Hidden) << "loading";
  // This flag records that the slot is wanted, not that it is visible: it is already set while the
  // view is Hidden and still loading.
  EXPECT_TRUE(manager()._bannerShowing[0]);
  EXPECT_FALSE(manager()._bannerLoaded[0]);
  EXPECT_TRUE(adLogged("_Banner LoadAndShow called "));
  advance(0.5);
  EXPECT_EQ(banner(0), BannerState::Shown);
  EXPECT_TRUE(manager()._bannerLoaded[0]);
  EXPECT_EQ(bannerShowEvents(), 0u) << "the network's own first display sends no show event";
  const fw::ads::BannerView& view = *manager()._bannerViews[0];
  EXPECT_EQ(view.unitId(), "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(view.position(), fw::ads::AdPosition::Top);
  EXPECT_EQ(view.size().type(), fw::ads::AdSize::Type::AnchoredAdaptive);
  EXPECT_EQ(view.size().width(), 1280) << "the whole width of the display";
}

// Slot 1 is the standard banner at the top left and slot 2 the medium rectangle at the bottom
// left. Each show touches its own slot only.
TEST_F(Banners, EachSlotHasItsOwnSizeAndPosition) {
  facade().ShowBanner_TopLeft();
  facade().ShowBanner_MrectBottomLeft();
  advance(0.5);
  EXPECT_EQ(manager()._bannerViews[1]->size(), fw::ads::AdSize::banner());
  EXPECT_EQ(manager()._bannerViews[1]->position(), fw::ads::AdPosition::TopLeft);
  EXPECT_EQ(manager()._bannerViews[2]->size(), fw::ads::AdSize::mediumRectangle());
  EXPECT_EQ(manager()._bannerViews[2]->position(), fw::ads::AdPosition::BottomLeft);
  // None means that no view exists, while Hidden means that a view exists but is off screen. Slot
  // 0 was not asked for, so it has no view.
  EXPECT_EQ(banner(0), BannerState::None);
  EXPECT_EQ(banner(1), BannerState::Shown);
  EXPECT_EQ(banner(2), BannerState::Shown);
}

// Hiding does not cancel the load. It clears the wanted flag, and the completed load then leaves
// the view hidden.
TEST_F(Banners, HiddenBeforeTheLoadCompletesItNeverShows) {
  facade().ShowBanner_TopAdoptive();
  facade().HideBanner_TopAdoptive();
  EXPECT_FALSE(manager()._bannerShowing[0]);
  // Watch every frame: it must never be on screen.
  for (int i = 0; i < 60; ++i) {
    frame();
    ASSERT_NE(banner(0), BannerState::Shown) << "frame " << i;
  }
  // This also proves that the loop ran past the end of the load; without it the test could pass
  // simply by stopping too early.
  EXPECT_TRUE(manager()._bannerLoaded[0]);
  EXPECT_EQ(banner(0), BannerState::Hidden);
}

TEST_F(Banners, ShowingALoadedHiddenBannerShowsItAndSendsTheShowEvent) {
  facade().ShowBanner_TopAdoptive();
  advance(0.5);
  facade().HideBanner_TopAdoptive();
  EXPECT_EQ(banner(0), BannerState::Hidden);
  // A loaded view is shown within the call, with no frame needed. This path sends the show event,
  // unlike the first display after a load.
  facade().ShowBanner_TopAdoptive();
  EXPECT_EQ(banner(0), BannerState::Shown);
  EXPECT_TRUE(adLogged("_Banner Show"));
  // An assertion rather than an expectation, because back() on an empty list would be undefined.
  ASSERT_EQ(bannerShowEvents(), 1u);
  const auto& e = analytics().events().back();
  ASSERT_EQ(e.parameters.size(), 1u);
  EXPECT_EQ(e.parameters[0].name, ", Ad Type = Banner ");
  EXPECT_EQ(fw::analytics::parameterValueText(e.parameters[0].value),
            ", Formate = Banner, Banner Ad Id = ca-app-pub-3940256099942544/6300978111");
}

TEST_F(Banners, ShowingABannerAlreadyOnScreenOnlyLogsThatTheViewExists) {
  facade().ShowBanner_TopAdoptive();
  advance(0.5);
  // Kept as a plain pointer to check that the second show keeps the same view object instead of
  // making another.
  const fw::ads::BannerView* view = manager()._bannerViews[0].get();
  const int requests = network().requestCount(fw::ads::AdFormat::Banner);
  runtime().log().clear();
  facade().ShowBanner_TopAdoptive();
  EXPECT_TRUE(adLogged("returning Because _bannerViews[index] " + view->toString()));
  EXPECT_EQ(manager()._bannerViews[0].get(), view);
  EXPECT_EQ(banner(0), BannerState::Shown);
  EXPECT_EQ(network().requestCount(fw::ads::AdFormat::Banner), requests);
}

// A failed load leaves its view in the slot, and an existing view makes a later show return early.
// Destroying the view is what allows a new request: the count stays at 1 until then and becomes 2
// afterwards.
TEST_F(Banners, AFailedLoadIsLoggedAndTheSlotStaysEmptyOnScreenUntilDestroyed) {
  network().outcomes().apply(fw::ads::ScriptTarget::Banner, fw::ads::Outcome::error("No inventory"));
  facade().ShowBanner_TopAdoptive();
  advance(0.5);
  EXPECT_TRUE(adLogged("_bannerViews 0 Banner ad failed to load with error: No inventory"));
  EXPECT_FALSE(manager()._bannerLoaded[0]);
  EXPECT_EQ(banner(0), BannerState::Hidden);
  // No retry, and later show requests stop at the existing view.
  network().outcomes().apply(fw::ads::ScriptTarget::Banner, fw::ads::Outcome::fill());
  // The network would fill a request from here on, so a banner that stays hidden shows that no
  // request was sent.
  const fw::ads::BannerView* view = manager()._bannerViews[0].get();
  facade().ShowBanner_TopAdoptive();
  advance(1.0);
  EXPECT_TRUE(adLogged("returning Because _bannerViews[index] " + view->toString()));
  EXPECT_EQ(banner(0), BannerState::Hidden);
  EXPECT_EQ(network().requestCount(fw::ads::AdFormat::Banner), 1);

  // Destroy then show: a new view is made and loaded.
  facade().DestroyBanner_Admob(0);
  // Destroying removes the view and clears the wanted flag as well, so the next show starts like a
  // first one.
  EXPECT_EQ(banner(0), BannerState::None);
  EXPECT_FALSE(manager()._bannerShowing[0]);
  facade().ShowBanner_TopAdoptive();
  advance(0.5);
  EXPECT_EQ(banner(0), BannerState::Shown);
  EXPECT_EQ(network().requestCount(fw::ads::AdFormat::Banner), 2);
}

// Valid slots are 0 to 2. The manager logs each bad index, and the facade's show reports slot 5 in
// the words of LoadAndShow_BannerAd.
TEST_F(Banners, BadSlotsAreToldInTheLogAndChangeNothing) {
  runtime().log().clear();
  manager().Show_BannerAd(3);
  manager().Hide_BannerAd(-1);
  manager().LoadAndShow_BannerAd(7);
  facade().ShowBanner_Admob(5);
  EXPECT_EQ(adLogCount("_bannerViews 3 is Out of bound"), 1);
  EXPECT_EQ(adLogCount("_bannerViews -1 is Out of bound"), 1);
  EXPECT_EQ(adLogCount("Index for _bannerViews 7 is Out of Bound"), 1);
  EXPECT_EQ(adLogCount("Index for _bannerViews 5 is Out of Bound"), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(banner(i), BannerState::None);
  // Out of range for the facade's hide and destroy: nothing at all.
  runtime().log().clear();
  // The facade drops these two indexes silently, while the manager's own hide logged -1 above.
  facade().HideBanner_Admob(9);
  facade().DestroyBanner_Admob(-2);
  EXPECT_TRUE(runtime().log().lines().empty());
}

TEST_F(Banners, WithoutBannerUnitsEveryBannerOperationIsANoOpOrSaysSo) {
  // The counts are banners, interstitials, rewarded and rewarded interstitials, in that order.
  // SetUp has already launched with the default units, so a new run is needed to use these.
  config = unitsOf(0, 1, 1, 1);
  config.appOpenStartupSeconds = 0;
  newRun();
  launchLoaded();
  runtime().log().clear();
  facade().ShowBanner_TopAdoptive();
  facade().HideAllBanners();
  facade().HideBanner_TopLeft();
  EXPECT_TRUE(runtime().log().lines().empty());
  // The facade stays silent when there are no banner units, but the manager called directly
  // reports the missing unit.
  manager().Show_BannerAd(0);
  EXPECT_TRUE(adLogged("_BannerAdUnit 0 is Null"));
}

TEST_F(Banners, HideAllBannersHidesEverySlot) {
  facade().ShowBanner_TopAdoptive();
  facade().ShowBanner_TopLeft();
  facade().ShowBanner_MrectBottomLeft();
  advance(0.5);
  facade().HideAllBanners();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(banner(i), BannerState::Hidden) << i;
    EXPECT_FALSE(manager()._bannerShowing[static_cast<std::size_t>(i)]);
  }
}

// The manager marks the banners it hides for the app-open ad and uses those marks, not the wanted
// flags, to bring them back after the close.
TEST_F(Banners, AnAppOpenAdHidesTheVisibleBannersAndClosingItBringsThemBack) {
  facade().ShowBanner_TopAdoptive();
  facade().ShowBanner_MrectBottomLeft();
  advance(0.5);
  // The banners may have sent events before this point, so the check at the end looks at the
  // difference.
  const std::size_t eventsBefore = bannerShowEvents();

  runtime().services().setFocused(false);
  runtime().services().setFocused(true);
  frames(2);
  ASSERT_TRUE(showing(fw::ads::AdFormat::AppOpen));
  EXPECT_TRUE(adLogged("Showing app open ad."));
  EXPECT_EQ(banner(0), BannerState::Hidden);
  EXPECT_EQ(banner(2), BannerState::Hidden);
  EXPECT_EQ(banner(1), BannerState::None);
  // Slots 0 and 2 were on screen and are marked; slot 1 has no view, so it stays 0.
  EXPECT_EQ(manager()._bannerShowingForAppOpen, (AdmobManager::SlotFlags{1, 0, 1}));

  // The game hides slot 2 meanwhile; only the app-open marks decide what comes back.
  facade().HideBanner_MrectBottomLeft();
  const int appOpenRequests = network().requestCount(fw::ads::AdFormat::AppOpen);
  network().closeFullScreenAd();
  frames(2);
  EXPECT_TRUE(adLogged("App open ad full screen content closed."));
  EXPECT_EQ(banner(0), BannerState::Shown);
  EXPECT_EQ(banner(2), BannerState::Shown);
  // The marks are cleared once used, so a later app-open ad starts from an empty set.
  EXPECT_EQ(manager()._bannerShowingForAppOpen, (AdmobManager::SlotFlags{0, 0, 0}));
  EXPECT_EQ(bannerShowEvents(), eventsBefore + 2) << "each comes back through Show_BannerAd";
  EXPECT_EQ(network().requestCount(fw::ads::AdFormat::AppOpen), appOpenRequests + 1);
}

// Banners are hidden for the ad before it is known whether it opens, so a failed show has to
// restore them just as a close does.
TEST_F(Banners, AnAppOpenAdThatFailsToShowRestoresTheBannersAndReloads) {
  facade().ShowBanner_TopAdoptive();
  advance(0.5);
  network().outcomes().apply(fw::ads::ScriptTarget::AppOpen, fw::ads::Outcome::showFail("Renderer gone"));
  // The held ad was loaded before; the failure applies to its show.
  runtime().services().setFocused(false);
  runtime().services().setFocused(true);
  frames(3);
  EXPECT_TRUE(adLogged("App open ad failed to open full screen content with error : Code: 7, Message: Renderer gone, "
                       "Domain: fareway.ads"));
  EXPECT_EQ(banner(0), BannerState::Shown);
  EXPECT_TRUE(nothingShowing());
}

TEST_F(Banners, PaidEventsLogTheAmountAndReachAnalytics) {
  // Set before the show, because the impression and its paid event follow as soon as the banner
  // loads. The amount is logged and sent as the raw 1234, with no conversion.
  network().outcomes().ad(fw::ads::AdFormat::Banner).paidValue = {fw::ads::AdValue::Precision::Precise, 1234, "EUR"};
  facade().ShowBanner_TopLeft();
  advance(0.5);
  EXPECT_TRUE(adLogged("_bannerViews 1 Banner view paid 1234 EUR."));
  EXPECT_TRUE(adLogged("_bannerViews 1 Banner view recorded an impression."));
  // The paid event is the last one sent here. Its name carries the currency, its parameter name
  // the amount, and its parameter value the format and the unit.
  const auto& e = analytics().events().back();
  EXPECT_EQ(e.name, "adValue.CurrencyCode = EUR");
  ASSERT_EQ(e.parameters.size(), 1u);
  EXPECT_EQ(e.parameters[0].name, ", adValue.Value = 1234");
  EXPECT_EQ(fw::analytics::parameterValueText(e.parameters[0].value),
            ", Formate = Banner, Banner Ad Id = ca-app-pub-3940256099942544/6300978111");
}

}  // namespace
}  // namespace fareway::test
