// The countdown in front of a full-screen ad: the loading-ad panel counts
// whole seconds of real time (it runs on while the game is paused), then the
// ad is shown if one is ready. The interstitial and the rewarded countdown
// differ only in the ad they wait for and what follows.

#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/core/shown.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/admob_manager.hpp"
#include "game/ads/ads_controller.hpp"
#include "game/ads/ads_slots.hpp"
#include "sdk/ads/interstitial_ad.hpp"
#include "sdk/ads/rewarded_ad.hpp"
#include "sdk/ads/rewarded_interstitial_ad.hpp"

namespace fareway {

namespace {
constexpr double kTickSeconds = 1.0;  // real seconds per number shown
}

void AdsController::openPanel(bool showbackGround, bool pauseTimeScale) {
  setShown(_LoadingAdStuff.Canvas, true);
  setShown(_LoadingAdStuff._Timer_Panel, true);
  setShown(_LoadingAdStuff._BackGround, showbackGround);
  runtime().time().setTimeScale(pauseTimeScale ? 0.0 : 1.0);
}

void AdsController::showSeconds(float seconds) {
  if (fw::Text* display = _LoadingAdStuff._CountdownDisplay.get()) {
    display->setText(std::to_string(std::lround(seconds)));
  }
}

bool AdsController::countdownAdReady(CountdownAd ad, int index) {
  AdmobManager* manager = _admobManager.get();
  if (manager == nullptr) return false;
  if (ad == CountdownAd::Interstitial) return ads_slots::at(manager->_interstitialAd, index) != nullptr;
  return ads_slots::at(manager->_rewardedAd, index) != nullptr ||
         ads_slots::at(manager->_rewardedIntertitialAd, index) != nullptr;
}

fw::Sequence AdsController::Countdown(CountdownAd ad, int index, Callback _reward, Callback _failed,
                                      bool showWhenLoaded, bool showbackGround, bool pauseTimeScale) {
  openPanel(showbackGround, pauseTimeScale);
  AdmobManager* manager = _admobManager.get();
  if (ad == CountdownAd::Rewarded && manager != nullptr) {
    // At most one request: the rewarded ad first, else the fallback.
    if (ads_slots::at(manager->_rewardedAd, index) == nullptr) {
      manager->RequestAndLoadRewardedAd(index);
    } else if (ads_slots::at(manager->_rewardedIntertitialAd, index) == nullptr) {
      manager->RequestAndLoadRewarded_InterstitalAd(index);
    }
  }
  float currentTime = static_cast<float>(_LoadingAdStuff._CountdownTime);
  if (_LoadingAdStuff._CountdownTime >= 1) {
    for (;;) {
      showSeconds(currentTime);
      co_await fw::WaitRealtime(kTickSeconds);
      if (showWhenLoaded && countdownAdReady(ad, index)) break;
      currentTime -= 1.0f;
      if (currentTime <= 0.0f) break;
    }
  }
  showSeconds(0.0f);
  setShown(_LoadingAdStuff._Timer_Panel, false);
  runtime().time().setTimeScale(1.0);
  if (ad == CountdownAd::Interstitial) {
    if (!showReadyInterstitial(index)) setShown(_LoadingAdStuff.Canvas, false);
  } else {
    // The canvas stays up whatever happens next; only the countdown panel covers the game.
    ShowRewardedAd(index, std::move(_reward), std::move(_failed));
  }
}

}  // namespace fareway
