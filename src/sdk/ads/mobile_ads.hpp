#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/runtime_module.hpp"
#include "engine/core/signal.hpp"
#include "sdk/ads/ad_error.hpp"
#include "sdk/ads/ad_format.hpp"
#include "sdk/ads/ad_request.hpp"
#include "sdk/ads/ad_size.hpp"
#include "sdk/ads/app_state.hpp"
#include "sdk/ads/consent_information.hpp"
#include "sdk/ads/display.hpp"
#include "sdk/ads/full_screen_ad.hpp"
#include "sdk/ads/initialization_status.hpp"
#include "sdk/ads/outcomes.hpp"
#include "sdk/ads/screen_views.hpp"
#include "sdk/common/delivery_queue.hpp"
#include "sdk/common/wall_clock.hpp"

namespace fw {
class Runtime;
}

namespace fw::ads {

class BannerView;

// The mobile ad network, simulated, as its callers see a real one: loads that
// take a while and may fill, find no ad or fail; banners and full-screen ads
// over the game; ads that can be shown once; paid events; a consent
// component; foreground and background notifications. Every completion and
// event arrives on the main loop between frames, never inside the call that
// caused it (there is no other thread, so no switch for main-thread delivery
// is needed). How the network answers is scripted through outcomes().
//
// One per runtime, added as a module; scripts reach it with
// runtime().module<fw::ads::MobileAds>(). The ad objects it hands out are
// owned by their callers; one that outlives the network stays inert.
class MobileAds final : public RuntimeModule {
 public:
  struct Settings {
    std::filesystem::path dataFolder;  // the consent answer is kept here, in consent.json
    // Windowed runs ask for consent with a dialog the player answers;
    // headless runs take the scripted answer.
    bool consentDialog = false;
  };
  using InitCallback = std::function<void(std::optional<InitializationStatus> status)>;

  MobileAds(Runtime& runtime, Settings settings);
  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;
  ~MobileAds() override;

  // --- The SDK
  // Starts the network; `done` gets the status, or nothing when it failed (a
  // later call tries again). Calls while it starts share its answer; calls
  // after it started get the status on the next frame.
  void initialize(InitCallback done);
  bool isInitialized() const { return init_ == Init::Done; }
  void setRequestConfiguration(RequestConfiguration configuration) {
    requestConfiguration_ = std::move(configuration);
  }
  const RequestConfiguration& requestConfiguration() const { return requestConfiguration_; }
  // Raised when the application comes to the foreground or leaves it (from
  // the window's focus), on the main loop between frames.
  Signal<AppState>& appStateChanged() { return appStateChanged_; }
  ConsentInformation& consentInformation() { return *consent_; }
  // Reads the stored consent answer again and asks from now on with a dialog
  // or not, as the network does when it starts: for a replay that starts the
  // game over in a runtime made for something else. Only before anything has
  // asked about consent.
  void reopenConsent(bool consentDialog);
  // Whether ad requests are answered now: only once the network is
  // initialised and the user's consent is known (answered in this run or an
  // earlier one). Requests made before wait, and go out then in the order
  // they were made. Ads served after a "do not consent" are not
  // personalised, and their paid events say so.
  bool servesRequests() const { return init_ == Init::Done && consent_->canRequestAds(); }

  // --- The window
  void setDisplay(const Display& display) { display_ = display; }
  const Display& display() const { return display_; }
  // An anchored adaptive banner for the display's current orientation.
  AdSize currentOrientationAnchoredAdaptiveSize(int widthDp = AdSize::kFullWidth) const {
    return AdSize::anchoredAdaptive(display_, display_.orientation(), widthDp);
  }
  // What to draw, bottom to top: loaded, visible banners in the order their
  // views were made; the full-screen ad on show; the consent dialog.
  std::vector<BannerOnScreen> bannersOnScreen() const;
  std::optional<FullScreenAdOnScreen> fullScreenAdOnScreen() const;
  std::optional<ConsentDialogOnScreen> consentDialogOnScreen() const { return consent_->dialog(display_); }
  // A full-screen ad or the consent dialog covers the game: presses go to it.
  bool coversScreen() const { return onScreen_.has_value() || consent_->formShowing(); }
  // A pointer press in window pixels, given before the game sees it. True when
  // the ads took it: the consent dialog and a full-screen ad take every press
  // (the close control closes the ad, the rest is a click); a banner takes a
  // press on itself (a click).
  bool press(const Vec2& pixel);
  // A key press in window, given before the game sees it (names as the
  // input has them). The consent dialog takes every key while it is up (see
  // ConsentInformation::key); Escape, the device's back key, closes the
  // full-screen ad on show as its close control does (which shows from the
  // start). True when the ads took it.
  bool key(std::string_view name);

  // --- The device's date and time, which ad expiry reads; tests inject one.
  void setClock(sdk::WallClock clock) { clock_ = std::move(clock); }
  sdk::WallTime now() const { return clock_(); }

  // --- Scripting and observation, for tests and scenarios
  Outcomes& outcomes() { return outcomes_; }
  const Outcomes& outcomes() const { return outcomes_; }
  std::optional<AdFormat> showingFormat() const;
  // The user closes the full-screen ad on show. False when none is.
  bool closeFullScreenAd();
  // The user watches it to the end: the reward (rewarded formats) is granted,
  // then the ad is closed. False when none is on show.
  bool watchFullScreenAd();
  // Loads asked for so far, and initialisations.
  int requestCount(AdFormat format) const { return requests_[static_cast<std::size_t>(format)]; }
  int initializeCount() const { return initializeCalls_; }
  // Deliveries still to come.
  std::size_t pendingDeliveries() const { return queue_.pending(); }

 private:
  friend class BannerView;
  friend class FullScreenAd;
  friend class ConsentInformation;

  enum class Init { NotStarted, Starting, Done };
  struct OnScreen {
    std::uint64_t adId = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    double shownAt = 0.0;  // real seconds since start
    double watchSeconds = 0.0;
    std::function<void(const Reward&)> onReward;
    Reward reward;
    bool rewardGranted = false;
    sdk::DeliveryQueue::Ticket rewardTicket = 0;
  };
  using FillCallback = std::function<void(std::optional<FullScreenAd::Fill>, std::optional<AdError>)>;

  // For the ad objects.
  void attach(FullScreenAd& ad);
  void detach(FullScreenAd& ad);
  void attach(BannerView& view);
  void detach(BannerView& view);
  void requestFullScreen(AdFormat format, const std::string& unitId, FillCallback done);
  void present(FullScreenAd& ad, std::function<void(const Reward&)> onReward);
  void loadBanner(BannerView& view);
  void bannerBecameVisible(BannerView& view);
  Rect bannerRect(const BannerView& view) const;
  sdk::DeliveryQueue& queue() { return queue_; }
  Runtime& runtime() { return runtime_; }

  // Answers the requests held back while servesRequests() was false.
  void releaseHeldRequests();
  void serveFullScreen(AdFormat format, const std::string& unitId, FillCallback done);
  void serveBanner(BannerView& view);
  // What an impression earns now (a scripted next amount is used up),
  // marked by the consent answer.
  AdValue paidValue(AdFormat format);

  FullScreenAd* findAd(std::uint64_t id) const;
  BannerView* findBanner(std::uint64_t id) const;
  ResponseInfo nextResponse(const AdScript& script);
  void finishInit(bool failed, double latencySeconds);
  void countImpression(BannerView& view);
  void grantReward(std::uint64_t adId);
  void takeOffScreen();
  Rect closeControlRect() const;
  template <class Fn>
  void deliverToAd(std::uint64_t adId, double latency, Fn&& fn);

  Runtime& runtime_;
  std::filesystem::path consentFile_;
  sdk::DeliveryQueue queue_;
  Outcomes outcomes_;
  Display display_;
  sdk::WallClock clock_ = sdk::systemNow;
  RequestConfiguration requestConfiguration_;
  std::unique_ptr<ConsentInformation> consent_;

  Init init_ = Init::NotStarted;
  std::vector<InitCallback> initWaiting_;
  std::optional<InitializationStatus> initStatus_;
  int initializeCalls_ = 0;

  std::uint64_t lastObjectId_ = 0;
  std::uint64_t lastResponseId_ = 0;
  std::vector<FullScreenAd*> ads_;
  std::vector<BannerView*> banners_;  // in the order they were made
  std::optional<OnScreen> onScreen_;
  std::array<int, kAdFormats.size()> requests_{};
  std::vector<std::function<void()>> heldRequests_;

  Signal<AppState> appStateChanged_;
  std::uint64_t focusSubscription_ = 0;
};

}  // namespace fw::ads
