#pragma once

#include <optional>

#include "automation/check_result.hpp"

namespace fw {
class GameObject;
}

namespace fareway::scenario {

class ScenarioContext;

// The autopilot's runs as scenario commands; each run is one check. within:
// the seconds of unscaled time the scenario allows, unset when it leaves the
// choice to the autopilot.

// The bus driven to target. It holds once the bus has arrived: the target
// switched off, or its centre within the bus's outline, which may be a physics
// step before the target's trigger entry is delivered.
CheckResult driveTo(ScenarioContext& ctx, fw::GameObject& target, std::optional<double> within);
// The level played to its complete panel.
CheckResult playLevel(ScenarioContext& ctx, std::optional<double> within);
// The endless road driven past that many chunks.
CheckResult playEndless(ScenarioContext& ctx, int chunks, std::optional<double> within);

}  // namespace fareway::scenario
