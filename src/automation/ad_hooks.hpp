#pragma once

namespace fareway::scenario {

struct ScenarioHooks;

// Wires the `ads`, `analytics`, `close-ad` and `watch-ad` commands and the
// banner, showing-ad and event checks to the ad network and the analytics
// service of the run.
void addAdHooks(ScenarioHooks& hooks);

}  // namespace fareway::scenario
