#pragma once

#include "game/ads/ads_controller.hpp"

// The two requests the gameplay scene makes of the ad facade, which outlives
// scene loads. Each is skipped when no facade exists, and the caller goes on.
namespace fareway::gameplay_ads {

inline void showTopBanner() {
  if (AdsController* ads = AdsController::Instance.get()) ads->ShowBanner_TopAdoptive();
}

// An interstitial behind the loading countdown, which holds the time scale
// at 0 while it runs.
inline void showLoadingInterstitial() {
  if (AdsController* ads = AdsController::Instance.get()) ads->ShowInterstitialAd_Loading_Admob();
}

}  // namespace fareway::gameplay_ads
