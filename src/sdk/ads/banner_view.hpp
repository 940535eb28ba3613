#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/signal.hpp"
#include "engine/ui/rect.hpp"
#include "sdk/ads/ad_error.hpp"
#include "sdk/ads/ad_position.hpp"
#include "sdk/ads/ad_request.hpp"
#include "sdk/ads/ad_size.hpp"
#include "sdk/ads/ad_value.hpp"

namespace fw::ads {

class MobileAds;

// How a banner stands, as a player would see it.
enum class BannerState {
  None,    // no view (never made, or destroyed)
  Hidden,  // a view that is not on screen: loading, failed, or hidden
  Shown,   // loaded and on screen
};
std::string_view bannerStateName(BannerState state);  // "none", "hidden", "shown"

// A banner that stays over the game at one position. Owned by the caller;
// destroy() or the destructor takes it off the screen and stops its events.
// A view puts itself on screen as soon as an ad has loaded into it; show()
// and hide() switch it afterwards (a hidden view that loads is shown, and its
// loaded handler may hide it again before anything is drawn). Events arrive on
// the main loop between frames, and a handler may destroy the view.
class BannerView {
 public:
  BannerView(MobileAds& ads, std::string unitId, AdSize size, AdPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;
  ~BannerView();

  // A new load replaces one still under way; a view that holds an ad keeps
  // showing it until the new one arrives.
  void loadAd(const AdRequest& request);
  void show();
  void hide();
  void destroy();

  const std::string& unitId() const { return unitId_; }
  const AdSize& size() const { return size_; }
  AdPosition position() const { return position_; }
  bool isLoaded() const { return loaded_; }
  // Wanted on screen (it is drawn only once loaded).
  bool isVisible() const { return visible_; }
  bool destroyed() const { return destroyed_; }
  BannerState state() const;
  // Where it is drawn on the display now, in pixels.
  Rect screenRect() const;
  const std::optional<ResponseInfo>& responseInfo() const { return responseInfo_; }
  // "BannerView(unit id, Banner 320x50, Top)".
  std::string toString() const;

  Signal<>& loaded() { return loadedEvent_; }
  Signal<const AdError&>& loadFailed() { return loadFailed_; }
  Signal<const AdValue&>& paid() { return paid_; }
  Signal<>& impressionRecorded() { return impressionRecorded_; }
  Signal<>& clicked() { return clicked_; }
  Signal<>& fullScreenContentOpened() { return opened_; }
  Signal<>& fullScreenContentClosed() { return closed_; }

 private:
  friend class MobileAds;

  MobileAds* ads_ = nullptr;  // null once the network is gone
  std::uint64_t id_ = 0;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool visible_ = false;
  bool destroyed_ = false;
  bool impressionCounted_ = false;    // the ad in the view has been seen
  std::uint64_t loadGeneration_ = 0;  // answers to earlier loads are dropped
  std::optional<ResponseInfo> responseInfo_;

  Signal<> loadedEvent_;
  Signal<const AdError&> loadFailed_;
  Signal<const AdValue&> paid_;
  Signal<> impressionRecorded_;
  Signal<> clicked_;
  Signal<> opened_;
  Signal<> closed_;
};

// The state of the view a caller holds for a slot; None for an empty slot.
inline BannerState bannerState(const BannerView* view) {
  return view != nullptr ? view->state() : BannerState::None;
}

}  // namespace fw::ads
