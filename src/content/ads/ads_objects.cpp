/*
 * Builds the advertising part of a scene as two root objects, one for ads and one for analytics.
 * The short form of addAdObjects loads the configuration and passes it to the other, which creates
 * the facade, copies the settings into the ad manager below it and connects the two. The countdown
 * canvas is built under the same facade object and handed over as a set of pointers.
 */
#include "content/ads/ads_objects.hpp"

#include "content/ads/ad_units_file.hpp"
#include "content/menu/game_data_file.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/admob_manager.hpp"
#include "game/ads/ads_controller.hpp"
#include "game/ads/fire_base_initializer.hpp"
#include "game/ads/firebase_analytics_handler.hpp"

namespace fareway {

namespace {

constexpr int kLoadingAdSortOrder = 1000;  // over every screen of the game
// The alpha of 0.92 leaves the game faintly visible behind the countdown.
constexpr fw::Color kBackground{0.02f, 0.03f, 0.06f, 0.92f};
constexpr fw::Color kCaption{1.0f, 1.0f, 1.0f, 1.0f};
constexpr fw::Color kNumber{1.0f, 0.82f, 0.20f, 1.0f};

fw::Text& label(fw::GameObject& parent, std::string name, const fw::Vec2& offset, const fw::Vec2& size,
                std::string text, float fontSize, const fw::Color& color) {
  fw::GameObject& o = parent.createChild(std::move(name));
  o.addComponent<fw::RectLayout>().box(fw::Vec2(0.5f), size, offset);
  fw::Text& t = o.addComponent<fw::Text>(std::move(text));
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

// The canvas of the countdown in front of a full-screen ad. The background
// sits inside the countdown panel, so hiding the panel uncovers the game
// even though the canvas stays up after an ad is shown.
_loadingAdStuff loadingAdCanvas(fw::GameObject& parent) {
  _loadingAdStuff stuff;
  fw::GameObject& canvas = parent.createChild("LoadingAdCanvas");
  canvas.addComponent<fw::Canvas>().sortOrder = kLoadingAdSortOrder;
  fw::GameObject& panel = canvas.createChild("TimerPanel");
  panel.addComponent<fw::RectLayout>().stretch();
  fw::GameObject& background = panel.createChild("BackGround");
  background.addComponent<fw::RectLayout>().stretch();
  background.addComponent<fw::Image>(kBackground);
  label(panel, "Caption", fw::Vec2(0.0f, -110.0f), fw::Vec2(900.0f, 80.0f), "Ad in", 64.0f, kCaption);
  fw::Text& countdown =
      label(panel, "Countdown", fw::Vec2(0.0f, 40.0f), fw::Vec2(300.0f, 200.0f), "5", 180.0f, kNumber);
  // Canvas and panel are switched off separately, so showing the countdown takes both: an active
  // panel under an inactive canvas stays hidden.
  canvas.setActive(false);
  panel.setActive(false);

  // These are plain pointers into the object tree under parent, so they are good only while those
  // objects exist.
  stuff.Canvas = &canvas;
  stuff._Timer_Panel = &panel;
  stuff._BackGround = &background;
  stuff._CountdownDisplay = &countdown;
  return stuff;
}

}  // namespace

// The file is read before the other overload runs, so a bad or missing file throws while the scene
// is still untouched.
void addAdObjects(fw::Scene& scene) { addAdObjects(scene, loadAdUnits(findGameDataFile("ads.json"))); }

void addAdObjects(fw::Scene& scene, const AdUnitsConfig& config) {
  fw::GameObject& facadeObject = scene.createRoot("AdsController");
  AdsController& facade = facadeObject.addComponent<AdsController>();
  facade.TestMode = config.testMode;

  AdmobManager& manager = facadeObject.createChild("AdmobManager").addComponent<AdmobManager>();
  manager.StopShowingAdsOnLowEndDevices = config.stopShowingAdsOnLowEndDevices;
  manager.minRamSize_GB = config.minRamSizeGB;
  manager.SecondslimitToShowAppOpen = config.appOpenStartupSeconds;
  manager._BannerAdUnit = config.banners;
  manager._InterstitialAdUnit = config.interstitials;
  manager._RewardedAdUnit = config.rewarded;
  manager._RewardedInterstitalAdUnit = config.rewardedInterstitials;
  manager._AppOpenAdUnit = config.appOpen;
  // The facade gets its manager and countdown here by pointer. Both sit below the facade's own
  // object, so all three belong to one branch of the scene.
  facade._admobManager = &manager;
  facade._LoadingAdStuff = loadingAdCanvas(facadeObject);

  // Analytics has a root of its own and does not hang on the ad objects.
  fw::GameObject& analytics = scene.createRoot("Firebase");
  analytics.addComponent<FirebaseAnalyticsHandler>();
  analytics.addComponent<FireBaseInitializer>();
}

}  // namespace fareway
