#pragma once

#include "automation/scenario_hooks.hpp"

namespace fareway::scenario {

// Sets the `drive` and `play-level` hooks to the autopilot.
void addAutopilotHooks(ScenarioHooks& hooks);

}  // namespace fareway::scenario
