// Commands that reach subsystems through the scenario hooks: the ad network,
// the analytics service, the bus's placement against trigger volumes and the
// autopilot (scenario_hooks.hpp). Each is parsed in full, so that a wrong
// line is reported as such, before its hook is asked for.

#include "automation/scenario_commands.hpp"

namespace fareway::scenario {

namespace {

std::optional<double> readWithin(ArgumentReader& args) {
  if (args.atEnd()) return std::nullopt;
  args.keyword("within", {"within"});
  return args.runTime("SECONDS");
}

CommandFn parseAnalytics(ArgumentReader& args, ParseContext& pc) {
  const bool available =
      args.keyword("available or unavailable", {"available", "unavailable"}) == "available";
  std::string missing;
  if (!available) missing = args.word("NAME").text;
  if (!pc.hooks.analyticsAvailability) notAvailableYet(args, "analytics", "analytics service");
  return [available, missing](ScenarioContext& ctx) {
    ctx.hooks().analyticsAvailability(ctx, available, missing);
  };
}

CommandFn parseCloseAd(ArgumentReader& args, ParseContext& pc) {
  if (!pc.hooks.closeAd) notAvailableYet(args, "close-ad", "ad network");
  return [](ScenarioContext& ctx) { ctx.hooks().closeAd(ctx); };
}

CommandFn parseWatchAd(ArgumentReader& args, ParseContext& pc) {
  if (!pc.hooks.watchAd) notAvailableYet(args, "watch-ad", "ad network");
  return [](ScenarioContext& ctx) { ctx.hooks().watchAd(ctx); };
}

using PlaceHook = std::function<void(ScenarioContext&, fw::GameObject&)> ScenarioHooks::*;

CommandFn parsePlacement(ArgumentReader& args, ParseContext& pc, std::string_view name, PlaceHook hook) {
  const TargetExpr t = args.target();
  if (!(pc.hooks.*hook)) notAvailableYet(args, name, "physics");
  return [t, hook](ScenarioContext& ctx) { (ctx.hooks().*hook)(ctx, ctx.object(t)); };
}

// `drive TARGET`: the check holds once the bus has arrived, which is the
// autopilot's notion: the target has been switched off (a stop, heart or
// checkpoint whose trigger fired), or the target's centre (its collider's,
// else its position) lies within the bus's outline. In the second case the
// volume's trigger entry may not have been delivered yet, and reactions that
// wait (a weather zone's 3 s, a hurdle's 0.2 s) surely have not: check what
// follows with `until`, not `expect`. The bus is braked to a stop on arrival.
CommandFn parseDrive(ArgumentReader& args, ParseContext& pc) {
  const TargetExpr t = args.target();
  const std::optional<double> within = readWithin(args);
  if (!pc.hooks.drive) notAvailableYet(args, "drive", "autopilot");
  return [t, within](ScenarioContext& ctx) { ctx.report(ctx.hooks().drive(ctx, ctx.object(t), within)); };
}

CommandFn parsePlayLevel(ArgumentReader& args, ParseContext& pc) {
  const std::optional<double> within = readWithin(args);
  if (!pc.hooks.playLevel) notAvailableYet(args, "play-level", "autopilot");
  return [within](ScenarioContext& ctx) { ctx.report(ctx.hooks().playLevel(ctx, within)); };
}

CommandFn parsePlayEndless(ArgumentReader& args, ParseContext& pc) {
  const int chunks = static_cast<int>(args.integer("CHUNKS", 1, 1'000'000));
  const std::optional<double> within = readWithin(args);
  if (!pc.hooks.playEndless) notAvailableYet(args, "play-endless", "autopilot");
  return [chunks, within](ScenarioContext& ctx) { ctx.report(ctx.hooks().playEndless(ctx, chunks, within)); };
}

}  // namespace

void addHookCommands(std::vector<CommandEntry>& t) {
  t.push_back({"analytics", "analytics available | analytics unavailable NAME", parseAnalytics});
  t.push_back({"close-ad", "close-ad", parseCloseAd});
  t.push_back({"watch-ad", "watch-ad", parseWatchAd});
  t.push_back({"enter", "enter TARGET", [](ArgumentReader& a, ParseContext& pc) {
                 return parsePlacement(a, pc, "enter", &ScenarioHooks::enter);
               }});
  t.push_back({"leave", "leave TARGET", [](ArgumentReader& a, ParseContext& pc) {
                 return parsePlacement(a, pc, "leave", &ScenarioHooks::leave);
               }});
  t.push_back({"touch", "touch TARGET", [](ArgumentReader& a, ParseContext& pc) {
                 return parsePlacement(a, pc, "touch", &ScenarioHooks::touch);
               }});
  t.push_back({"drive", "drive TARGET [within SECONDS]", parseDrive});
  t.push_back({"play-level", "play-level [within SECONDS]", parsePlayLevel});
  t.push_back({"play-endless", "play-endless CHUNKS [within SECONDS]", parsePlayEndless});
}

}  // namespace fareway::scenario
