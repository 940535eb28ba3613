#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/signal.hpp"
#include "sdk/ads/ad_error.hpp"
#include "sdk/ads/ad_format.hpp"
#include "sdk/ads/ad_value.hpp"
#include "sdk/common/wall_clock.hpp"

namespace fw::ads {

class MobileAds;

// What every ad that covers the screen has in common. The caller owns the ad
// (the load completion hands it over); destroy() or the destructor takes it
// off the screen and stops its events. An ad can be shown once, before it
// expires. Its events arrive on the main loop between frames, and a handler
// may destroy the ad it is called for.
class FullScreenAd {
 public:
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;
  virtual ~FullScreenAd();

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  const ResponseInfo& responseInfo() const { return responseInfo_; }
  sdk::WallTime loadedAt() const { return loadedAt_; }
  // Past this the ad can no longer be shown.
  sdk::WallTime expiresAt() const { return loadedAt_ + lifetime(format_); }
  // Not destroyed, never shown (nor tried to), and not expired by the network's clock.
  bool canShowAd() const;
  bool destroyed() const { return destroyed_; }
  void destroy();
  // "InterstitialAd(unit id, response id)".
  std::string toString() const;

  Signal<const AdValue&>& paid() { return paid_; }
  Signal<>& impressionRecorded() { return impressionRecorded_; }
  Signal<>& clicked() { return clicked_; }
  Signal<>& fullScreenContentOpened() { return opened_; }
  Signal<>& fullScreenContentClosed() { return closed_; }
  Signal<const AdError&>& fullScreenContentFailed() { return failed_; }

  // How long a loaded ad of that format stays usable: 4 hours for app-open
  // ads, 1 hour for the others.
  static std::chrono::seconds lifetime(AdFormat format);

 protected:
  // What the network answered to a load that filled.
  struct Fill {
    ResponseInfo responseInfo;
    Reward reward;  // rewarded formats
  };
  using FillCallback = std::function<void(std::optional<Fill> fill, std::optional<AdError> error)>;

  FullScreenAd(MobileAds& ads, AdFormat format, std::string unitId, const Fill& fill);
  // Asks the network for an ad; `done` runs on the main loop between frames.
  static void request(MobileAds& ads, AdFormat format, std::string unitId, FillCallback done);
  const Reward& reward() const { return reward_; }
  // Puts the ad on screen, or reports why it cannot be: fullScreenContentFailed.
  void present(std::function<void(const Reward&)> onUserEarnedReward);

 private:
  friend class MobileAds;

  MobileAds* ads_ = nullptr;  // null once the network is gone
  std::uint64_t id_ = 0;
  AdFormat format_;
  std::string unitId_;
  ResponseInfo responseInfo_;
  Reward reward_;
  sdk::WallTime loadedAt_;
  bool shown_ = false;
  bool destroyed_ = false;

  Signal<const AdValue&> paid_;
  Signal<> impressionRecorded_;
  Signal<> clicked_;
  Signal<> opened_;
  Signal<> closed_;
  Signal<const AdError&> failed_;
};

}  // namespace fw::ads
