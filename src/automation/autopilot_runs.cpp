/*
 * Runs an autopilot driver frame by frame against a time limit and turns the outcome into a
 * CheckResult. The three entry points differ in the driver they build, the default limit and the
 * way they read success. They share runUntilDone, which alternates a driver update with a scenario
 * frame and adds up the time, so a call blocks until its run has ended.
 */
#include "automation/autopilot_runs.hpp"

#include <sstream>
#include <string>

#include "automation/autopilot.hpp"
#include "automation/endless_autopilot.hpp"
#include "automation/scenario_context.hpp"
#include "engine/core/runtime.hpp"
#include "game/level/game_play.hpp"

namespace fareway::scenario {

namespace {

constexpr double kDriveSeconds = 300.0;        // unscaled seconds a `drive` may take without `within`
constexpr double kLevelSeconds = 600.0;        // the same for `play-level`
constexpr double kSecondsPerChunk = 30.0;      // the same for each chunk of `play-endless`
constexpr double kEndlessStartSeconds = 30.0;  // and for its start, before the first chunk

std::string seconds(double s) {
  std::ostringstream out;
  out << s;
  return out.str();
}

// Runs frames until the driver is done or within seconds have passed; waited counts them.
template <class Driver>
bool runUntilDone(ScenarioContext& ctx, Driver& driver, double within, double& waited) {
  // The 1e-9 absorbs rounding in the sum: ten frames of 0.1 s add up to 0.9999999999999999, which
  // would otherwise let an eleventh frame run against a limit of 1 s.
  while (waited < within - 1e-9) {
    if (driver.update()) return true;
    ctx.runFrame();
    waited += ctx.frameSeconds();
  }
  // The last frame may have brought the driver to its goal, so it is asked once more. With a limit
  // of 0 this is its sole update.
  return driver.update();
}

}  // namespace

CheckResult driveTo(ScenarioContext& ctx, fw::GameObject& target, std::optional<double> within) {
  const double limit = within.value_or(kDriveSeconds);
  // Copied before frames run, so the failure text does not depend on the target still existing
  // after them.
  const std::string name = target.name();
  if (Autopilot::bus() == nullptr)
    return CheckResult{false, "the autopilot to drive to " + name, "no bus in the scene"};
  DriveTo drive(ctx.runtime(), target);
  double waited = 0.0;
  const bool done = runUntilDone(ctx, drive, limit, waited);
  // Being done is not enough: a drive that ended with a failure text counts as failed.
  if (done && drive.failure().empty()) return CheckResult{true, {}, {}};
  return CheckResult{false, "the bus at " + name + " within " + seconds(limit) + " s",
                     drive.failure().empty() ? "still on the way" : drive.failure()};
}

CheckResult playLevel(ScenarioContext& ctx, std::optional<double> within) {
  const double limit = within.value_or(kLevelSeconds);
  LevelPlayer player(ctx.runtime());
  double waited = 0.0;
  // The result is not needed, since the phase tells complete, failed and still playing apart.
  runUntilDone(ctx, player, limit, waited);
  if (player.phase() == LevelPlayer::Phase::Complete) return CheckResult{true, {}, {}};
  return CheckResult{false, "the level complete panel within " + seconds(limit) + " s",
                     player.phase() == LevelPlayer::Phase::Failed
                         ? player.failure()
                         : std::string("still ") + LevelPlayer::phaseName(player.phase()) + " after " +
                               seconds(waited) + " s"};
}

CheckResult playEndless(ScenarioContext& ctx, int chunks, std::optional<double> within) {
  // For 10 chunks the default is 30 + 30 * 10 = 330 s.
  const double limit = within.value_or(kEndlessStartSeconds + kSecondsPerChunk * chunks);
  EndlessPlayer player(ctx.runtime(), chunks);
  double waited = 0.0;
  runUntilDone(ctx, player, limit, waited);
  if (player.phase() == EndlessPlayer::Phase::Done) return CheckResult{true, {}, {}};
  const std::string expected =
      "the bus past " + std::to_string(chunks) + " chunks within " + seconds(limit) + " s";
  if (player.phase() == EndlessPlayer::Phase::Failed) return CheckResult{false, expected, player.failure()};
  return CheckResult{false, expected,
                     "past " + std::to_string(player.passed()) + " after " + seconds(waited) + " s"};
}

}  // namespace fareway::scenario
