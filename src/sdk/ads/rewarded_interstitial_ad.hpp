#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/ad_request.hpp"
#include "sdk/ads/full_screen_ad.hpp"

namespace fw::ads {

class RewardedInterstitialAd final : public FullScreenAd {
 public:
  using LoadCallback =
      std::function<void(std::unique_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error)>;
  using RewardCallback = std::function<void(const Reward& reward)>;

  // Asks the network for an ad of that unit. `done` runs on the main loop
  // between frames with the ad, or with the error, or (as real networks now
  // and then do) with neither.
  static void load(MobileAds& ads, std::string unitId, const AdRequest& request, LoadCallback done);

  // Covers the screen until the user closes it. onUserEarnedReward runs once
  // the user has watched it long enough (before or after the closed event,
  // as the user does), never when it is closed early; fullScreenContentFailed
  // when it cannot be shown.
  void show(RewardCallback onUserEarnedReward) { present(std::move(onUserEarnedReward)); }
  // What watching it grants.
  const Reward& rewardItem() const { return reward(); }

 private:
  RewardedInterstitialAd(MobileAds& ads, std::string unitId, const Fill& fill)
      : FullScreenAd(ads, AdFormat::RewardedInterstitial, std::move(unitId), fill) {}
};

}  // namespace fw::ads
