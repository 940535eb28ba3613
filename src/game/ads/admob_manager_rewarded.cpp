// Rewarded and rewarded-interstitial slots: loaded once after
// initialisation, shown with a reward callback, reloaded after every close
// or failure to show.

#include <cstdio>

#include "game/ads/ad_analytics_event.hpp"
#include "game/ads/admob_manager.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/ads/rewarded_ad.hpp"
#include "sdk/ads/rewarded_interstitial_ad.hpp"

namespace fareway {

namespace {

// A reward amount as the log writes it: "10", "2.5".
std::string amountText(double amount) {
  // The %.15g format drops trailing zeros and hides binary rounding, so 0.1 prints as "0.1" and
  // not 0.10000000000000001. The longest results, such as -1.23456789012345e-308, take 22
  // characters, which fits in 32 with the terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", amount);
  return text;
}

// Callbacks are optional. Callers may pass nullptr, and calling an empty std::function would
// throw.
void invoke(const AdmobManager::Callback& callback) {
  if (callback) callback();
}

}  // namespace

// --- Rewarded

void AdmobManager::RequestAndLoadRewardedAd(int index) {
  // Empties the slot, then loads into it. The slot stays empty until the callback stores the
  // answer, so a show request in between reports failure to its caller.
  countCall(__func__);
  if (gated()) return;
  if (_RewardedAdUnit.empty()) {
    adLog("_RewardedAdUnit is Null");
    return;
  }
  // Checked against RewardedAdId but also used on _rewardedAd, so both lists need the same length.
  if (index < 0 || index >= static_cast<int>(RewardedAdId.size())) {
    adLog("Rewarded Ad " + std::to_string(index) + " is Out of bound");
    return;
  }
  const auto slot = static_cast<std::size_t>(index);
  if (_rewardedAd[slot]) {
    _rewardedAd[slot]->destroy();
    _rewardedAd[slot].reset();
  }
  fw::Ref<AdmobManager> self(this);
  fw::ads::RewardedAd::load(
      *network_, RewardedAdId[slot], fw::ads::AdRequest{},
      [self, index, slot](std::unique_ptr<fw::ads::RewardedAd> ad, std::optional<fw::ads::AdError> error) {
        // Null once the manager is gone; the arriving ad is then dropped with the callback's
        // unique_ptr.
        AdmobManager* manager = self.get();
        if (manager == nullptr) return;
        if (error) {
          manager->adLog("Rewarded ad failed to load an ad with error : " + error->toString());
          return;
        }
        if (!ad) {
          manager->adLog("Unexpected error: Rewarded load event fired with null ad and null error.");
          return;
        }
        manager->_rewardedAd[slot] = std::move(ad);
        // Subscribes through the slot's reference, because the local pointer is empty after the
        // move.
        manager->subscribeRewarded(*manager->_rewardedAd[slot], index);
      });
}

// Hooks one freshly loaded ad. The handlers can use a bare this because the ad sits in a slot of
// this manager, and they keep the index so that a close or a failed show refills the right slot.
void AdmobManager::subscribeRewarded(fw::ads::RewardedAd& ad, int index) {
  const auto slot = static_cast<std::size_t>(index);
  ad.paid().subscribe([this, slot](const fw::ads::AdValue& value) {
    adLog(paidText("Rewarded ad paid {0} {1}.", value));
    AdAnalyticsEvent::paid(value, AdAnalyticsEvent::kRewardedFormat, RewardedAdId[slot]).send();
  });
  ad.fullScreenContentOpened().subscribe([this] { adLog("Rewarded ad full screen content opened."); });
  ad.fullScreenContentClosed().subscribe([this, index] {
    RequestAndLoadRewardedAd(index);
    adLog("Rewarded ad full screen content closed.");
  });
  ad.fullScreenContentFailed().subscribe([this, index](const fw::ads::AdError& error) {
    RequestAndLoadRewardedAd(index);
    adLog("Rewarded ad failed to open full screen content with error : " + error.toString());
  });
}

// _reward runs when the ad grants its reward, not when it opens or closes. _failed runs when the
// index is out of range or no ad is ready at the time of the call. A failure after show() goes to
// the handler in subscribeRewarded, which loads a new ad.
void AdmobManager::ShowRewardedAd(int index, Callback _reward, Callback _failed) {
  countCall(__func__);
  if (gated()) return;
  if (_RewardedAdUnit.empty()) {
    adLog("_RewardedAdUnit is Null");
    return;
  }
  if (index < 0 || index >= static_cast<int>(_rewardedAd.size())) {
    invoke(_failed);
    return;
  }
  fw::ads::RewardedAd* ad = _rewardedAd[static_cast<std::size_t>(index)].get();
  if (ad != nullptr && ad->canShowAd()) {
    // The lambda carries its own copy of _reward, since the parameter is gone long before the user
    // earns anything.
    ad->show([_reward](const fw::ads::Reward&) { invoke(_reward); });
    return;
  }
  // The caller hears of the failure first, then the slot is refilled for the next try. The new ad
  // is not shown when it arrives.
  invoke(_failed);
  RequestAndLoadRewardedAd(index);
}

// Drops the ad without loading another, so the slot stays empty until a new request or a show
// attempt.
void AdmobManager::DestroyRewardedlAd(int index) {
  countCall(__func__);
  if (gated()) return;
  if (_RewardedAdUnit.empty()) {
    adLog("_RewardedAdUnit is Null");
    return;
  }
  if (index < 0 || index >= static_cast<int>(_rewardedAd.size())) return;
  auto& ad = _rewardedAd[static_cast<std::size_t>(index)];
  if (ad) {
    ad->destroy();
    ad.reset();
  }
}

// --- Rewarded interstitial

void AdmobManager::RequestAndLoadRewarded_InterstitalAd(int index) {
  // Follows the same steps as RequestAndLoadRewardedAd, on its own unit list and slots: release
  // the old ad, load, store, subscribe.
  countCall(__func__);
  if (gated()) return;
  if (_RewardedInterstitalAdUnit.empty()) {
    adLog("_RewardedInterstitalAdUnit is Null");
    return;
  }
  if (index < 0 || index >= static_cast<int>(RewardedInterstitialAdId.size())) return;
  const auto slot = static_cast<std::size_t>(index);
  if (_rewardedIntertitialAd[slot]) {
    _rewardedIntertitialAd[slot]->destroy();
    _rewardedIntertitialAd[slot].reset();
  }
  fw::Ref<AdmobManager> self(this);
  fw::ads::RewardedInterstitialAd::load(
      *network_, RewardedInterstitialAdId[slot], fw::ads::AdRequest{},
      [self, index, slot](std::unique_ptr<fw::ads::RewardedInterstitialAd> ad,
                          std::optional<fw::ads::AdError> error) {
        // The Ref is resolved once here; after this check the manager stays valid for the rest of
        // the callback.
        AdmobManager* manager = self.get();
        if (manager == nullptr) return;
        if (error) {
          manager->adLog("RewardedInterstital ad failed to load with error: " + error->message);
          return;
        }
        if (!ad) {
          manager->adLog("RewardedInterstital ad failed to load.");
          return;
        }
        manager->_rewardedIntertitialAd[slot] = std::move(ad);
        manager->subscribeRewardedInterstitial(*manager->_rewardedIntertitialAd[slot], index);
      });
}

// Ties the ad to its slot: a close or a failed show requests a new ad for the same index, and
// revenue is reported under that slot's unit id.
void AdmobManager::subscribeRewardedInterstitial(fw::ads::RewardedInterstitialAd& ad, int index) {
  const auto slot = static_cast<std::size_t>(index);
  ad.paid().subscribe([this, slot](const fw::ads::AdValue& value) {
    adLog(paidText("Rewarded interstitial ad paid {0} {1}.", value));
    AdAnalyticsEvent::paid(value, AdAnalyticsEvent::kRewardedInterstitialFormat, RewardedInterstitialAdId[slot])
        .send();
  });
  ad.fullScreenContentClosed().subscribe([this, index] {
    RequestAndLoadRewarded_InterstitalAd(index);
    adLog("Rewarded interstitial ad full screen content closed.");
  });
  ad.fullScreenContentFailed().subscribe([this, index](const fw::ads::AdError& error) {
    RequestAndLoadRewarded_InterstitalAd(index);
    adLog("Rewarded interstitial ad failed to open full screen content with error : " + error.toString());
  });
}

// Shared by both ShowRewarded_InterstitalAd overloads. It dereferences the slot without a check,
// so the caller must already have tested the index, the pointer and canShowAd().
void AdmobManager::showRewardedInterstitial(int index, Callback _reward, bool logReward) {
  fw::ads::RewardedInterstitialAd& ad = *_rewardedIntertitialAd[static_cast<std::size_t>(index)];
  // The reward may come after the manager is gone (the user still earned it).
  fw::Ref<AdmobManager> self(this);
  // Copied out now so that the reward event can still be sent when the manager and its id list no
  // longer exist.
  const std::string unitId = RewardedInterstitialAdId[static_cast<std::size_t>(index)];
  ad.show([self, _reward, unitId, logReward](const fw::ads::Reward& reward) {
    // The player's reward comes first; the analytics event follows and neither needs the manager.
    // The log line does, hence the null test below.
    invoke(_reward);
    AdAnalyticsEvent::rewardedInterstitialReward(unitId).send();
    AdmobManager* manager = self.get();
    if (logReward && manager != nullptr) {
      manager->adLog("RewardedInterstital ad granted a reward: " + amountText(reward.amount));
    }
  });
}

// Without a failure callback, a caller is not told that no ad was shown. This overload asks
// showRewardedInterstitial to log the granted amount; the other one does not.
void AdmobManager::ShowRewarded_InterstitalAd(int index, Callback _reward) {
  countCall(__func__);
  if (gated()) return;
  if (_RewardedInterstitalAdUnit.empty()) {
    adLog("_RewardedInterstitalAdUnit is Null");
    return;
  }
  if (index < 0 || index >= static_cast<int>(_rewardedIntertitialAd.size())) {
    adLog("RewardedInterstitial ad is not ready yet.");
    return;
  }
  fw::ads::RewardedInterstitialAd* ad = _rewardedIntertitialAd[static_cast<std::size_t>(index)].get();
  if (ad != nullptr && ad->canShowAd()) {
    showRewardedInterstitial(index, std::move(_reward), true);
    return;
  }
  // Reached when the slot is empty or its ad cannot be shown. The load serves a later call, and
  // _reward is dropped.
  RequestAndLoadRewarded_InterstitalAd(index);
}

// Same path as the overload above, but _failed tells the caller when the index is out of range or
// no ad is ready. When the manager is gated or has no units, it returns without running either
// callback.
void AdmobManager::ShowRewarded_InterstitalAd(int index, Callback _reward, Callback _failed) {
  countCall(__func__);
  if (gated()) return;
  if (_RewardedInterstitalAdUnit.empty()) {
    adLog("_RewardedInterstitalAdUnit is Null");
    return;
  }
  if (index < 0 || index >= static_cast<int>(_rewardedIntertitialAd.size())) {
    invoke(_failed);
    RequestAndLoadRewarded_InterstitalAd(index);
    adLog("Rewarded_Interstitalad is not ready yet, failed.");
    return;
  }
  fw::ads::RewardedInterstitialAd* ad = _rewardedIntertitialAd[static_cast<std::size_t>(index)].get();
  if (ad != nullptr && ad->canShowAd()) {
    showRewardedInterstitial(index, std::move(_reward), false);
    return;
  }
  // _failed runs before the reload, so the caller can react without waiting for the network.
  invoke(_failed);
  RequestAndLoadRewarded_InterstitalAd(index);
}

// Releases the slot's ad and requests no new one. Empty slots and indexes outside the list are
// left alone, so repeated calls do no harm.
void AdmobManager::DestroyRewarded_InterstitalAd(int index) {
  countCall(__func__);
  if (gated()) return;
  if (_RewardedInterstitalAdUnit.empty()) {
    adLog("_RewardedInterstitalAdUnit is Null");
    return;
  }
  if (index < 0 || index >= static_cast<int>(_rewardedIntertitialAd.size())) return;
  auto& ad = _rewardedIntertitialAd[static_cast<std::size_t>(index)];
  if (ad) {
    ad->destroy();
    ad.reset();
  }
}

}  // namespace fareway
