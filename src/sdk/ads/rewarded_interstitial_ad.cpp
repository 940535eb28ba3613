/*
 * Loads a rewarded interstitial: a fill becomes an ad object owned by the callback, anything else
 * a null ad.
 */
#include "sdk/ads/rewarded_interstitial_ad.hpp"

namespace fw::ads {

void RewardedInterstitialAd::load(MobileAds& ads, std::string unitId, const AdRequest& /*request*/,
                                  LoadCallback done) {
  request(ads, AdFormat::RewardedInterstitial, unitId,
          [&ads, unitId, done = std::move(done)](std::optional<Fill> fill, std::optional<AdError> error) {
            if (fill) {
              done(std::unique_ptr<RewardedInterstitialAd>(new RewardedInterstitialAd(ads, unitId, *fill)),
                   std::nullopt);
            } else {
              // With neither fill nor error the callback gets null and an empty error, so it must
              // test both.
              done(nullptr, std::move(error));
            }
          });
}

}  // namespace fw::ads
