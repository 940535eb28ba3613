// Commands that move the bus: placed against a trigger volume or an object
// (bus_placement.hpp), or driven by the autopilot (autopilot_runs.hpp).

#include "automation/autopilot_runs.hpp"
#include "automation/bus_placement.hpp"
#include "automation/scenario_commands.hpp"

namespace fareway::scenario {

namespace {

std::optional<double> readWithin(ArgumentReader& args) {
  if (args.atEnd()) return std::nullopt;
  args.keyword("within", {"within"});
  return args.runTime("SECONDS");
}

// `enter`, `leave` or `touch TARGET`: the bus placed so that, at the next
// physics step, it enters or leaves that trigger volume or begins a collision
// with that object.
using Placement = void (*)(ScenarioContext&, fw::GameObject&);

CommandFn parsePlacement(ArgumentReader& args, Placement place) {
  const TargetExpr t = args.target();
  return [t, place](ScenarioContext& ctx) { place(ctx, ctx.object(t)); };
}

// `drive TARGET`: the check holds once the bus has arrived, which is the
// autopilot's notion: the target has been switched off (a stop, heart or
// checkpoint whose trigger fired), or the target's centre (its collider's,
// else its position) lies within the bus's outline. In the second case the
// volume's trigger entry may not have been delivered yet, and reactions that
// wait (a weather zone's 3 s, a hurdle's 0.2 s) surely have not: check what
// follows with `until`, not `expect`. The bus is braked to a stop on arrival.
CommandFn parseDrive(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const std::optional<double> within = readWithin(args);
  return [t, within](ScenarioContext& ctx) { ctx.report(driveTo(ctx, ctx.object(t), within)); };
}

CommandFn parsePlayLevel(ArgumentReader& args, ParseContext&) {
  const std::optional<double> within = readWithin(args);
  return [within](ScenarioContext& ctx) { ctx.report(playLevel(ctx, within)); };
}

CommandFn parsePlayEndless(ArgumentReader& args, ParseContext&) {
  const int chunks = static_cast<int>(args.integer("CHUNKS", 1, 1'000'000));
  const std::optional<double> within = readWithin(args);
  return [chunks, within](ScenarioContext& ctx) { ctx.report(playEndless(ctx, chunks, within)); };
}

}  // namespace

void addDriveCommands(std::vector<CommandEntry>& t) {
  t.push_back({"enter", "enter TARGET",
               [](ArgumentReader& a, ParseContext&) { return parsePlacement(a, &BusPlacement::enter); }});
  t.push_back({"leave", "leave TARGET",
               [](ArgumentReader& a, ParseContext&) { return parsePlacement(a, &BusPlacement::leave); }});
  t.push_back({"touch", "touch TARGET",
               [](ArgumentReader& a, ParseContext&) { return parsePlacement(a, &BusPlacement::touch); }});
  t.push_back({"drive", "drive TARGET [within SECONDS]", parseDrive});
  t.push_back({"play-level", "play-level [within SECONDS]", parsePlayLevel});
  t.push_back({"play-endless", "play-endless CHUNKS [within SECONDS]", parsePlayEndless});
}

}  // namespace fareway::scenario
