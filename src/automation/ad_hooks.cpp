/*
 * Fills the scenario hooks that script and read ads and analytics. Most of them find their service
 * through the runtime of the context passed in, afresh at each call, so no pointer is held between
 * calls and a run without the service ends in a ScenarioError. Banner state takes another path: it
 * comes from the views held by the game's own ad manager. Words from a script are turned into enum
 * values before a service is touched, so a misspelt one changes nothing.
 */
#include "automation/ad_hooks.hpp"

#include <charconv>

#include "automation/scenario_context.hpp"
#include "automation/scenario_error.hpp"
#include "automation/scenario_hooks.hpp"
#include "engine/core/runtime.hpp"
#include "game/ads/admob_manager.hpp"
#include "game/ads/ads_controller.hpp"
#include "sdk/ads/banner_view.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/analytics/analytics.hpp"

namespace fareway::scenario {

namespace {

fw::ads::MobileAds& network(ScenarioContext& ctx) {
  auto* ads = ctx.runtime().module<fw::ads::MobileAds>();
  if (ads == nullptr) throw ScenarioError("the ad network is not installed in this run");
  return *ads;
}

fw::analytics::Analytics& analytics(ScenarioContext& ctx) {
  auto* service = ctx.runtime().module<fw::analytics::Analytics>();
  if (service == nullptr) throw ScenarioError("the analytics service is not installed in this run");
  return *service;
}

// Both words are checked before the network is looked up, so a bad script is reported as such even
// in a run without an ad network. A value returned by apply() is the reason for a refusal and ends
// the error text.
void scriptAds(ScenarioContext& ctx, const AdScript& s) {
  const auto target = fw::ads::scriptTargetFromName(s.target);
  const auto kind = fw::ads::outcomeKindFromName(s.outcome);
  if (!target || !kind) throw ScenarioError("ads " + s.target + " " + s.outcome + ": not an ad script");
  const fw::ads::Outcome outcome{*kind, s.text, s.latency};
  if (const auto why = network(ctx).outcomes().apply(*target, outcome)) {
    throw ScenarioError("ads " + s.target + " " + s.outcome + ": " + *why);
  }
}

// The banner view the ad manager holds for that slot; null for an empty or unknown slot.
const fw::ads::BannerView* bannerView(int slot) {
  const AdsController* facade = AdsController::Instance.get();
  const AdmobManager* manager = facade != nullptr ? facade->_admobManager.get() : nullptr;
  if (manager == nullptr || slot < 0 || static_cast<std::size_t>(slot) >= manager->_bannerViews.size()) {
    return nullptr;
  }
  return manager->_bannerViews[static_cast<std::size_t>(slot)].get();
}

std::string bannerState(ScenarioContext&, const std::string& slotText) {
  int slot = 0;
  const auto [end, error] = std::from_chars(slotText.data(), slotText.data() + slotText.size(), slot);
  // from_chars stops without an error at the first character that does not fit, so "2x" would pass
  // as 2 if the end pointer were not compared. "-1" parses fully and falls to the sign test.
  if (error != std::errc() || end != slotText.data() + slotText.size() || slot < 0) {
    throw ScenarioError("banner slot '" + slotText + "' is not a slot number (0, 1, 2, ...)");
  }
  // A number past the last slot is not refused here: bannerView() turns it into null, just as for
  // an empty slot.
  return std::string(fw::ads::bannerStateName(fw::ads::bannerState(bannerView(slot))));
}

std::string showingAd(ScenarioContext& ctx) {
  const auto format = network(ctx).showingFormat();
  return format ? std::string(fw::ads::adFormatName(*format)) : std::string();
}

void analyticsAvailability(ScenarioContext& ctx, bool available, const std::string& missing) {
  fw::analytics::DependencyStatus status = fw::analytics::DependencyStatus::Available;
  if (!available) {
    const auto named = fw::analytics::dependencyStatusFromName(missing);
    // "available" is refused here as well, since it would contradict the command.
    if (!named || *named == fw::analytics::DependencyStatus::Available) {
      throw ScenarioError("analytics unavailable " + missing +
                          ": expected disabled, invalid, missing, permission, update-required, updating or other");
    }
    status = *named;
  }
  analytics(ctx).script().dependencyStatus = status;
}

std::vector<AnalyticsEvent> analyticsEvents(ScenarioContext& ctx) {
  std::vector<AnalyticsEvent> out;
  for (const fw::analytics::Event& e : analytics(ctx).events()) {
    AnalyticsEvent event{e.name, {}};
    for (const fw::analytics::Parameter& p : e.parameters) {
      event.parameters.emplace_back(p.name, fw::analytics::parameterValueText(p.value));
    }
    out.push_back(std::move(event));
  }
  return out;
}

}  // namespace

void addAdHooks(ScenarioHooks& hooks) {
  hooks.scriptAds = scriptAds;
  // The network is looked up when the command runs, not when the hooks are added, so it may be
  // installed later than this call.
  hooks.closeAd = [](ScenarioContext& ctx) { network(ctx).closeFullScreenAd(); };
  hooks.watchAd = [](ScenarioContext& ctx) { network(ctx).watchFullScreenAd(); };
  hooks.bannerState = bannerState;
  hooks.showingAd = showingAd;
  hooks.analyticsAvailability = analyticsAvailability;
  hooks.analyticsEvents = analyticsEvents;
}

}  // namespace fareway::scenario
