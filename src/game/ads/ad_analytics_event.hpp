#pragma once

#include <string>
#include <string_view>

namespace fw::ads {
struct AdValue;
}

namespace fareway {

// One ad analytics event as the forwarder passes it on: the event name, the
// name of its single parameter and that parameter's value. The texts are
// built by plain concatenation, separators included, and read by the
// revenue reports as they are.
struct AdAnalyticsEvent {
  std::string eventName;
  std::string parameterName;
  std::string parameterValue;

  // "Ad Action = Show" / ", Ad Type = Banner " / ", Formate = Banner, Banner Ad Id = " + unit id.
  static AdAnalyticsEvent bannerShow(const std::string& unitId);
  // "adValue.CurrencyCode = " + currency / ", adValue.Value = " + micro-units / format label + unit id,
  // followed by kNonPersonalised for an ad served without consent to personalised ads.
  static AdAnalyticsEvent paid(const fw::ads::AdValue& value, std::string_view formatLabel,
                               const std::string& unitId);
  // "Ad Action = Show" / ", Ad Type = RewardedInterstitial " / ", RewardedInterstitial Ad Id = " + unit id.
  static AdAnalyticsEvent rewardedInterstitialReward(const std::string& unitId);

  // Hands it to the live analytics forwarder; dropped when there is none.
  void send() const;

  static constexpr std::string_view kShowAction = "Ad Action = Show";
  static constexpr std::string_view kBannerAdType = ", Ad Type = Banner ";
  static constexpr std::string_view kRewardedInterstitialAdType = ", Ad Type = RewardedInterstitial ";
  // The format labels of the paid events, each followed by the unit id.
  static constexpr std::string_view kBannerFormat = ", Formate = Banner, Banner Ad Id = ";
  static constexpr std::string_view kInterstitialFormat = ", Formate = Interstitial, Interstitial Ad Id = ";
  static constexpr std::string_view kRewardedFormat = ", Formate = Rewarded video, Rewarded Ad Id = ";
  static constexpr std::string_view kRewardedInterstitialFormat =
      ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = ";
  static constexpr std::string_view kAppOpenFormat = ", Formate = AppOpen, _AppOpen AdId = ";
  static constexpr std::string_view kRewardedInterstitialId = ", RewardedInterstitial Ad Id = ";
  static constexpr std::string_view kNonPersonalised = ", Non-personalised";
};

}  // namespace fareway
