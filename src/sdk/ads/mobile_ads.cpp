/*
 * Plays the ad network from scripted outcomes: requests, shows and banner loads read their script
 * and put the result on queue_, which calls back later. Requests made before servesRequests()
 * holds wait in heldRequests_ until releaseHeldRequests() runs them. Ads and banners are owned by
 * their callers and registered here as plain pointers, so queued work carries an id and looks the
 * object up when it runs; a destroyed one is not found and its event is dropped. onScreen_
 * describes the one full-screen ad on show and is shared by present(), the reward, closing and
 * input.
 */
#include "sdk/ads/mobile_ads.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/runtime.hpp"
#include "sdk/ads/banner_view.hpp"

namespace fw::ads {

namespace {

constexpr std::string_view kAdapterName = "fareway.ads.SimulatedNetwork";
constexpr float kCloseControlDp = 48.0f;  // side of the close control's square: a finger's width
constexpr float kCloseMarginDp = 8.0f;    // gap between the close control and the window's edges

// An empty text counts as blank, since all_of holds for no characters. The range from tab to
// carriage return also covers newline, vertical tab and form feed.
bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

AdError invalidUnit() {
  return {AdErrorCode::InvalidRequest, "The ad unit id is empty.", std::string(kAdErrorDomain), std::nullopt};
}

}  // namespace

MobileAds::MobileAds(Runtime& runtime, Settings settings)
    : runtime_(runtime), consentFile_(settings.dataFolder / "consent.json"), queue_(runtime, "ads") {
  reopenConsent(settings.consentDialog);
  // The change is passed on through the queue, so handlers run from there and not inside the
  // services' own signal. The state is captured at the time of the change, so two quick changes
  // give two events, each with its own state.
  focusSubscription_ = runtime_.services().focusChanged().subscribe([this](bool focused) {
    const AppState state = focused ? AppState::Foreground : AppState::Background;
    queue_.schedule(0.0, [this, state] { appStateChanged_.raise(state); });
  });
}

MobileAds::~MobileAds() {
  runtime_.services().focusChanged().unsubscribe(focusSubscription_);
  // Ads and banners may outlive this object; with the pointer cleared their destructors do not
  // call back into it.
  for (FullScreenAd* ad : ads_) ad->ads_ = nullptr;
  for (BannerView* view : banners_) view->ads_ = nullptr;
}

void MobileAds::reopenConsent(bool consentDialog) {
  // The old consent object is destroyed here, so references to it do not survive this call.
  consent_.reset(new ConsentInformation(*this, consentFile_, consentDialog));
}

// --- Initialisation

void MobileAds::initialize(InitCallback done) {
  ++initializeCalls_;
  switch (init_) {
    case Init::Done:
      // The status is copied into the task, and the callback still arrives later through the
      // queue, as it does for a first start.
      queue_.schedule(0.0, [done = std::move(done), status = *initStatus_] {
        if (done) done(status);
      });
      return;
    case Init::Starting:
      // Joins the start already under way; its result answers every waiting caller.
      initWaiting_.push_back(std::move(done));
      return;
    case Init::NotStarted: {
      init_ = Init::Starting;
      initWaiting_.push_back(std::move(done));
      const InitScript script = outcomes_.init();
      queue_.schedule(script.latencySeconds,
                      [this, script] { finishInit(script.fails, script.latencySeconds); });
      return;
    }
  }
}

void MobileAds::finishInit(bool failed, double latencySeconds) {
  std::vector<InitCallback> waiting;
  // Emptied before the callbacks run: after a failure a callback may call initialize() again,
  // which adds to initWaiting_ and must not disturb the loop below.
  waiting.swap(initWaiting_);
  std::optional<InitializationStatus> status;
  if (failed) {
    // Back to the beginning, so the next initialize() tries again. The waiting callers get an
    // empty status.
    init_ = Init::NotStarted;
  } else {
    init_ = Init::Done;
    AdapterStatus adapter{std::string(kAdapterName), AdapterStatus::State::Ready, "Ready",
                          static_cast<int>(std::lround(latencySeconds * 1000.0))};
    initStatus_ = InitializationStatus{{adapter}};
    status = initStatus_;
  }
  // Requests that waited for the start go out before anything its callers ask for now.
  releaseHeldRequests();
  for (auto& done : waiting) {
    if (done) done(status);
  }
}

// --- Registry

void MobileAds::attach(FullScreenAd& ad) {
  // Ads and banners draw on the same counter, so an id is not shared between the two kinds.
  ad.id_ = ++lastObjectId_;
  ads_.push_back(&ad);
}

void MobileAds::detach(FullScreenAd& ad) {
  std::erase(ads_, &ad);
  // Destroying the ad on show frees the screen for the next one and cancels its pending reward. No
  // closed event follows, as the ad can no longer be found.
  if (onScreen_ && onScreen_->adId == ad.id_) {
    queue_.cancel(onScreen_->rewardTicket);
    onScreen_.reset();
  }
}

void MobileAds::attach(BannerView& view) {
  view.id_ = ++lastObjectId_;
  banners_.push_back(&view);
}

void MobileAds::detach(BannerView& view) { std::erase(banners_, &view); }

FullScreenAd* MobileAds::findAd(std::uint64_t id) const {
  for (FullScreenAd* ad : ads_) {
    if (ad->id_ == id) return ad;
  }
  return nullptr;
}

BannerView* MobileAds::findBanner(std::uint64_t id) const {
  for (BannerView* view : banners_) {
    if (view->id_ == id) return view;
  }
  return nullptr;
}

ResponseInfo MobileAds::nextResponse(const AdScript& script) {
  // Gives ids such as "sim-000042", and a latency of 0.35 seconds is reported as 350 ms.
  char id[24];
  std::snprintf(id, sizeof id, "sim-%06llu", static_cast<unsigned long long>(++lastResponseId_));
  return {id, std::string(kAdapterName), static_cast<int>(std::lround(script.latencySeconds * 1000.0))};
}

// Runs fn on the ad after the delay if it is still registered then. Holding the id instead of a
// reference is what lets a handler destroy its ad while more events for it are queued.
template <class Fn>
void MobileAds::deliverToAd(std::uint64_t adId, double latency, Fn&& fn) {
  queue_.schedule(latency, [this, adId, fn = std::forward<Fn>(fn)] {
    if (FullScreenAd* ad = findAd(adId)) fn(*ad);
  });
}

// --- Full-screen ads

void MobileAds::releaseHeldRequests() {
  if (!servesRequests()) return;
  std::vector<std::function<void()>> held;
  // The list is taken over first, so each held request runs once.
  held.swap(heldRequests_);
  for (auto& request : held) request();
}

AdValue MobileAds::paidValue(AdFormat format) {
  AdValue value = outcomes_.takePaid(format);
  value.personalized = consent_->choice() != ConsentChoice::Declined;
  return value;
}

void MobileAds::requestFullScreen(AdFormat format, const std::string& unitId, FillCallback done) {
  // Counted when asked for, not when served, so a held request is not counted again on release.
  ++requests_[static_cast<std::size_t>(format)];
  if (!servesRequests()) {
    // The unit id and callback are kept by value because the caller's are gone by then. The script
    // is read on release, so it is the outcome set at that time that applies.
    heldRequests_.push_back([this, format, unitId, done = std::move(done)]() mutable {
      serveFullScreen(format, unitId, std::move(done));
    });
    return;
  }
  serveFullScreen(format, unitId, std::move(done));
}

void MobileAds::serveFullScreen(AdFormat format, const std::string& unitId, FillCallback done) {
  const AdScript& script = outcomes_.ad(format);
  const double latency = script.latencySeconds;
  // An empty id fails whatever the script says, but after the same delay as a real answer.
  if (blank(unitId)) {
    queue_.schedule(latency, [done = std::move(done)] { done(std::nullopt, invalidUnit()); });
    return;
  }
  switch (script.load) {
    case AdScript::Load::Fill:
      // The fill is settled now and only its delivery waits, so a script changed meanwhile does
      // not affect this load.
      queue_.schedule(
          latency, [done = std::move(done), fill = FullScreenAd::Fill{nextResponse(script), script.reward}] {
            done(fill, std::nullopt);
          });
      return;
    case AdScript::Load::NoFill:
    case AdScript::Load::Error: {
      const bool noFill = script.load == AdScript::Load::NoFill;
      AdError error{noFill ? AdErrorCode::NoFill : AdErrorCode::InternalError,
                    noFill ? "No fill." : script.errorText, std::string(kAdErrorDomain),
                    nextResponse(script)};
      queue_.schedule(latency,
                      [done = std::move(done), error = std::move(error)] { done(std::nullopt, error); });
      return;
    }
    case AdScript::Load::Null:
      // Neither an ad nor an error: the callback has to cope with both being empty.
      queue_.schedule(latency, [done = std::move(done)] { done(std::nullopt, std::nullopt); });
      return;
  }
}

void MobileAds::present(FullScreenAd& ad, std::function<void(const Reward&)> onReward) {
  const AdScript& script = outcomes_.ad(ad.format_);
  std::optional<AdError> failure;
  const auto refuse = [&](AdErrorCode code, std::string message) {
    failure = AdError{code, std::move(message), std::string(kAdErrorDomain), std::nullopt};
  };
  // The first reason that applies is the one reported: an ad already shown that has also expired
  // gives AdReused.
  if (ad.shown_) {
    refuse(AdErrorCode::AdReused, "The ad has already been shown.");
  } else if (now() >= ad.expiresAt()) {
    refuse(AdErrorCode::AdExpired, "The ad has expired.");
  } else if (onScreen_) {
    refuse(AdErrorCode::AnotherAdShowing, "Another full-screen ad is on screen.");
  } else if (script.showFailure) {
    refuse(AdErrorCode::ShowFailed, *script.showFailure);
  }
  // Set for a refused ad as well: one refused because another ad was showing gives AdReused at the
  // next attempt, and a new ad must be loaded.
  ad.shown_ = true;
  const std::uint64_t id = ad.id_;
  if (failure) {
    deliverToAd(id, 0.0, [error = *failure](FullScreenAd& a) { a.failed_.raise(error); });
    return;
  }

  // Takes the screen at once, before the opened event is delivered, so a second ad presented in
  // the same frame is refused.
  onScreen_ = OnScreen{
      id, ad.format_, ad.unitId_, queue_.now(), script.watchSeconds, std::move(onReward), ad.reward_};
  deliverToAd(id, 0.0, [](FullScreenAd& a) { a.opened_.raise(); });
  deliverToAd(id, 0.0, [](FullScreenAd& a) { a.impressionRecorded_.raise(); });
  deliverToAd(id, 0.0, [value = paidValue(ad.format_)](FullScreenAd& a) { a.paid_.raise(value); });
  if (isRewarded(ad.format_)) {
    // The ticket is kept so that leaving early can cancel the reward: with 30 seconds to watch,
    // closing after 12 gives none.
    onScreen_->rewardTicket = queue_.schedule(script.watchSeconds, [this, id] { grantReward(id); });
  }
}

void MobileAds::grantReward(std::uint64_t adId) {
  // Does nothing unless this very ad is still on show and unrewarded. The flag is set before the
  // callback, so a callback that closes or finishes the ad cannot earn the reward twice.
  if (!onScreen_ || onScreen_->adId != adId || onScreen_->rewardGranted) return;
  onScreen_->rewardGranted = true;
  onScreen_->rewardTicket = 0;
  // Copied: the callback may destroy the ad, and with it what is on screen.
  const auto onReward = onScreen_->onReward;
  const Reward reward = onScreen_->reward;
  if (onReward) onReward(reward);
}

// Needs an ad on screen; both callers check. The id is copied out before the reset because the
// closed event still needs it, and a reward not yet granted is lost.
void MobileAds::takeOffScreen() {
  const std::uint64_t id = onScreen_->adId;
  if (!onScreen_->rewardGranted) queue_.cancel(onScreen_->rewardTicket);
  onScreen_.reset();
  deliverToAd(id, 0.0, [](FullScreenAd& a) { a.closed_.raise(); });
}

std::optional<AdFormat> MobileAds::showingFormat() const {
  if (!onScreen_) return std::nullopt;
  return onScreen_->format;
}

bool MobileAds::closeFullScreenAd() {
  if (!onScreen_) return false;
  takeOffScreen();
  return true;
}

bool MobileAds::watchFullScreenAd() {
  if (!onScreen_) return false;
  // Finishes the ad early as if watched to the end: the timed reward is replaced by one queued
  // now. Marking it granted first keeps takeOffScreen() from treating it as lost.
  if (isRewarded(onScreen_->format) && !onScreen_->rewardGranted) {
    queue_.cancel(onScreen_->rewardTicket);
    onScreen_->rewardGranted = true;
    onScreen_->rewardTicket = 0;
    // The callback and reward are copied into the task, since onScreen_ is reset before it runs.
    deliverToAd(onScreen_->adId, 0.0,
                [onReward = onScreen_->onReward, reward = onScreen_->reward](FullScreenAd&) {
                  if (onReward) onReward(reward);
                });
  }
  takeOffScreen();
  return true;
}

// Top right corner, scaled from dp: at density 2 in a window 1280 wide, the side is 96 and the
// margin 16, so the square starts at x 1168, y 16. press() tests the same rectangle that is
// reported for drawing.
Rect MobileAds::closeControlRect() const {
  const float side = kCloseControlDp * display_.density;
  const float margin = kCloseMarginDp * display_.density;
  return {static_cast<float>(display_.width) - margin - side, margin, side, side};
}

std::optional<FullScreenAdOnScreen> MobileAds::fullScreenAdOnScreen() const {
  if (!onScreen_) return std::nullopt;
  FullScreenAdOnScreen view;
  view.format = onScreen_->format;
  view.unitId = onScreen_->unitId;
  view.area = {0.0f, 0.0f, static_cast<float>(display_.width), static_cast<float>(display_.height)};
  view.closeControl = closeControlRect();
  view.secondsShown = queue_.now() - onScreen_->shownAt;
  if (isRewarded(onScreen_->format)) {
    // Counts down to zero and stays there: 30 seconds to watch and 12 shown leave 18. A reward
    // already granted gives 0 whatever the time.
    view.rewardIn =
        onScreen_->rewardGranted ? 0.0 : std::max(0.0, onScreen_->watchSeconds - view.secondsShown);
  }
  return view;
}

// --- Banners

void MobileAds::loadBanner(BannerView& view) {
  ++requests_[static_cast<std::size_t>(AdFormat::Banner)];
  if (!servesRequests()) {
    // Holds the id and not the view, which may be destroyed before the request is released.
    heldRequests_.push_back([this, id = view.id_] {
      if (BannerView* v = findBanner(id)) serveBanner(*v);
    });
    return;
  }
  serveBanner(view);
}

void MobileAds::serveBanner(BannerView& view) {
  const AdScript& script = outcomes_.ad(AdFormat::Banner);
  const std::uint64_t id = view.id_;
  // Marks this load as the latest: if load 1 is still pending when load 2 starts, the answer to
  // load 1 finds generation 2 on the view and is dropped.
  const std::uint64_t generation = ++view.loadGeneration_;
  // Runs fn on the view if it still waits for this load.
  const auto deliver = [this, id, generation, latency = script.latencySeconds](auto fn) {
    queue_.schedule(latency, [this, id, generation, fn = std::move(fn)] {
      BannerView* v = findBanner(id);
      if (v != nullptr && v->loadGeneration_ == generation) fn(*v);
    });
  };
  const auto fail = [&](AdError error) {
    deliver([error = std::move(error)](BannerView& v) { v.loadFailed_.raise(error); });
  };

  if (blank(view.unitId_)) return fail(invalidUnit());
  switch (script.load) {
    case AdScript::Load::Fill:
      deliver([this, id, info = nextResponse(script)](BannerView& v) {
        // The view goes on screen as soon as it has an ad.
        v.loaded_ = true;
        // The state is complete before the event is raised, so a loaded handler sees the view as
        // it now is. Clearing impressionCounted_ lets each new fill count one impression of its
        // own.
        v.visible_ = true;
        v.impressionCounted_ = false;
        v.responseInfo_ = info;
        v.loadedEvent_.raise();
        // The handler may have hidden or destroyed it.
        if (BannerView* again = findBanner(id); again != nullptr && again->state() == BannerState::Shown) {
          countImpression(*again);
        }
      });
      return;
    case AdScript::Load::NoFill:
      return fail({AdErrorCode::NoFill, "No fill.", std::string(kAdErrorDomain), nextResponse(script)});
    case AdScript::Load::Error:
      return fail(
          {AdErrorCode::InternalError, script.errorText, std::string(kAdErrorDomain), nextResponse(script)});
    case AdScript::Load::Null:
      // The network never answers this load.
      return;
  }
}

void MobileAds::bannerBecameVisible(BannerView& view) {
  // A view made visible before it has an ad counts nothing here; serveBanner() counts the
  // impression once the fill arrives.
  if (view.state() == BannerState::Shown) countImpression(view);
}

void MobileAds::countImpression(BannerView& view) {
  if (view.impressionCounted_) return;
  // Set at once rather than on delivery, so hiding and showing the banner again before the events
  // go out does not count twice.
  view.impressionCounted_ = true;
  const std::uint64_t id = view.id_;
  // A new load started before the events are delivered drops both of them, as they belong to the
  // previous ad.
  const std::uint64_t generation = view.loadGeneration_;
  const AdValue value = paidValue(AdFormat::Banner);
  queue_.schedule(0.0, [this, id, generation] {
    BannerView* v = findBanner(id);
    if (v != nullptr && v->loadGeneration_ == generation) v->impressionRecorded_.raise();
  });
  queue_.schedule(0.0, [this, id, generation, value] {
    BannerView* v = findBanner(id);
    if (v != nullptr && v->loadGeneration_ == generation) v->paid_.raise(value);
  });
}

Rect MobileAds::bannerRect(const BannerView& view) const {
  // Banner sizes are in dp: 320 by 50 at density 2 covers 640 by 100 pixels.
  const Vec2 size(static_cast<float>(view.size_.width()) * display_.density,
                  static_cast<float>(view.size_.height()) * display_.density);
  return placeOnDisplay(view.position_, size, display_);
}

std::vector<BannerOnScreen> MobileAds::bannersOnScreen() const {
  std::vector<BannerOnScreen> out;
  for (const BannerView* view : banners_) {
    if (view->state() == BannerState::Shown) {
      out.push_back({view->unitId_, view->size_, view->position_, bannerRect(*view)});
    }
  }
  return out;
}

// --- Pointer

bool MobileAds::key(std::string_view name) {
  // The consent dialog comes before any ad, for keys as for presses.
  if (consent_->key(name)) return true;
  if (!onScreen_ || name != "escape") return false;
  closeFullScreenAd();
  return true;
}

bool MobileAds::press(const Vec2& pixel) {
  if (consent_->press(pixel, display_)) return true;
  if (onScreen_) {
    if (closeControlRect().contains(pixel)) {
      closeFullScreenAd();
    } else {
      // Anywhere outside the close control is a click on the ad. The press counts as taken either
      // way, so neither banners nor the game get it.
      deliverToAd(onScreen_->adId, 0.0, [](FullScreenAd& a) { a.clicked_.raise(); });
    }
    return true;
  }
  // Goes from the last attached to the first, so where two banners overlap the newer one gets the
  // click, and only that one.
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
    BannerView* view = *it;
    if (view->state() != BannerState::Shown || !bannerRect(*view).contains(pixel)) continue;
    queue_.schedule(0.0, [this, id = view->id_] {
      if (BannerView* v = findBanner(id)) v->clicked_.raise();
    });
    return true;
  }
  return false;
}

}  // namespace fw::ads
