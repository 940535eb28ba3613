// The app-open ad: kept loaded, expired 4 hours after it loaded, shown once
// at start-up inside the start-up window and on each return to the
// foreground, with the visible banners hidden while it covers the screen.

#include "game/ads/ad_analytics_event.hpp"
#include "game/ads/admob_manager.hpp"
#include "sdk/ads/app_open_ad.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway {

namespace {
std::string trueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

// Releases the held ad before asking for a new one, so there is nothing to show until the load
// answers. A failed load is logged and not retried here; the next ShowAdIfAvailable that finds no
// usable ad asks again.
void AdmobManager::LoadAppOpenAd() {
  countCall(__func__);
  adLog("Loading app open ad.");
  if (gated()) return;
  if (_appOpenAd) {
    adLog("Destroying app open ad.");
    _appOpenAd->destroy();
    _appOpenAd.reset();
  }
  // The answer can arrive after the manager is gone, so the callback keeps a Ref, whose get() then
  // gives null, instead of a bare this.
  fw::Ref<AdmobManager> self(this);
  fw::ads::AppOpenAd::load(
      *network_, _AppOpenAdId, fw::ads::AdRequest{},
      [self](std::unique_ptr<fw::ads::AppOpenAd> ad, std::optional<fw::ads::AdError> error) {
        AdmobManager* manager = self.get();
        if (manager == nullptr) return;
        if (error) {
          manager->adLog("App open ad failed to load an ad with error : " + error->toString());
          return;
        }
        if (!ad) {
          manager->adLog("Unexpected error: App open ad load event fired with  null ad and null error.");
          return;
        }
        manager->adLog("App open ad loaded with response : " + ad->responseInfo().toString());
        manager->_appOpenAd = std::move(ad);
        manager->adLog("showFirstOpen = " + trueFalse(manager->showFirstOpen));
        // The expiry counts from the answer, not from the request: an ad that arrives at 10:00 can
        // be shown until just before 14:00.
        manager->_expireTime = manager->network_->now() + TIMEOUT;
        manager->RegisterEventHandlers(*manager->_appOpenAd);
        // showFirstOpen is set after the attempt whether or not an ad appeared, so later loads
        // just keep their ad for the next return to the foreground.
        if (!manager->showFirstOpen && manager->CanShowAppopenAtStartup) {
          manager->adLog("showFirstOpen = " + trueFalse(manager->showFirstOpen));
          manager->ShowAdIfAvailable();
          manager->showFirstOpen = true;
        }
      });
}

// Ends in one of three ways: one call swallowed, a held ad shown, or a load started for a later
// call.
void AdmobManager::ShowAdIfAvailable() {
  countCall(__func__);
  if (gated()) return;
  if (!canShowAppOpen) {
    // Swallowed once, after a full-screen ad the facade showed.
    canShowAppOpen = true;
    return;
  }
  // The time test is strict: at exactly _expireTime the ad counts as stale, and LoadAppOpenAd
  // below destroys it and asks for a fresh one.
  if (_appOpenAd && _appOpenAd->canShowAd() && network_->now() < _expireTime) {
    adLog("Showing app open ad.");
    _appOpenAd->show();
    HideBannersForOpenApp();
    return;
  }
  LoadAppOpenAd();
  adLog("App open ad is not ready yet.");
}

void AdmobManager::DestroyAppOpenAd() {
  countCall(__func__);
  if (gated()) return;
  if (_appOpenAd) {
    adLog("Destroying app open ad.");
    _appOpenAd->destroy();
    _appOpenAd.reset();
  }
}

void AdmobManager::OnAppStateChanged(fw::ads::AppState state) {
  if (gated()) return;
  adLog("App State changed to : " + std::string(fw::ads::appStateName(state)));
  if (state == fw::ads::AppState::Foreground) ShowAdIfAvailable();
}

// Handlers hang on the ad object, not on the manager, so this must run again for the new ad after
// each successful load.
void AdmobManager::RegisterEventHandlers(fw::ads::AppOpenAd& ad) {
  // The ad belongs to this manager, so its events never outlive it.
  ad.paid().subscribe([this](const fw::ads::AdValue& value) {
    AdAnalyticsEvent::paid(value, AdAnalyticsEvent::kAppOpenFormat, _AppOpenAdId).send();
  });
  ad.impressionRecorded().subscribe([this] { adLog("App open ad recorded an impression."); });
  ad.clicked().subscribe([this] { adLog("App open ad was clicked."); });
  ad.fullScreenContentOpened().subscribe([this] { adLog("App open ad full screen content opened."); });
  ad.fullScreenContentClosed().subscribe([this] {
    // Brings back the banners that HideBannersForOpenApp put away, then replaces the spent ad. The
    // failure handler does the same, or a failed show would leave the banners hidden.
    ShowBannersForOpenApp();
    LoadAppOpenAd();
    adLog("App open ad full screen content closed.");
  });
  ad.fullScreenContentFailed().subscribe([this](const fw::ads::AdError& error) {
    adLog("App open ad failed to open full screen content with error : " + error.toString());
    ShowBannersForOpenApp();
    LoadAppOpenAd();
  });
}

}  // namespace fareway
