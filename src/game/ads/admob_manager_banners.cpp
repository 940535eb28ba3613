// Banner slots: one view per configured banner unit, made and loaded on the
// slot's first show request, then shown, hidden and destroyed on request.

#include "game/ads/ad_analytics_event.hpp"
#include "game/ads/admob_manager.hpp"
#include "sdk/ads/banner_view.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway {

namespace {
std::string slotText(int index) { return "_bannerViews " + std::to_string(index); }
}  // namespace

// Does not touch _bannerShowing. Callers set that flag first, because the loaded handler hides a
// view whose flag is still false.
void AdmobManager::LoadAndShow_BannerAd(int index) {
  countCall(__func__);
  adLog("_Banner LoadAndShow called ");
  if (gated()) return;
  if (_BannerAdUnit.empty()) {
    adLog("_BannerAdUnit " + std::to_string(index) + " is Null");
    return;
  }
  // The slot that passes this check also indexes _BannerAdUnit and _BannerAdId, so those lists
  // must be at least as long as _bannerViews.
  if (index < 0 || index >= static_cast<int>(_bannerViews.size())) {
    adLog("Index for _bannerViews " + std::to_string(index) + " is Out of Bound");
    return;
  }
  const auto slot = static_cast<std::size_t>(index);
  if (_bannerViews[slot]) {
    // A slot never holds two views: this one is loading, on screen, or failed.
    adLog("returning Because _bannerViews[index] " + _bannerViews[slot]->toString());
    return;
  }
  _bannerAd& unit = _BannerAdUnit[slot];
  _bannerViews[slot] =
      std::make_unique<fw::ads::BannerView>(*network_, _BannerAdId[slot], unit._AdSize(*network_), unit._AdPosition);
  // Handlers go on before loadAd, so no load result can slip past them.
  subscribeBanner(*_bannerViews[slot], index);
  // The view puts itself on screen once it has loaded.
  _bannerViews[slot]->loadAd(fw::ads::AdRequest{});
}

void AdmobManager::subscribeBanner(fw::ads::BannerView& view, int index) {
  // The view belongs to this manager, so its events never outlive it.
  const auto slot = static_cast<std::size_t>(index);
  view.loaded().subscribe([this, index, slot] {
    _bannerLoaded[slot] = true;
    // The view has just put itself on screen. If Hide_BannerAd ran while it was loading, the flag
    // is false and the view is hidden again here.
    if (!_bannerShowing[slot]) Hide_BannerAd(index);
  });
  view.loadFailed().subscribe([this, index, slot](const fw::ads::AdError& error) {
    // The failed view stays in its slot, and LoadAndShow_BannerAd turns back at an occupied slot.
    // Destroy_BannerAd has to empty it before a new view can be made.
    _bannerLoaded[slot] = false;
    adLog(slotText(index) + " Banner ad failed to load with error: " + error.message);
  });
  view.paid().subscribe([this, index, slot](const fw::ads::AdValue& value) {
    adLog(paidText(slotText(index) + " Banner view paid {0} {1}.", value));
    AdAnalyticsEvent::paid(value, AdAnalyticsEvent::kBannerFormat, _BannerAdId[slot]).send();
  });
  view.impressionRecorded().subscribe([this, index] { adLog(slotText(index) + " Banner view recorded an impression."); });
  view.clicked().subscribe([this, index] { adLog(slotText(index) + " Banner ad recorded a click."); });
  view.fullScreenContentOpened().subscribe(
      [this, index] { adLog(slotText(index) + " Banner view full screen content opened."); });
  view.fullScreenContentClosed().subscribe(
      [this, index] { adLog(slotText(index) + " Banner view full screen content closed."); });
}

// Returns true when the caller must stop. Once it returns false, the index is valid for
// _bannerViews and the flag lists that run parallel to it.
bool AdmobManager::bannerChecksFail(int index) {
  if (gated()) return true;
  if (_BannerAdUnit.empty()) {
    adLog("_BannerAdUnit " + std::to_string(index) + " is Null");
    return true;
  }
  if (index < 0 || index >= static_cast<int>(_bannerViews.size())) {
    adLog(slotText(index) + " is Out of bound");
    return true;
  }
  return false;
}

// A loaded view is shown at once and reported to analytics. Otherwise the wish is stored in
// _bannerShowing and the load path takes over; that path sends no show event.
void AdmobManager::Show_BannerAd(int index) {
  countCall(__func__);
  adLog("_Banner Show");
  if (bannerChecksFail(index)) return;
  const auto slot = static_cast<std::size_t>(index);
  if (_bannerViews[slot] && _bannerLoaded[slot]) {
    _bannerViews[slot]->show();
    _bannerShowing[slot] = true;
    AdAnalyticsEvent::bannerShow(_BannerAdId[slot]).send();
  } else {
    // Must come before the load call, since the loaded handler reads this flag to decide whether
    // the view may stay on screen.
    _bannerShowing[slot] = true;
    LoadAndShow_BannerAd(index);
  }
}

void AdmobManager::Hide_BannerAd(int index) {
  countCall(__func__);
  adLog("_Banner Hide");
  if (bannerChecksFail(index)) return;
  const auto slot = static_cast<std::size_t>(index);
  if (_bannerViews[slot]) _bannerViews[slot]->hide();
  // Cleared even when the slot is empty or still loading, so that a view finishing later does not
  // stay up.
  _bannerShowing[slot] = false;
}

void AdmobManager::Destroy_BannerAd(int index) {
  countCall(__func__);
  adLog("_Banner Destroy");
  if (bannerChecksFail(index)) return;
  const auto slot = static_cast<std::size_t>(index);
  if (_bannerViews[slot]) {
    _bannerViews[slot]->destroy();
    _bannerViews[slot].reset();
  }
  // With the view gone and both flags down, the next Show_BannerAd takes the load path and builds
  // a new view.
  _bannerLoaded[slot] = false;
  _bannerShowing[slot] = false;
}

void AdmobManager::HideBannersForOpenApp() {
  countCall(__func__);
  for (std::size_t i = 0; i < _bannerShowing.size(); ++i) {
    if (!_bannerShowing[i]) continue;
    // Remember the slot before hiding it, because Hide_BannerAd clears _bannerShowing. With
    // showing flags {true, false, true}, slots 0 and 2 are marked and slot 1 is left alone.
    _bannerShowingForAppOpen[i] = true;
    Hide_BannerAd(static_cast<int>(i));
  }
}

void AdmobManager::ShowBannersForOpenApp() {
  countCall(__func__);
  for (std::size_t i = 0; i < _bannerShowingForAppOpen.size(); ++i) {
    if (!_bannerShowingForAppOpen[i]) continue;
    // The mark is dropped before the show, so a second call restores nothing twice. A slot still
    // loading gets its showing flag back through Show_BannerAd and appears when its load finishes.
    _bannerShowingForAppOpen[i] = false;
    Show_BannerAd(static_cast<int>(i));
  }
}

}  // namespace fareway
