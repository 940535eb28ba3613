/*
 * Keeps a banner's own flags and leaves loading, placing and visibility events to MobileAds, which
 * the view registers with for its lifetime. Once destroyed, or once the network is gone, calls
 * that need the network do nothing.
 */
#include "sdk/ads/banner_view.hpp"

#include "sdk/ads/mobile_ads.hpp"

namespace fw::ads {

std::string_view bannerStateName(BannerState state) {
  switch (state) {
    case BannerState::None:
      return "none";
    case BannerState::Hidden:
      return "hidden";
    case BannerState::Shown:
      return "shown";
  }
  return "none";
}

BannerView::BannerView(MobileAds& ads, std::string unitId, AdSize size, AdPosition position)
    : ads_(&ads), unitId_(std::move(unitId)), size_(size), position_(position) {
  ads.attach(*this);
}

BannerView::~BannerView() {
  // After destroy() the pointer is null, so the view is not detached twice.
  if (ads_ != nullptr) ads_->detach(*this);
}

void BannerView::loadAd(const AdRequest& /*request*/) {
  if (destroyed_ || ads_ == nullptr) return;
  ads_->loadBanner(*this);
}

void BannerView::show() {
  if (destroyed_ || ads_ == nullptr) return;
  visible_ = true;
  ads_->bannerBecameVisible(*this);
}

void BannerView::hide() {
  // Needs no network, so it still works on a view whose ads_ is null.
  if (destroyed_) return;
  visible_ = false;
}

void BannerView::destroy() {
  if (destroyed_) return;
  // Set before detaching, so a repeated destroy() returns at once.
  destroyed_ = true;
  loaded_ = false;
  visible_ = false;
  if (ads_ != nullptr) ads_->detach(*this);
  ads_ = nullptr;
}

BannerState BannerView::state() const {
  if (destroyed_) return BannerState::None;
  // Being wanted on screen is not enough: without an ad the view counts as Hidden.
  return loaded_ && visible_ ? BannerState::Shown : BannerState::Hidden;
}

Rect BannerView::screenRect() const { return ads_ != nullptr ? ads_->bannerRect(*this) : Rect{}; }

std::string BannerView::toString() const {
  return "BannerView(" + unitId_ + ", " + size_.toString() + ", " + std::string(adPositionName(position_)) +
         ")";
}

}  // namespace fw::ads
