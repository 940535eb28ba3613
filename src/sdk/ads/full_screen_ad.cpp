/*
 * Ties an ad object to the MobileAds it came from: the constructor registers it, present() hands
 * it over to be shown, and destroy() or the destructor takes it off the register. ads_ is the link
 * all of these test, and it is null after destroy() or once MobileAds itself is gone.
 */
#include "sdk/ads/full_screen_ad.hpp"

#include "sdk/ads/mobile_ads.hpp"

namespace fw::ads {

namespace {
std::string_view className(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "InterstitialAd";
    case AdFormat::Rewarded:
      return "RewardedAd";
    case AdFormat::RewardedInterstitial:
      return "RewardedInterstitialAd";
    case AdFormat::AppOpen:
      return "AppOpenAd";
    case AdFormat::Banner:
      break;
  }
  return "FullScreenAd";
}
}  // namespace

FullScreenAd::FullScreenAd(MobileAds& ads, AdFormat format, std::string unitId, const Fill& fill)
    : ads_(&ads),
      format_(format),
      unitId_(std::move(unitId)),
      responseInfo_(fill.responseInfo),
      reward_(fill.reward),
      loadedAt_(ads.now()) {
  // Gives the ad its id, by which queued events find it later.
  ads.attach(*this);
}

FullScreenAd::~FullScreenAd() {
  if (ads_ != nullptr) ads_->detach(*this);
}

std::chrono::seconds FullScreenAd::lifetime(AdFormat format) {
  using namespace std::chrono_literals;
  return format == AdFormat::AppOpen ? std::chrono::seconds(4h) : std::chrono::seconds(1h);
}

bool FullScreenAd::canShowAd() const {
  // The limit itself is already too late: an interstitial loaded at 10:00:00 can be shown until
  // just before 11:00:00.
  return !destroyed_ && !shown_ && ads_ != nullptr && ads_->now() < expiresAt();
}

void FullScreenAd::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (ads_ != nullptr) ads_->detach(*this);
  // Keeps the destructor from detaching a second time.
  ads_ = nullptr;
}

std::string FullScreenAd::toString() const {
  return std::string(className(format_)) + "(" + unitId_ + ", " + responseInfo_.responseId + ")";
}

void FullScreenAd::request(MobileAds& ads, AdFormat format, std::string unitId, FillCallback done) {
  ads.requestFullScreen(format, unitId, std::move(done));
}

void FullScreenAd::present(std::function<void(const Reward&)> onUserEarnedReward) {
  if (destroyed_ || ads_ == nullptr) return;
  ads_->present(*this, std::move(onUserEarnedReward));
}

}  // namespace fw::ads
