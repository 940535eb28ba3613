// What the ad layer costs per frame, headless (target under 2 us): a frame
// with the ad objects, every full-screen slot and the app-open ad loaded and
// the three banners on screen, against the same runtime without the ad
// objects. Also a frame while the loading-ad countdown runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "content/ads/ad_units_file.hpp"
#include "content/ads/ads_objects.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/media.hpp"
#include "game/ads/admob_manager.hpp"
#include "game/ads/ads_controller.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/analytics/analytics.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

using BenchFolder = fw::test::TempFolder;

fareway::AdUnitsConfig gameUnits() {
  fareway::AdUnitsConfig config;
  const fw::ads::AdPosition positions[] = {fw::ads::AdPosition::Top, fw::ads::AdPosition::TopLeft,
                                           fw::ads::AdPosition::BottomLeft};
  const fareway::BannerAdSize sizes[] = {fareway::BannerAdSize::adaptiveSize, fareway::BannerAdSize::Banner,
                                         fareway::BannerAdSize::MediumRectangle};
  for (int i = 0; i < 3; ++i) {
    fareway::_bannerAd unit;
    unit.ANDROID = "banner";
    unit._AdPosition = positions[i];
    unit.adSize = sizes[i];
    config.banners.push_back(unit);
  }
  config.interstitials.push_back({{"interstitial", ""}});
  config.rewarded.push_back({{"rewarded", ""}});
  config.rewardedInterstitials.push_back({{"rewarded-interstitial", ""}});
  config.appOpen.ANDROID = "app-open";
  config.appOpenStartupSeconds = 0;  // nothing covers the screen unasked
  return config;
}

// A runtime with the ad network and analytics, an empty scene, and (when
// withAds) the ad objects with everything loaded and the banners shown.
struct AdRun {
  explicit AdRun(bool withAds) {
    fareway::AdmobManager::_isInitialized.reset();
    fw::installMedia(runtime);
    runtime.addModule<fw::ads::MobileAds>(runtime, fw::ads::MobileAds::Settings{folder.path(), false});
    runtime.addModule<fw::analytics::Analytics>(runtime, folder.path());
    const fareway::AdUnitsConfig config = gameUnits();
    runtime.addScene({"Ads", [withAds, config] {
                        return std::vector<fw::BuildStep>{[withAds, config](fw::Scene& scene) {
                          scene.createRoot("Game");
                          if (withAds) fareway::addAdObjects(scene, config);
                        }};
                      }});
    runtime.loadScene("Ads");
    for (int i = 0; i < 11 * 60; ++i) runtime.frame(kFrame);
    if (!withAds) return;
    fareway::AdsController& ads = *fareway::AdsController::Instance.get();
    ads.ShowBanner_TopAdoptive();
    ads.ShowBanner_TopLeft();
    ads.ShowBanner_MrectBottomLeft();
    for (int i = 0; i < 60; ++i) runtime.frame(kFrame);
    const fareway::AdmobManager& m = *ads._admobManager.get();
    if (!m._interstitialAd[0] || !m._rewardedAd[0] || !m._rewardedIntertitialAd[0] || !m._appOpenAd ||
        !m._bannerLoaded[0] || !m._bannerLoaded[1] || !m._bannerLoaded[2]) {
      throw std::runtime_error("the ad slots did not all load");
    }
    runtime.log().clear();
  }
  ~AdRun() { fareway::AdmobManager::_isInitialized.reset(); }

  BenchFolder folder;
  fw::Runtime runtime;
};

void frames(benchmark::State& state, bool withAds) {
  AdRun run(withAds);
  for (auto _ : state) run.runtime.frame(kFrame);
  if (run.runtime.log().lines().size() > 0) state.SkipWithError("the ad layer wrote to the log while idle");
}

void BM_FrameWithoutAds(benchmark::State& state) { frames(state, false); }
BENCHMARK(BM_FrameWithoutAds)->Unit(benchmark::kNanosecond);

void BM_FrameWithAllSlotsLoaded(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_FrameWithAllSlotsLoaded)->Unit(benchmark::kNanosecond);

// A frame while the interstitial countdown waits for its next second (a
// countdown long enough to outlast the measurement).
void BM_FrameDuringCountdown(benchmark::State& state) {
  AdRun run(true);
  fareway::AdsController& ads = *fareway::AdsController::Instance.get();
  ads._LoadingAdStuff._CountdownTime = 1000000;
  ads.ShowInterstitial_Loading(0, false, true, false);
  for (auto _ : state) run.runtime.frame(kFrame);
}
BENCHMARK(BM_FrameDuringCountdown)->Unit(benchmark::kNanosecond);

}  // namespace
