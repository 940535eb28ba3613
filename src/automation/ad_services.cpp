/*
 * Finds the ad network and the analytics service in the runtime and deals with a missing one at
 * two moments. The require functions test for it while a line is parsed and pass the refusal to
 * notAvailableYet(); the accessors throw a ScenarioError once the scenario runs.
 */
#include "automation/ad_services.hpp"

#include "automation/scenario_commands.hpp"
#include "automation/scenario_error.hpp"
#include "engine/core/runtime.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/analytics/analytics.hpp"

namespace fareway::scenario {

fw::ads::MobileAds& adNetwork(ScenarioContext& ctx) {
  auto* ads = ctx.runtime().module<fw::ads::MobileAds>();
  // Throwing here lets callers use the returned reference without a null test of their own.
  if (ads == nullptr) throw ScenarioError("the ad network is not installed in this run");
  return *ads;
}

fw::analytics::Analytics& analyticsService(ScenarioContext& ctx) {
  auto* service = ctx.runtime().module<fw::analytics::Analytics>();
  if (service == nullptr) throw ScenarioError("the analytics service is not installed in this run");
  return *service;
}

void requireAdNetwork(const ArgumentReader& args, const ParseContext& pc, std::string_view command) {
  if (pc.runtime.module<fw::ads::MobileAds>() == nullptr) notAvailableYet(args, command, "ad network");
}

void requireAnalytics(const ArgumentReader& args, const ParseContext& pc, std::string_view command) {
  if (pc.runtime.module<fw::analytics::Analytics>() == nullptr) {
    notAvailableYet(args, command, "analytics service");
  }
}

}  // namespace fareway::scenario
