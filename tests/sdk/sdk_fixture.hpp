#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "sdk/ads/app_open_ad.hpp"
#include "sdk/ads/banner_view.hpp"
#include "sdk/ads/interstitial_ad.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/ads/rewarded_ad.hpp"
#include "sdk/ads/rewarded_interstitial_ad.hpp"
#include "sdk/analytics/analytics.hpp"
#include "temp_folder.hpp"

namespace fw::test {

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// 2025-03-01 09:30:00 UTC.
inline sdk::WallTime fixedStart() { return sdk::WallTime(std::chrono::seconds(1740821400)); }

// A runtime with the ad network and the analytics service on one data
// folder, a clock the test moves, and frames of 1/60 s.
class SdkTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  SdkTest() { start(); }

  // A new run of the application on the same data folder (the old one ends first).
  void start(bool consentDialog = false) {
    runtime_.reset();
    runtime_ = std::make_unique<Runtime>();
    ads_ = &runtime_->addModule<ads::MobileAds>(*runtime_,
                                                ads::MobileAds::Settings{folder_.path(), consentDialog});
    analytics_ = &runtime_->addModule<analytics::Analytics>(*runtime_, folder_.path());
    ads_->setClock([this] { return wallNow_; });
    analytics_->setClock([this] { return wallNow_; });
  }

  // The network answers ad requests only once consent is known and it is
  // initialised: this gives the scripted consent, initialises it and waits.
  void serveRequests() {
    ads_->consentInformation().gatherConsent({}, nullptr);
    ads_->initialize(nullptr);
    for (int i = 0; i < 600 && !ads_->servesRequests(); ++i) frame();
    ASSERT_TRUE(ads_->servesRequests());
  }

  Runtime& runtime() { return *runtime_; }
  ads::MobileAds& ads() { return *ads_; }
  analytics::Analytics& analytics() { return *analytics_; }
  const std::filesystem::path& folder() const { return folder_.path(); }

  void frame(double seconds = kFrame) { runtime_->frame(seconds); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  // Frames of 1/60 s until that much real time has passed.
  void advance(double seconds) {
    const double until = runtime_->time().realtimeSinceStartup() + seconds - 1e-9;
    while (runtime_->time().realtimeSinceStartup() < until) frame();
  }
  // Moves the device's date and time.
  void passWallTime(std::chrono::seconds span) { wallNow_ += span; }

  bool logged(std::string_view text) const { return runtime_->log().contains(text); }
  std::vector<std::string> errorLines() const {
    std::vector<std::string> out;
    for (const auto& line : runtime_->log().lines()) {
      if (line.level == Log::Level::Error) out.push_back(line.text);
    }
    return out;
  }

 private:
  TempFolder folder_;
  sdk::WallTime wallNow_ = fixedStart();
  std::unique_ptr<Runtime> runtime_;
  ads::MobileAds* ads_ = nullptr;
  analytics::Analytics* analytics_ = nullptr;
};

// What a load handed back, for any full-screen format.
struct LoadResult {
  bool called = false;
  int calls = 0;
  std::unique_ptr<ads::FullScreenAd> ad;
  std::optional<ads::AdError> error;
};

// Loads an ad of that format into result through the format's own class.
inline void loadFullScreen(ads::MobileAds& network, ads::AdFormat format, const std::string& unitId,
                           LoadResult& result) {
  const auto done = [&result](auto ad, std::optional<ads::AdError> error) {
    result.called = true;
    ++result.calls;
    result.ad = std::move(ad);
    result.error = std::move(error);
  };
  switch (format) {
    case ads::AdFormat::Interstitial:
      ads::InterstitialAd::load(network, unitId, {}, done);
      break;
    case ads::AdFormat::Rewarded:
      ads::RewardedAd::load(network, unitId, {}, done);
      break;
    case ads::AdFormat::RewardedInterstitial:
      ads::RewardedInterstitialAd::load(network, unitId, {}, done);
      break;
    case ads::AdFormat::AppOpen:
      ads::AppOpenAd::load(network, unitId, {}, done);
      break;
    case ads::AdFormat::Banner:
      FAIL() << "banners load through their view";
  }
}

// Shows any full-screen ad; rewarded formats report their reward to onReward.
inline void showFullScreen(ads::FullScreenAd& ad,
                           std::function<void(const ads::Reward&)> onReward = nullptr) {
  if (auto* a = dynamic_cast<ads::InterstitialAd*>(&ad)) return a->show();
  if (auto* a = dynamic_cast<ads::AppOpenAd*>(&ad)) return a->show();
  if (auto* a = dynamic_cast<ads::RewardedAd*>(&ad)) return a->show(std::move(onReward));
  if (auto* a = dynamic_cast<ads::RewardedInterstitialAd*>(&ad)) return a->show(std::move(onReward));
  FAIL() << "unknown ad class";
}

}  // namespace fw::test
