// Interstitial slots: loaded once after initialisation, shown on request and
// reloaded as soon as the shown ad is closed or fails to show.

#include "game/ads/ad_analytics_event.hpp"
#include "game/ads/admob_manager.hpp"
#include "sdk/ads/interstitial_ad.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway {

// Fills one slot: the old ad is released first, then the callback stores the new one and hooks its
// events. Each close or failed show calls back in here with the same index, which keeps the slot
// supplied.
void AdmobManager::RequestAndLoadInterstitialAd(int index) {
  countCall(__func__);
  if (gated() || _InterstitialAdUnit.empty()) return;
  // The check uses InterstitialAdId, yet the same slot indexes _interstitialAd, so the two lists
  // must have matching lengths.
  if (index < 0 || index >= static_cast<int>(InterstitialAdId.size())) {
    adLog("_interstitialAd " + std::to_string(index) + " is Out of bound");
    return;
  }
  const auto slot = static_cast<std::size_t>(index);
  if (_interstitialAd[slot]) {
    _interstitialAd[slot]->destroy();
    _interstitialAd[slot].reset();
  }
  // The answer comes between frames; the manager may be gone by then.
  fw::Ref<AdmobManager> self(this);
  fw::ads::InterstitialAd::load(
      *network_, InterstitialAdId[slot], fw::ads::AdRequest{},
      [self, index, slot](std::unique_ptr<fw::ads::InterstitialAd> ad, std::optional<fw::ads::AdError> error) {
        AdmobManager* manager = self.get();
        if (manager == nullptr) return;
        const std::string number = std::to_string(index);
        // A failed load leaves the slot as it is and starts no retry. The next show request that
        // finds no ready ad asks again.
        if (error) {
          manager->adLog("Interstitial ad " + number + " failed to load an ad with error : " + error->toString());
          return;
        }
        if (!ad) {
          manager->adLog("Unexpected error: Interstitial ad  " + number +
                         " load event fired with null ad and null error.");
          return;
        }
        // A load that finishes after another one for the slot replaces its ad.
        manager->_interstitialAd[slot] = std::move(ad);
        fw::ads::InterstitialAd& loaded = *manager->_interstitialAd[slot];
        // These handlers hold the bare manager pointer, unlike the load callback, because the ad
        // they hang on is owned by the manager's slot.
        loaded.paid().subscribe([manager, number, slot](const fw::ads::AdValue& value) {
          AdAnalyticsEvent::paid(value, AdAnalyticsEvent::kInterstitialFormat, manager->InterstitialAdId[slot]).send();
          manager->adLog(paidText("Interstitial ad  " + number + " paid {0} {1}.", value));
        });
        // An ad is good for one showing, so closing it starts the load for the next. Index and
        // number are captured by value because the handler runs long after this callback has
        // returned.
        loaded.fullScreenContentClosed().subscribe([manager, index, number] {
          manager->RequestAndLoadInterstitialAd(index);
          manager->adLog("Interstitial ad " + number + " full screen content closed. ");
        });
        loaded.fullScreenContentFailed().subscribe([manager, index, number](const fw::ads::AdError& failure) {
          manager->RequestAndLoadInterstitialAd(index);
          manager->adLog("Interstitial ad " + number + " failed to open full screen content with error : " +
                         failure.toString());
        });
      });
}

// Shows what the slot holds, or starts a load and returns. The ad from that load is kept for a
// later request and does not pop up by itself.
void AdmobManager::ShowInterstitialAd(int index) {
  countCall(__func__);
  if (gated()) return;
  if (_InterstitialAdUnit.empty()) {
    adLog("_InterstitialAdUnit is Null");
    return;
  }
  if (index < 0 || index >= static_cast<int>(InterstitialAdId.size())) {
    adLog("Interstitial Ad " + std::to_string(index) + " is Out of bound");
    return;
  }
  fw::ads::InterstitialAd* ad = _interstitialAd[static_cast<std::size_t>(index)].get();
  // A filled slot is not enough: the ad must also report that it can be shown, otherwise the slot
  // is emptied and loaded again below.
  if (ad != nullptr && ad->canShowAd()) {
    ad->show();
    return;
  }
  RequestAndLoadInterstitialAd(index);
  adLog("Interstitial ad " + std::to_string(index) + " is not ready yet.");
}

// Empties the slot without asking for a replacement; a later request or show call has to start the
// next load. An index outside the list or an empty slot is ignored.
void AdmobManager::DestroyInterstitialAd(int index) {
  countCall(__func__);
  if (gated()) return;
  if (_InterstitialAdUnit.empty()) {
    adLog("_InterstitialAdUnit is Null");
    return;
  }
  if (index < 0 || index >= static_cast<int>(_interstitialAd.size())) return;
  auto& ad = _interstitialAd[static_cast<std::size_t>(index)];
  if (ad) {
    ad->destroy();
    ad.reset();
  }
}

}  // namespace fareway
