/*
 * Requests an app-open ad and passes the callback sole ownership of the result.
 */
#include "sdk/ads/app_open_ad.hpp"

namespace fw::ads {

void AppOpenAd::load(MobileAds& ads, std::string unitId, const AdRequest& /*request*/, LoadCallback done) {
  request(ads, AdFormat::AppOpen, unitId,
          [&ads, unitId, done = std::move(done)](std::optional<Fill> fill, std::optional<AdError> error) {
            if (fill) {
              // std::make_unique cannot reach the private constructor.
              done(std::unique_ptr<AppOpenAd>(new AppOpenAd(ads, unitId, *fill)), std::nullopt);
            } else {
              // The error may be empty too, so callers must test both arguments.
              done(nullptr, std::move(error));
            }
          });
}

}  // namespace fw::ads
