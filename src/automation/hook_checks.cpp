// Checks answered through the hooks of subsystems that plug into the
// scenario runner: the ad network and the analytics service (scenario_hooks.hpp).

#include "automation/check_helpers.hpp"
#include "automation/scenario_commands.hpp"

namespace fareway::scenario {

namespace {

// Both arguments are read before the hook is looked for, so a misspelt state is met first even
// where no ad network is plugged in. The check keeps copies of slot and want, because it runs long
// after the parser has returned.
CheckFn parseBanner(ArgumentReader& args, ParseContext& pc) {
  const std::string slot = args.word("SLOT").text;
  const std::string want = args.keyword("STATE", {"shown", "hidden", "none"});
  if (!pc.hooks.bannerState) notAvailableYet(args, "expect banner", "ad network");
  return [slot, want](ScenarioContext& ctx) -> CheckResult {
    const std::string is = ctx.hooks().bannerState(ctx, slot);
    return {is == want, "banner " + slot + " " + want, is};
  };
}

CheckFn parseShowingAd(ArgumentReader& args, ParseContext& pc) {
  const std::string kind =
      args.keyword("KIND", {"interstitial", "rewarded", "rewarded-interstitial", "app-open"});
  if (!pc.hooks.showingAd) notAvailableYet(args, "expect showing-ad", "ad network");
  return [kind](ScenarioContext& ctx) -> CheckResult {
    const std::string is = ctx.hooks().showingAd(ctx);
    // An empty answer means that no ad is up. It can't equal a KIND, so the check fails and the
    // line says "no ad" instead of naming one.
    return {is == kind, "the " + kind + " ad on screen", is.empty() ? "no ad" : "the " + is + " ad"};
  };
}

CheckFn parseNoAd(ArgumentReader& args, ParseContext& pc) {
  if (!pc.hooks.showingAd) notAvailableYet(args, "expect no-ad", "ad network");
  return [](ScenarioContext& ctx) -> CheckResult {
    const std::string is = ctx.hooks().showingAd(ctx);
    // The last text is worded for the failing case, where the hook has named an ad.
    return {is.empty(), "no full-screen ad on screen", "the " + is + " ad"};
  };
}

// With a parameter given, one and the same event must carry the name and the exact pair. If "shop"
// was sent with item = a and again with item = b, `event "shop" "item" "b"` holds through the
// second.
CheckFn parseEvent(ArgumentReader& args, ParseContext& pc) {
  const std::string name = args.word("\"NAME\"").text;
  std::optional<std::pair<std::string, std::string>> param;
  if (!args.atEnd()) {
    std::string key = args.word("\"PARAM\"").text;
    // The key has been read in a statement of its own, since C++ doesn't fix the order in which a
    // call's arguments are evaluated.
    param.emplace(std::move(key), args.word("\"VALUE\"").text);
  }
  if (!pc.hooks.analyticsEvents) notAvailableYet(args, "expect event", "analytics service");
  return [name, param](ScenarioContext& ctx) -> CheckResult {
    const auto events = ctx.hooks().analyticsEvents(ctx);
    bool holds = false;
    for (const auto& e : events) {
      if (e.name != name) continue;
      // Decided outside the parameter loop, so that an event without parameters can match by its
      // name alone.
      if (!param) holds = true;
      for (const auto& p : e.parameters) {
        if (param && p == *param) holds = true;
      }
    }
    std::string expected = "event \"" + name + "\"";
    if (param) expected += " with \"" + param->first + "\" = \"" + param->second + "\"";
    // The count covers events of every name, not just those called name.
    return {holds, expected, std::to_string(events.size()) + " events, none of them that"};
  };
}

CheckFn parseNoEvent(ArgumentReader& args, ParseContext& pc) {
  const std::string name = args.word("\"NAME\"").text;
  if (!pc.hooks.analyticsEvents) notAvailableYet(args, "expect no-event", "analytics service");
  return [name](ScenarioContext& ctx) -> CheckResult {
    std::size_t sent = 0;
    // Parameters play no part here: one event of this name is enough to fail the check, whatever
    // it carries.
    for (const auto& e : ctx.hooks().analyticsEvents(ctx)) sent += e.name == name ? 1 : 0;
    return {sent == 0, "no event \"" + name + "\"", std::to_string(sent) + " of them sent"};
  };
}

CheckFn parseEvents(ArgumentReader& args, ParseContext& pc) {
  const auto want = args.integer("N", 0, INT32_MAX);
  if (!pc.hooks.analyticsEvents) notAvailableYet(args, "expect events", "analytics service");
  return [want](ScenarioContext& ctx) -> CheckResult {
    // Made signed to compare with want, which came from a signed integer argument.
    const auto n = static_cast<std::int64_t>(ctx.hooks().analyticsEvents(ctx).size());
    return {n == want, "analytics events sent: " + std::to_string(want), std::to_string(n)};
  };
}

}  // namespace

// The first text is the word a scenario writes after `expect` or `until`; the second is the usage
// shown for it, so it must follow what the parser reads.
void addHookChecks(std::vector<CheckEntry>& t) {
  t.push_back({"banner", "banner SLOT shown|hidden|none", parseBanner});
  t.push_back({"showing-ad", "showing-ad KIND", parseShowingAd});
  t.push_back({"no-ad", "no-ad", parseNoAd});
  t.push_back({"event", "event \"NAME\" [\"PARAM\" \"VALUE\"]", parseEvent});
  t.push_back({"no-event", "no-event \"NAME\"", parseNoEvent});
  t.push_back({"events", "events N", parseEvents});
}

}  // namespace fareway::scenario
