/*
 * Gives the game one place to ask for ads and passes the requests on to AdmobManager. Named
 * placements pick a slot and go through the general banner, interstitial and rewarded methods,
 * which first check that the manager exists and has units. The ads-removed flag, read from the
 * preferences in Awake, stops banners and interstitials but not rewarded ads. The loading variants
 * hand the request to a countdown sequence. This code also writes the manager's state directly:
 * _bannerShowing before a banner load, and canShowAppOpen after a full-screen ad.
 */
#include "game/ads/ads_controller.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/shown.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/admob_manager.hpp"
#include "game/ads/ads_slots.hpp"
#include "game/state/progress.hpp"
#include "sdk/ads/interstitial_ad.hpp"
#include "sdk/ads/rewarded_ad.hpp"
#include "sdk/ads/rewarded_interstitial_ad.hpp"

namespace fareway {

void AdsController::reflectStatics(fw::Reflection& r) { r.field("Instance", Instance); }

// Lists the fields and operations under string names. Whatever looks them up by name depends on
// these strings, so renaming a method here also means checking for users of the old text.
void AdsController::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("TestMode", TestMode);
  r.field("_admobManager", _admobManager);
  r.field("_LoadingAdStuff", _LoadingAdStuff);
  r.field("_adsRemoved", _adsRemoved);
  r.operation("ShowBanner_TopAdoptive", &AdsController::ShowBanner_TopAdoptive);
  r.operation("HideBanner_TopAdoptive", &AdsController::HideBanner_TopAdoptive);
  r.operation("ShowBanner_TopLeft", &AdsController::ShowBanner_TopLeft);
  r.operation("HideBanner_TopLeft", &AdsController::HideBanner_TopLeft);
  r.operation("ShowBanner_MrectBottomLeft", &AdsController::ShowBanner_MrectBottomLeft);
  r.operation("HideBanner_MrectBottomLeft", &AdsController::HideBanner_MrectBottomLeft);
  r.operation("HideAllBanners", &AdsController::HideAllBanners);
  r.operation("ShowInterstitialAd_Admob", &AdsController::ShowInterstitialAd_Admob);
  r.operation("ShowInterstitialAd_Loading_Admob", &AdsController::ShowInterstitialAd_Loading_Admob);
  r.operation("Test_ShowReward", &AdsController::Test_ShowReward);
  r.operation("Test_Reward", &AdsController::Test_Reward);
  r.operation("ShowBanner_Admob", &AdsController::ShowBanner_Admob);
  r.operation("HideBanner_Admob", &AdsController::HideBanner_Admob);
  r.operation("DestroyBanner_Admob", &AdsController::DestroyBanner_Admob);
  r.operation("ShowInterstitial", &AdsController::ShowInterstitial);
  r.operation("ShowInterstitial_Loading", &AdsController::ShowInterstitial_Loading);
  r.operation("ShowRewardedAd", &AdsController::ShowRewardedAd);
  r.operation("ShowRewarded_Loading", &AdsController::ShowRewarded_Loading);
  // The cast picks one overload, since the bare name would be ambiguous. Both overloads are
  // registered under the same name and differ in their signature.
  r.operation("ShowRewardedAd_Admob",
              static_cast<void (AdsController::*)(Callback)>(&AdsController::ShowRewardedAd_Admob));
  r.operation("ShowRewardedAd_Admob",
              static_cast<void (AdsController::*)(Callback, Callback)>(&AdsController::ShowRewardedAd_Admob));
  r.operation("ShowRewardedAd_Loading_Admob",
              static_cast<void (AdsController::*)(Callback)>(&AdsController::ShowRewardedAd_Loading_Admob));
  r.operation("ShowRewardedAd_Loading_Admob", static_cast<void (AdsController::*)(Callback, Callback)>(
                                                  &AdsController::ShowRewardedAd_Loading_Admob));
  r.operation("PrintStatus", &AdsController::PrintStatus);
}

// --- Life

void AdsController::Awake() {
  // The first copy to wake becomes Instance and survives scene changes. A later copy finds
  // Instance set and removes its own object.
  if (!Instance) {
    Instance = this;
    runtime().dontDestroyOnLoad(gameObject());
  } else {
    // Goes at the end of the frame; the set-up below still runs for this copy.
    runtime().destroy(gameObject());
  }
  if (AdmobManager* manager = _admobManager.get()) manager->_TestMode = TestMode;
  // With no stored key the field keeps the value it had. A stored 1 means ads are removed; another
  // number, such as 0, sets the flag to false.
  if (prefs().hasKey(keys::adsRemoved)) _adsRemoved = prefs().getInt(keys::adsRemoved) == 1;
}

void AdsController::Start() {
  setShown(_LoadingAdStuff.Canvas, false);
  setShown(_LoadingAdStuff._Timer_Panel, false);
  // Read the old timeout before overriding it, because OnApplicationQuit puts this value back.
  // While the game runs, the screen is kept awake.
  sleepTimeoutBefore_ = runtime().services().sleepTimeout();
  runtime().services().setSleepTimeout(fw::Services::kNeverSleep);
}

void AdsController::OnApplicationQuit() { runtime().services().setSleepTimeout(sleepTimeoutBefore_); }

void AdsController::PrintStatus(const std::string&, bool) { countCall(__func__); }

// --- Public placements

void AdsController::ShowBanner_TopAdoptive() {
  countCall(__func__);
  ShowBanner_Admob(kTopAdaptiveSlot);
}
void AdsController::HideBanner_TopAdoptive() {
  countCall(__func__);
  HideBanner_Admob(kTopAdaptiveSlot);
}
void AdsController::ShowBanner_TopLeft() {
  countCall(__func__);
  ShowBanner_Admob(kTopLeftSlot);
}
void AdsController::HideBanner_TopLeft() {
  countCall(__func__);
  HideBanner_Admob(kTopLeftSlot);
}
void AdsController::ShowBanner_MrectBottomLeft() {
  countCall(__func__);
  ShowBanner_Admob(kMrectBottomLeftSlot);
}
void AdsController::HideBanner_MrectBottomLeft() {
  countCall(__func__);
  HideBanner_Admob(kMrectBottomLeftSlot);
}

void AdsController::HideAllBanners() {
  countCall(__func__);
  AdmobManager* manager = _admobManager.get();
  if (manager == nullptr) return;
  // Walks the configured units, so a slot without a view is included: hiding it clears its showing
  // flag and keeps a pending banner off screen.
  for (std::size_t i = 0; i < manager->_BannerAdUnit.size(); ++i) HideBanner_Admob(static_cast<int>(i));
}

void AdsController::ShowInterstitialAd_Admob() {
  countCall(__func__);
  ShowInterstitial(0);
}
void AdsController::ShowInterstitialAd_Loading_Admob() {
  countCall(__func__);
  // Slot 0, with showWhenLoaded off and both showbackGround and pauseTimeScale on. The rewarded
  // loading placements below use the same three settings.
  ShowInterstitial_Loading(0, false, true, true);
}
void AdsController::ShowRewardedAd_Admob(Callback _reward) {
  countCall(__func__);
  // A null _failed is allowed, as the places that run it test it first.
  ShowRewardedAd(0, std::move(_reward), nullptr);
}
void AdsController::ShowRewardedAd_Admob(Callback _reward, Callback _failed) {
  countCall(__func__);
  ShowRewardedAd(0, std::move(_reward), std::move(_failed));
}
void AdsController::ShowRewardedAd_Loading_Admob(Callback _reward) {
  countCall(__func__);
  ShowRewarded_Loading(0, std::move(_reward), nullptr, false, true, true);
}
void AdsController::ShowRewardedAd_Loading_Admob(Callback _reward, Callback _failed) {
  countCall(__func__);
  ShowRewarded_Loading(0, std::move(_reward), std::move(_failed), false, true, true);
}
void AdsController::Test_ShowReward() {
  countCall(__func__);
  // The reward arrives later, perhaps after this object is gone, so the lambda goes through a Ref
  // and does nothing when it gives null.
  ShowRewardedAd(0, [self = fw::Ref<AdsController>(this)] {
    if (AdsController* facade = self.get()) facade->Test_Reward();
  }, nullptr);
}
void AdsController::Test_Reward() { countCall(__func__); }

// --- Banners

void AdsController::ShowBanner_Admob(int index) {
  // A loaded but hidden banner is simply shown again. In other cases the showing flag is set and
  // the manager is asked to load: for an empty slot 0 that makes a view, which stays visible once
  // loaded because _bannerShowing[0] is already true.
  countCall(__func__);
  AdmobManager* manager = _admobManager.get();
  if (manager == nullptr || manager->_BannerAdUnit.empty() || _adsRemoved) return;
  if (ads_slots::flag(manager->_bannerLoaded, index) && !ads_slots::flag(manager->_bannerShowing, index)) {
    manager->Show_BannerAd(index);
    return;
  }
  // The range test is needed here because the manager checks the index only later, inside
  // LoadAndShow_BannerAd.
  if (index >= 0 && static_cast<std::size_t>(index) < manager->_bannerShowing.size()) {
    manager->_bannerShowing[static_cast<std::size_t>(index)] = true;
  }
  // An empty slot gets its view made and loaded; a slot that already has one
  // (loading, on screen or failed), or a bad slot, is only told in the log.
  manager->LoadAndShow_BannerAd(index);
}

void AdsController::HideBanner_Admob(int index) {
  countCall(__func__);
  AdmobManager* manager = _admobManager.get();
  if (manager == nullptr || _adsRemoved) return;
  // Bad indexes stop here quietly, while the manager's own check would write a log line.
  if (index < 0 || static_cast<std::size_t>(index) >= manager->_BannerAdUnit.size()) return;
  manager->Hide_BannerAd(index);
}

void AdsController::DestroyBanner_Admob(int index) {
  countCall(__func__);
  AdmobManager* manager = _admobManager.get();
  if (manager == nullptr || _adsRemoved) return;
  if (index < 0 || static_cast<std::size_t>(index) >= manager->_BannerAdUnit.size()) return;
  // Frees the view as well as hiding it, so showing this slot again means a new load.
  manager->Destroy_BannerAd(index);
}

// --- Full-screen ads

bool AdsController::showReadyInterstitial(int index) {
  // Returns true when an ad was ready and its show was requested. On false nothing has changed,
  // and the caller decides whether to load.
  AdmobManager* manager = _admobManager.get();
  if (manager == nullptr || !ads_slots::ready(manager->_interstitialAd, index)) return false;
  manager->ShowInterstitialAd(index);
  // Returning from a full-screen ad can count as coming back to the foreground. The cleared flag
  // makes ShowAdIfAvailable skip one call, so an app-open ad does not follow straight after; that
  // skipped call sets the flag again.
  manager->canShowAppOpen = false;
  return true;
}

void AdsController::ShowInterstitial(int index) {
  countCall(__func__);
  AdmobManager* manager = _admobManager.get();
  if (manager == nullptr || manager->_InterstitialAdUnit.empty() || _adsRemoved) return;
  // When nothing is ready, a load is requested for next time and the player sees no ad now.
  if (!showReadyInterstitial(index)) manager->RequestAndLoadInterstitialAd(index);
}

void AdsController::ShowInterstitial_Loading(int index, bool showWhenLoaded, bool showbackGround,
                                             bool pauseTimeScale) {
  countCall(__func__);
  AdmobManager* manager = _admobManager.get();
  if (manager == nullptr || manager->_InterstitialAdUnit.empty() || _adsRemoved) return;
  // Readiness is not tested before the countdown starts. The two empty braces are the reward and
  // failure callbacks, which an interstitial does not use.
  StartSequence(Countdown(CountdownAd::Interstitial, index, {}, {}, showWhenLoaded, showbackGround, pauseTimeScale));
}

void AdsController::ShowRewardedAd(int index, Callback _reward, Callback _failed) {
  countCall(__func__);
  // The ads-removed flag does not cover rewarded ads: the player asks for them.
  AdmobManager* manager = _admobManager.get();
  if (manager == nullptr || manager->_RewardedAdUnit.empty()) return;
  // Tries the rewarded ad first, then the rewarded interstitial with the same index, and reports
  // failure when neither is ready.
  if (ads_slots::ready(manager->_rewardedAd, index)) {
    manager->ShowRewardedAd(index, std::move(_reward), std::move(_failed));
    manager->canShowAppOpen = false;
  } else if (ads_slots::ready(manager->_rewardedIntertitialAd, index)) {
    // The fallback plays while the preferred kind is requested again. If rewarded slot 0 is empty
    // and rewarded interstitial slot 0 is ready, the player gets the second and slot 0 of the
    // first starts loading.
    manager->RequestAndLoadRewardedAd(index);
    manager->ShowRewarded_InterstitalAd(index, std::move(_reward), std::move(_failed));
    manager->canShowAppOpen = false;
  } else {
    // The caller is told at once, before the load request, so it need not wait for an answer from
    // the network.
    if (_failed) _failed();
    manager->RequestAndLoadRewarded_InterstitalAd(index);
  }
}

void AdsController::ShowRewarded_Loading(int index, Callback _reward, Callback _failed, bool showWhenLoaded,
                                         bool showbackGround, bool pauseTimeScale) {
  countCall(__func__);
  AdmobManager* manager = _admobManager.get();
  if (manager == nullptr || manager->_RewardedAdUnit.empty()) return;
  // The callbacks are moved into the countdown because they must outlive this call; the sequence
  // goes on after it returns.
  StartSequence(Countdown(CountdownAd::Rewarded, index, std::move(_reward), std::move(_failed), showWhenLoaded,
                          showbackGround, pauseTimeScale));
}

}  // namespace fareway
