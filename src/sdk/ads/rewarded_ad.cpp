/*
 * Asks the network for a rewarded ad through the request shared by the full-screen formats, and
 * wraps a fill in a RewardedAd owned by the callback.
 */
#include "sdk/ads/rewarded_ad.hpp"

namespace fw::ads {

void RewardedAd::load(MobileAds& ads, std::string unitId, const AdRequest& /*request*/, LoadCallback done) {
  request(ads, AdFormat::Rewarded, unitId,
          [&ads, unitId, done = std::move(done)](std::optional<Fill> fill, std::optional<AdError> error) {
            if (fill) {
              done(std::unique_ptr<RewardedAd>(new RewardedAd(ads, unitId, *fill)), std::nullopt);
            } else {
              done(nullptr, std::move(error));
            }
          });
}

}  // namespace fw::ads
