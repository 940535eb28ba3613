#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "automation/check_result.hpp"

namespace fw {
class GameObject;
}

namespace fareway::scenario {

class ScenarioContext;

// An `ads TARGET OUTCOME` line: how the ad network answers every later
// request of that kind.
struct AdScript {
  std::string target;    // banner, interstitial, rewarded, rewarded-interstitial, app-open, init, consent
  std::string outcome;   // fill, no-fill, error, null, show-fail, latency, consent-given, consent-error
  std::string text;      // the error text of error, show-fail and consent-error
  double latency = 0.0;  // seconds, for latency
};

struct AnalyticsEvent {
  std::string name;
  std::vector<std::pair<std::string, std::string>> parameters;
};

// The commands that reach subsystems which plug into the scenario runner
// from outside it: the autopilot, the bus's placement against trigger
// volumes, the ad network and the analytics service. A hook that is not set
// makes its commands stop the scenario with "... is not available yet", so a
// scenario written before its subsystem exists fails loudly rather than
// passing by accident. defaultScenarioHooks() is where each subsystem sets
// its hooks.
struct ScenarioHooks {
  // Autopilot; each run is one check. within: the seconds of unscaled time
  // the scenario allows, unset when it leaves the choice to the autopilot.
  // drive holds once the bus has arrived: the target switched off, or its
  // centre within the bus's outline, which may be a physics step before the
  // target's trigger entry is delivered (see parseDrive).
  std::function<CheckResult(ScenarioContext&, fw::GameObject& target, std::optional<double> within)> drive;
  std::function<CheckResult(ScenarioContext&, std::optional<double> within)> playLevel;
  std::function<CheckResult(ScenarioContext&, int chunks, std::optional<double> within)> playEndless;

  // Places the bus so that, at the next physics step, it enters or leaves
  // that trigger volume or begins a collision with that object.
  std::function<void(ScenarioContext&, fw::GameObject& target)> enter;
  std::function<void(ScenarioContext&, fw::GameObject& target)> leave;
  std::function<void(ScenarioContext&, fw::GameObject& target)> touch;

  // Ad network.
  std::function<void(ScenarioContext&, const AdScript&)> scriptAds;
  std::function<void(ScenarioContext&)> closeAd;
  std::function<void(ScenarioContext&)> watchAd;
  // "shown", "hidden" or "none" for the banner view of that slot.
  std::function<std::string(ScenarioContext&, const std::string& slot)> bannerState;
  // The kind of full-screen ad on screen, empty when none is.
  std::function<std::string(ScenarioContext&)> showingAd;

  // Analytics: the dependency check's answer (name: what is missing), and the events sent so far.
  std::function<void(ScenarioContext&, bool available, const std::string& missing)> analyticsAvailability;
  std::function<std::vector<AnalyticsEvent>(ScenarioContext&)> analyticsEvents;
};

// The hooks of the subsystems that exist in this build.
ScenarioHooks defaultScenarioHooks();

}  // namespace fareway::scenario
