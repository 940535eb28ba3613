/*
 * Turns the answer to an interstitial load into the caller's callback: an ad the caller owns on a
 * fill, otherwise null with the error, if there is one.
 */
#include "sdk/ads/interstitial_ad.hpp"

namespace fw::ads {

void InterstitialAd::load(MobileAds& ads, std::string unitId, const AdRequest& /*request*/,
                          LoadCallback done) {
  request(ads, AdFormat::Interstitial, unitId,
          [&ads, unitId, done = std::move(done)](std::optional<Fill> fill, std::optional<AdError> error) {
            if (fill) {
              done(std::unique_ptr<InterstitialAd>(new InterstitialAd(ads, unitId, *fill)), std::nullopt);
            } else {
              done(nullptr, std::move(error));
            }
          });
}

}  // namespace fw::ads
