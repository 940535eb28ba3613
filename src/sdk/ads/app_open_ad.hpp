#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/ad_request.hpp"
#include "sdk/ads/full_screen_ad.hpp"

namespace fw::ads {

class AppOpenAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::unique_ptr<AppOpenAd> ad, std::optional<AdError> error)>;

  // Asks the network for an ad of that unit. `done` runs on the main loop
  // between frames with the ad, or with the error, or (as real networks now
  // and then do) with neither.
  static void load(MobileAds& ads, std::string unitId, const AdRequest& request, LoadCallback done);

  // Covers the screen until the user closes it; fullScreenContentFailed when
  // it cannot be shown (used, expired, another ad on screen, network refusal).
  void show() { present(nullptr); }

 private:
  AppOpenAd(MobileAds& ads, std::string unitId, const Fill& fill)
      : FullScreenAd(ads, AdFormat::AppOpen, std::move(unitId), fill) {}
};

}  // namespace fw::ads
