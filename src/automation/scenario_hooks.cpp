#include "automation/scenario_hooks.hpp"

#include "automation/ad_hooks.hpp"
#include "automation/autopilot_hooks.hpp"
#include "automation/bus_placement.hpp"
#include "automation/endless_autopilot.hpp"

namespace fareway::scenario {

ScenarioHooks defaultScenarioHooks() {
  ScenarioHooks hooks;
  // The autopilot, the physics placement of the bus, the ad network and the
  // analytics service set their hooks here as they are built.
  addAdHooks(hooks);
  addAutopilotHooks(hooks);
  addEndlessAutopilotHooks(hooks);
  addPlacementHooks(hooks);
  return hooks;
}

}  // namespace fareway::scenario
