/*
 * Builds the three-text records that ad code reports to analytics and passes them to the live
 * forwarder. The factories join fixed labels, which carry their own separators, with the unit id,
 * so nothing is inserted or trimmed here. A record is plain data, and nothing leaves it until
 * send() is called.
 */
#include "game/ads/ad_analytics_event.hpp"

#include "game/ads/firebase_analytics_handler.hpp"
#include "sdk/ads/ad_value.hpp"

namespace fareway {

AdAnalyticsEvent AdAnalyticsEvent::bannerShow(const std::string& unitId) {
  return {std::string(kShowAction), std::string(kBannerAdType), std::string(kBannerFormat) + unitId};
}

AdAnalyticsEvent AdAnalyticsEvent::paid(const fw::ads::AdValue& value, std::string_view formatLabel,
                                        const std::string& unitId) {
  // The whole 64-bit amount: cutting it to 32 bits would report a wrong
  // (even negative) revenue for large amounts.
  return {"adValue.CurrencyCode = " + value.currencyCode,
          ", adValue.Value = " + std::to_string(value.valueMicros),
          std::string(formatLabel) + unitId + (value.personalized ? "" : std::string(kNonPersonalised))};
}

AdAnalyticsEvent AdAnalyticsEvent::rewardedInterstitialReward(const std::string& unitId) {
  return {std::string(kShowAction), std::string(kRewardedInterstitialAdType),
          std::string(kRewardedInterstitialId) + unitId};
}

void AdAnalyticsEvent::send() const {
  // Looked up on each send, so a forwarder created after the event was built still receives it.
  if (FirebaseAnalyticsHandler* forwarder = FirebaseAnalyticsHandler::Instance.get()) {
    forwarder->LogFirebaseEvent(eventName, parameterName, parameterValue);
  }
}

}  // namespace fareway
