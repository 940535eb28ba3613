#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ads/ad_units_file.hpp"
#include "content/ads/ads_objects.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/media.hpp"
#include "game/ads/admob_manager.hpp"
#include "game/ads/ads_controller.hpp"
#include "game/ads/fire_base_initializer.hpp"
#include "game/ads/firebase_analytics_handler.hpp"
#include "script_statics.hpp"
#include "sdk/ads/app_open_ad.hpp"
#include "sdk/ads/banner_view.hpp"
#include "sdk/ads/interstitial_ad.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/ads/rewarded_ad.hpp"
#include "sdk/ads/rewarded_interstitial_ad.hpp"
#include "sdk/analytics/analytics.hpp"
#include "temp_folder.hpp"

namespace fareway::test {

using fw::test::TempFolder;

inline AdUnitsConfig unitsOf(int banners, int interstitials, int rewarded, int rewardedInterstitials) {
  AdUnitsConfig config;
  const fw::ads::AdPosition positions[] = {fw::ads::AdPosition::Top, fw::ads::AdPosition::TopLeft,
                                           fw::ads::AdPosition::BottomLeft};
  const BannerAdSize sizes[] = {BannerAdSize::adaptiveSize, BannerAdSize::Banner, BannerAdSize::MediumRectangle};
  for (int i = 0; i < banners; ++i) {
    _bannerAd unit;
    unit.ANDROID = "banner-unit-" + std::to_string(i);
    unit._AdPosition = positions[i % 3];
    unit.adSize = sizes[i % 3];
    config.banners.push_back(unit);
  }
  for (int i = 0; i < interstitials; ++i) config.interstitials.push_back({{"interstitial-unit-" + std::to_string(i), ""}});
  for (int i = 0; i < rewarded; ++i) config.rewarded.push_back({{"rewarded-unit-" + std::to_string(i), ""}});
  for (int i = 0; i < rewardedInterstitials; ++i) {
    config.rewardedInterstitials.push_back({{"rewarded-interstitial-unit-" + std::to_string(i), ""}});
  }
  config.appOpen.ANDROID = "app-open-unit";
  return config;
}

// 2025-03-01 09:30:00 UTC.
inline fw::sdk::WallTime fixedStart() { return fw::sdk::WallTime(std::chrono::seconds(1740821400)); }

// A runtime with the ad network and the analytics service on a data folder of
// its own, a scene holding the ad objects built from `config`, frames of
// 1/60 s and a device clock the test moves. By default the start-up window
// of the app-open ad is closed, so that nothing covers the screen unasked.
class AdsTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  AdsTest() {
    config = unitsOf(3, 1, 1, 1);
    config.appOpenStartupSeconds = 0;
  }
  ~AdsTest() override { resetStatics<AdmobManager>(); }

  // A new run of the application on the same data folder (the old one ends first).
  void newRun() {
    runtime_.reset();
    resetStatics<AdmobManager>();
    runtime_ = std::make_unique<fw::Runtime>();
    fw::installMedia(*runtime_);
    ads_ = &runtime_->addModule<fw::ads::MobileAds>(*runtime_, fw::ads::MobileAds::Settings{folder_.path(), false});
    analytics_ = &runtime_->addModule<fw::analytics::Analytics>(*runtime_, folder_.path());
    ads_->setClock([this] { return wallNow_; });
    analytics_->setClock([this] { return wallNow_; });
    runtime_->addScene({"Ads", [this] {
                          return std::vector<fw::BuildStep>{
                              [this](fw::Scene& scene) { addAdObjects(scene, config); }};
                        }});
    runtime_->addScene({"Other", [] {
                          return std::vector<fw::BuildStep>{[](fw::Scene& scene) { scene.createRoot("Other"); }};
                        }});
  }
  // Starts a run (when none is made yet) and opens the scene with the ad objects:
  // the objects wake, and the ad manager starts in that first frame.
  void launch() {
    if (runtime_ == nullptr) newRun();
    runtime_->loadScene("Ads");
    frame();
  }
  // Launches and waits until every full-screen slot and the app-open ad have loaded.
  void launchLoaded() {
    launch();
    advance(10.0);
  }

  fw::Runtime& runtime() { return *runtime_; }
  fw::ads::MobileAds& network() { return *ads_; }
  fw::analytics::Analytics& analytics() { return *analytics_; }
  const std::filesystem::path& folder() const { return folder_.path(); }
  AdsController& facade() { return *AdsController::Instance.get(); }
  AdmobManager& manager() { return *facade()._admobManager.get(); }

  void frame(double seconds = kFrame) { runtime_->frame(seconds); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  // Frames of 1/60 s until that much real time has passed.
  void advance(double seconds) {
    const double until = runtime_->time().realtimeSinceStartup() + seconds - 1e-9;
    while (runtime_->time().realtimeSinceStartup() < until) frame();
  }
  void passWallTime(std::chrono::seconds span) { wallNow_ += span; }

  // An ad log line with that message was written.
  bool adLogged(std::string_view message) const {
    return runtime_->log().contains(AdmobManager::adLogLine(message));
  }
  // An ad log line whose message holds that text.
  bool adLogContaining(std::string_view fragment) const {
    for (const auto& l : runtime_->log().lines()) {
      if (l.text.rfind("<color=yellow>#ADs# </color> ", 0) == 0 && l.text.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
  int adLogCount(std::string_view message) const {
    const std::string line = AdmobManager::adLogLine(message);
    int n = 0;
    for (const auto& l : runtime_->log().lines()) n += l.text == line ? 1 : 0;
    return n;
  }
  std::vector<std::string> errorLines() const {
    std::vector<std::string> out;
    for (const auto& line : runtime_->log().lines()) {
      if (line.level == fw::Log::Level::Error) out.push_back(line.text);
    }
    return out;
  }
  fw::ads::BannerState banner(int slot) {
    return fw::ads::bannerState(manager()._bannerViews[static_cast<std::size_t>(slot)].get());
  }
  bool showing(fw::ads::AdFormat format) const { return ads_->showingFormat() == format; }
  bool nothingShowing() const { return !ads_->showingFormat().has_value(); }

  AdUnitsConfig config;

 private:
  TempFolder folder_;
  fw::sdk::WallTime wallNow_ = fixedStart();
  std::unique_ptr<fw::Runtime> runtime_;
  fw::ads::MobileAds* ads_ = nullptr;
  fw::analytics::Analytics* analytics_ = nullptr;
};

}  // namespace fareway::test
