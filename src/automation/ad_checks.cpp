// Checks of what the ad network shows and what the analytics service has sent.

#include <charconv>

#include "automation/ad_services.hpp"
#include "automation/check_helpers.hpp"
#include "automation/scenario_commands.hpp"
#include "automation/scenario_error.hpp"
#include "game/ads/admob_manager.hpp"
#include "game/ads/ads_controller.hpp"
#include "sdk/ads/banner_view.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/analytics/analytics.hpp"

namespace fareway::scenario {

namespace {

// The banner view the ad manager holds for that slot; null for an empty or unknown slot.
const fw::ads::BannerView* bannerView(int slot) {
  // The facade, its manager and the slot's view can each be absent, and every such case ends in
  // null, so a check made before the ads exist gets an answer instead of a crash.
  const AdsController* facade = AdsController::Instance.get();
  const AdmobManager* manager = facade != nullptr ? facade->_admobManager.get() : nullptr;
  if (manager == nullptr || slot < 0 || static_cast<std::size_t>(slot) >= manager->_bannerViews.size()) {
    return nullptr;
  }
  return manager->_bannerViews[static_cast<std::size_t>(slot)].get();
}

// "shown", "hidden" or "none" for the banner view of that slot.
std::string bannerState(const std::string& slotText) {
  // The whole word must be a number: "2x" parses as 2 but stops before its end, "-1" parses and is
  // refused as negative, and a number too large for int sets error. This runs when the check does,
  // so a bad slot is reported then and not while the scenario is read.
  int slot = 0;
  const auto [end, error] = std::from_chars(slotText.data(), slotText.data() + slotText.size(), slot);
  if (error != std::errc() || end != slotText.data() + slotText.size() || slot < 0) {
    throw ScenarioError("banner slot '" + slotText + "' is not a slot number (0, 1, 2, ...)");
  }
  return std::string(fw::ads::bannerStateName(fw::ads::bannerState(bannerView(slot))));
}

// The kind of full-screen ad on screen, empty when none is.
std::string showingAd(ScenarioContext& ctx) {
  const auto format = adNetwork(ctx).showingFormat();
  return format ? std::string(fw::ads::adFormatName(*format)) : std::string();
}

const std::vector<fw::analytics::Event>& sentEvents(ScenarioContext& ctx) {
  return analyticsService(ctx).events();
}

// Like the other parsers here, it reads its words while the scenario is parsed and returns a
// closure that looks at the state later, when the check runs. The closure captures the words by
// value, because the reader is not kept. Its result holds the verdict, what was expected and what
// was found.
CheckFn parseBanner(ArgumentReader& args, ParseContext& pc) {
  const std::string slot = args.word("SLOT").text;
  const std::string want = args.keyword("STATE", {"shown", "hidden", "none"});
  requireAdNetwork(args, pc, "expect banner");
  return [slot, want](ScenarioContext&) -> CheckResult {
    const std::string is = bannerState(slot);
    return {is == want, "banner " + slot + " " + want, is};
  };
}

CheckFn parseShowingAd(ArgumentReader& args, ParseContext& pc) {
  const std::string kind =
      args.keyword("KIND", {"interstitial", "rewarded", "rewarded-interstitial", "app-open"});
  requireAdNetwork(args, pc, "expect showing-ad");
  return [kind](ScenarioContext& ctx) -> CheckResult {
    const std::string is = showingAd(ctx);
    // The kinds are compared whole, so a rewarded ad on screen does not satisfy a check for
    // rewarded-interstitial.
    return {is == kind, "the " + kind + " ad on screen", is.empty() ? "no ad" : "the " + is + " ad"};
  };
}

CheckFn parseNoAd(ArgumentReader& args, ParseContext& pc) {
  requireAdNetwork(args, pc, "expect no-ad");
  return [](ScenarioContext& ctx) -> CheckResult {
    const std::string is = showingAd(ctx);
    return {is.empty(), "no full-screen ad on screen", "the " + is + " ad"};
  };
}

CheckFn parseEvent(ArgumentReader& args, ParseContext& pc) {
  const std::string name = args.word("\"NAME\"").text;
  std::optional<std::pair<std::string, std::string>> param;
  if (!args.atEnd()) {
    // The key is read in a statement of its own: C++ leaves the order of evaluating function
    // arguments open, so reading both words inside emplace() could swap PARAM and VALUE.
    std::string key = args.word("\"PARAM\"").text;
    param.emplace(std::move(key), args.word("\"VALUE\"").text);
  }
  requireAnalytics(args, pc, "expect event");
  return [name, param](ScenarioContext& ctx) -> CheckResult {
    const auto& events = sentEvents(ctx);
    bool holds = false;
    // One event has to carry both the name and the parameter; a match spread over two events does
    // not count. Events that match the name but not the parameter are passed over, and a later one
    // can still satisfy the check.
    for (const auto& e : events) {
      if (e.name != name) continue;
      if (!param) holds = true;
      for (const auto& p : e.parameters) {
        // Values are compared as text, since the scenario gives only text: VALUE "3" is held
        // against what parameterValueText() makes of the stored value.
        if (param && p.name == param->first && fw::analytics::parameterValueText(p.value) == param->second) {
          holds = true;
        }
      }
    }
    std::string expected = "event \"" + name + "\"";
    if (param) expected += " with \"" + param->first + "\" = \"" + param->second + "\"";
    // Worded for a failed check; when holds is true, this last text does not apply.
    return {holds, expected, std::to_string(events.size()) + " events, none of them that"};
  };
}

CheckFn parseNoEvent(ArgumentReader& args, ParseContext& pc) {
  const std::string name = args.word("\"NAME\"").text;
  requireAnalytics(args, pc, "expect no-event");
  return [name](ScenarioContext& ctx) -> CheckResult {
    std::size_t sent = 0;
    // Looks at the name only, whatever the parameters are, and counts them all so that a failure
    // can tell how many were sent.
    for (const auto& e : sentEvents(ctx)) sent += e.name == name ? 1 : 0;
    return {sent == 0, "no event \"" + name + "\"", std::to_string(sent) + " of them sent"};
  };
}

CheckFn parseEvents(ArgumentReader& args, ParseContext& pc) {
  const auto want = args.integer("N", 0, INT32_MAX);
  requireAnalytics(args, pc, "expect events");
  return [want](ScenarioContext& ctx) -> CheckResult {
    // The count must be exact, not a minimum. The size is cast to a signed type so that it
    // compares cleanly with the parsed number.
    const auto n = static_cast<std::int64_t>(sentEvents(ctx).size());
    return {n == want, "analytics events sent: " + std::to_string(want), std::to_string(n)};
  };
}

}  // namespace

// Each entry pairs the word after expect with its usage line and its parser. A changed grammar
// needs its usage text changed with it.
void addAdChecks(std::vector<CheckEntry>& t) {
  t.push_back({"banner", "banner SLOT shown|hidden|none", parseBanner});
  t.push_back({"showing-ad", "showing-ad KIND", parseShowingAd});
  t.push_back({"no-ad", "no-ad", parseNoAd});
  t.push_back({"event", "event \"NAME\" [\"PARAM\" \"VALUE\"]", parseEvent});
  t.push_back({"no-event", "no-event \"NAME\"", parseNoEvent});
  t.push_back({"events", "events N", parseEvents});
}

}  // namespace fareway::scenario
