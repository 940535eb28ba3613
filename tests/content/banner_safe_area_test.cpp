// The UI's safe area follows the ad network's banners on show.
#include "content/ads/banner_safe_area.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/ui/ui_module.hpp"
#include "sdk/ads/banner_view.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "temp_folder.hpp"

namespace fareway {
namespace {

using fw::ads::AdPosition;
using fw::ads::AdSize;

constexpr const char* kUnit = "ca-app-pub-3940256099942544/6300978111";

class BannerSafeArea : public ::testing::Test {
 protected:
  // The screen and the ads' display get the same size at scale 1, so a banner 50 high covers 50 UI
  // pixels. The safe area is hooked up before any banner exists.
  BannerSafeArea() {
    ui = &runtime.addModule<fw::UiModule>(runtime);
    ads = &runtime.addModule<fw::ads::MobileAds>(runtime, fw::ads::MobileAds::Settings{folder.path(), false});
    ui->setScreenSize(1280, 720);
    ads->setDisplay({1280, 720, 1.0f});
    keepUiClearOfBanners(runtime);
    // The network serves banners once consent is known and it has started.
    ads->consentInformation().gatherConsent({}, nullptr);
    ads->initialize(nullptr);
    // Stops as soon as requests are served, after 600 frames (ten seconds of game time) at most.
    // Running out is not reported here; it shows up when shown() finds its banner not loaded.
    for (int i = 0; i < 600 && !ads->servesRequests(); ++i) runtime.frame(1.0 / 60.0);
  }
  // A banner of that size and place, loaded and on screen.
  fw::ads::BannerView& shown(AdSize size, AdPosition position) {
    // The vector holds pointers, so a reference returned earlier stays valid when a later call
    // makes it grow.
    views.push_back(std::make_unique<fw::ads::BannerView>(*ads, kUnit, size, position));
    views.back()->loadAd({});
    for (int i = 0; i < 60 && !views.back()->isLoaded(); ++i) runtime.frame(1.0 / 60.0);
    // An ASSERT can't be used in a function that returns a value, so a banner that didn't load is
    // reported and the test carries on.
    EXPECT_TRUE(views.back()->isLoaded());
    return *views.back();
  }

  // Members are destroyed in reverse order: the banners go first, while the runtime with its ad
  // module is still there, and the folder goes last.
  fw::test::TempFolder folder;
  fw::Runtime runtime;
  fw::UiModule* ui = nullptr;
  fw::ads::MobileAds* ads = nullptr;
  std::vector<std::unique_ptr<fw::ads::BannerView>> views;
};

struct BannerCase {
  const char* name;
  AdPosition position;
  fw::Insets expected;  // with a 320 x 50 banner on a 1280 x 720 screen
};

// Adds a parameter to the fixture, so the table and the plain tests share one set-up.
class BannerPlaces : public BannerSafeArea, public ::testing::WithParamInterface<BannerCase> {};

// The expected area comes from the same UiScreen::of, so this checks which insets the banners lead
// to, not the arithmetic that applies them. A corner banner 320 wide still gives up the whole
// strip along its edge.
TEST_P(BannerPlaces, KeepTheEdgeTheyAreOnClear) {
  shown(AdSize::banner(), GetParam().position);
  EXPECT_EQ(ui->screen().safeArea, fw::UiScreen::of({1280, 720}, GetParam().expected).safeArea);
}

INSTANTIATE_TEST_SUITE_P(Table, BannerPlaces,
                         ::testing::Values(BannerCase{"Top", AdPosition::Top, {0, 50, 0, 0}},
                                           BannerCase{"TopLeft", AdPosition::TopLeft, {0, 50, 0, 0}},
                                           BannerCase{"TopRight", AdPosition::TopRight, {0, 50, 0, 0}},
                                           BannerCase{"Bottom", AdPosition::Bottom, {0, 0, 0, 50}},
                                           BannerCase{"BottomLeft", AdPosition::BottomLeft, {0, 0, 0, 50}},
                                           // In the middle it keeps no edge clear.
                                           BannerCase{"Center", AdPosition::Center, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// No frame runs between a call and its check, so the safe area must follow at once. The top banner
// is 90 high and the bottom one 250, leaving 720 - 90 - 250 = 380.
TEST_F(BannerSafeArea, FollowsTheBannersAsTheyComeAndGo) {
  EXPECT_EQ(ui->screen().safeArea, (fw::Rect{0, 0, 1280, 720})) << "no banner: all of it is safe";
  fw::ads::BannerView& top =
      shown(AdSize::anchoredAdaptive(ads->display(), fw::ads::Orientation::Landscape, AdSize::kFullWidth),
            AdPosition::Top);
  shown(AdSize::mediumRectangle(), AdPosition::BottomLeft);
  EXPECT_EQ(ui->screen().safeArea, (fw::Rect{0, 90, 1280, 720 - 90 - 250}))
      << "the tallest banner at each edge";
  top.hide();
  EXPECT_EQ(ui->screen().safeArea, (fw::Rect{0, 0, 1280, 720 - 250}));
  // Shown again first, so that destroy() acts on a visible banner; after hide() alone the top edge
  // would already be free.
  top.show();
  top.destroy();
  EXPECT_EQ(ui->screen().safeArea, (fw::Rect{0, 0, 1280, 720 - 250}));
}

// The ads' display stays 1280 x 720, so the banner covers 50 / 720 of the height, which on a
// screen 1080 high is 75.
TEST_F(BannerSafeArea, AScreenOfAnotherSizeThanTheAdsDisplayGetsTheSameShareCovered) {
  shown(AdSize::banner(), AdPosition::Top);
  ui->setScreenSize(1920, 1080);
  EXPECT_EQ(ui->screen().safeArea, (fw::Rect{0, 75, 1920, 1080 - 75}));
}

}  // namespace
}  // namespace fareway
