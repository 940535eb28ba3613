// Checks of the physics: rigid bodies.

#include "automation/check_helpers.hpp"
#include "automation/scenario_commands.hpp"
#include "engine/physics/rigidbody.hpp"

namespace fareway::scenario {

namespace {

CheckFn parseKinematic(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const bool want = args.boolean("BOOL");
  return [t, want](ScenarioContext& ctx) -> CheckResult {
    // The target is resolved and the flag read anew on each run of the check, so under `until` it
    // notices a body that is switched over, or replaced by another at the same target, while
    // frames pass.
    const bool is = componentOn<fw::Rigidbody>(ctx.resolve(t), t, "rigid body").isKinematic();
    return {is == want, t.text + " kinematic " + yesNo(want), yesNo(is)};
  };
}

}  // namespace

void addPhysicsChecks(std::vector<CheckEntry>& t) {
  t.push_back({"kinematic", "kinematic TARGET BOOL", parseKinematic});
}

}  // namespace fareway::scenario
