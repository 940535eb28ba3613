/*
 * Fills the drive and play-level hooks with autopilot runs. Each hook builds a driver, and
 * runUntilDone() alternates one driver step with one game frame until the driver finishes or the
 * limit is reached. A failed or unfinished run comes back as a CheckResult saying what was
 * expected and what was found.
 */
#include "automation/autopilot_hooks.hpp"

#include <sstream>

#include "automation/autopilot.hpp"
#include "automation/scenario_context.hpp"
#include "engine/core/runtime.hpp"
#include "game/level/game_play.hpp"

namespace fareway::scenario {

namespace {

constexpr double kDriveSeconds = 300.0;  // unscaled seconds a `drive` may take without `within`
constexpr double kLevelSeconds = 600.0;  // the same for `play-level`

std::string seconds(double s) {
  std::ostringstream out;
  out << s;
  return out.str();
}

template <class Driver>
bool runUntilDone(ScenarioContext& ctx, Driver& driver, double within, double& waited) {
  // The small slack absorbs rounding in the sum: ten frames of 0.1 s add up to just under 1.0 and
  // would otherwise run an eleventh.
  while (waited < within - 1e-9) {
    if (driver.update()) return true;
    ctx.runFrame();
    waited += ctx.frameSeconds();
  }
  // The last frame may have finished the job, so the driver gets one more look.
  return driver.update();
}

}  // namespace

void addAutopilotHooks(ScenarioHooks& hooks) {
  hooks.drive = [](ScenarioContext& ctx, fw::GameObject& target, std::optional<double> within) {
    const double limit = within.value_or(kDriveSeconds);
    const std::string name = target.name();
    if (Autopilot::bus() == nullptr) return CheckResult{false, "the autopilot to drive to " + name, "no bus in the scene"};
    DriveTo drive(ctx.runtime(), target);
    double waited = 0.0;
    const bool done = runUntilDone(ctx, drive, limit, waited);
    // A stuck drive also ends with true, so the failure text has to be empty as well.
    if (done && drive.failure().empty()) return CheckResult{true, {}, {}};
    return CheckResult{false, "the bus at " + name + " within " + seconds(limit) + " s",
                       drive.failure().empty() ? "still on the way" : drive.failure()};
  };
  hooks.playLevel = [](ScenarioContext& ctx, std::optional<double> within) {
    const double limit = within.value_or(kLevelSeconds);
    LevelPlayer player(ctx.runtime());
    double waited = 0.0;
    // The result is ignored because it is true for a failed level too; the phase tells them apart.
    runUntilDone(ctx, player, limit, waited);
    if (player.phase() == LevelPlayer::Phase::Complete) return CheckResult{true, {}, {}};
    return CheckResult{false, "the level complete panel within " + seconds(limit) + " s",
                       player.phase() == LevelPlayer::Phase::Failed
                           ? player.failure()
                           : std::string("still ") + LevelPlayer::phaseName(player.phase()) + " after " +
                                 seconds(waited) + " s"};
  };
}

}  // namespace fareway::scenario
