#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/sequence.hpp"
#include "game/ads/loading_ad_stuff.hpp"

namespace fareway {

class AdmobManager;

// The one object every scene talks to for advertising. The first facade
// lives for the whole run (it is kept across scene loads); a later copy
// removes its own object. It decides for each placement whether a loaded ad
// can be shown now or must be asked for, applies the stored ads-removed flag,
// runs the countdowns in front of interstitial and rewarded ads and keeps the
// screen awake while the game runs. It writes nothing to the log itself.
//
// ads_controller.cpp holds creation and the placements,
// ads_controller_countdowns.cpp the countdown in front of a full-screen ad.
class AdsController : public fw::Behaviour {
  FW_COMPONENT(AdsController)
 public:
  using Callback = std::function<void()>;

  static inline fw::Ref<AdsController> Instance;
  bool TestMode = true;  // handed to the ad manager: use the network's test units
  fw::Ref<AdmobManager> _admobManager;
  _loadingAdStuff _LoadingAdStuff;
  bool _adsRemoved = false;  // banners and interstitials are suppressed

  // The banner slots of the public operations.
  static constexpr int kTopAdaptiveSlot = 0;
  static constexpr int kTopLeftSlot = 1;
  static constexpr int kMrectBottomLeftSlot = 2;

  static void reflectStatics(fw::Reflection& r);
  void reflect(fw::Reflection& r) override;
  // Works through its operations, callbacks and sequences only, never per frame.
  bool receivesFrameUpdates() const override { return false; }

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  // --- Public placements
  void ShowBanner_TopAdoptive();
  void HideBanner_TopAdoptive();
  void ShowBanner_TopLeft();
  void HideBanner_TopLeft();
  void ShowBanner_MrectBottomLeft();
  void HideBanner_MrectBottomLeft();
  void HideAllBanners();
  void ShowInterstitialAd_Admob();
  void ShowInterstitialAd_Loading_Admob();
  void ShowRewardedAd_Admob(Callback _reward);
  void ShowRewardedAd_Admob(Callback _reward, Callback _failed);
  void ShowRewardedAd_Loading_Admob(Callback _reward);
  void ShowRewardedAd_Loading_Admob(Callback _reward, Callback _failed);
  void Test_ShowReward();
  void Test_Reward();

  // --- Inner operations
  void ShowBanner_Admob(int index);
  void HideBanner_Admob(int index);
  void DestroyBanner_Admob(int index);
  void ShowInterstitial(int index);
  void ShowInterstitial_Loading(int index, bool showWhenLoaded, bool showbackGround, bool pauseTimeScale);
  void ShowRewardedAd(int index, Callback _reward, Callback _failed);
  void ShowRewarded_Loading(int index, Callback _reward, Callback _failed, bool showWhenLoaded, bool showbackGround,
                            bool pauseTimeScale);

  // The facade reports nothing itself; the ad manager logs its own outcomes.
  void PrintStatus(const std::string& _string, bool errorLog);

 private:
  enum class CountdownAd { Interstitial, Rewarded };
  // The interstitial countdown (no callbacks) or the rewarded one, which asks for a missing ad first.
  fw::Sequence Countdown(CountdownAd ad, int index, Callback _reward, Callback _failed, bool showWhenLoaded,
                         bool showbackGround, bool pauseTimeScale);
  // Whether the ad the countdown waits for is loaded in the slot.
  bool countdownAdReady(CountdownAd ad, int index);
  // Shows the countdown panel, with or without its background, and pauses the game or not.
  void openPanel(bool showbackGround, bool pauseTimeScale);
  void showSeconds(float seconds);
  // Shows the loaded interstitial of the slot when it can be shown now.
  bool showReadyInterstitial(int index);

  int sleepTimeoutBefore_ = 0;  // the device's screen time-out (seconds) before the facade kept it on
};

}  // namespace fareway
