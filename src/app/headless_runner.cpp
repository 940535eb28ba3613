/*
 * Plays one level through the autopilot and turns the result into a line of text and an exit code.
 * run has prepare set the static menu selection before it loads the scene, then alternates the
 * autopilot's update with one frame until the player is done, the frame limit is reached or the
 * game asks to quit. The saved counters and the clock are read before the scene loads, so the
 * report can tell what changed.
 */
#include "app/headless_runner.hpp"

#include <cmath>
#include <ostream>

#include "automation/autopilot.hpp"
#include "engine/core/runtime.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game/state/progress.hpp"
#include "replay/recording.hpp"

namespace fareway {

int HeadlessRunner::prepare(const fw::Runtime& runtime) {
  using Selection = MainMenuControllerOrvantaQX_Ridemark;
  Selection::mode = 1;
  Selection::levelNo = 1;
  Selection::carNumber = 1;
  return runtime.buildIndexOf("GamePlay");
}

int HeadlessRunner::run(fw::Runtime& runtime) {
  const int scene = prepare(runtime);
  const int coinsBefore = runtime.prefs().getInt(keys::coins, 0);
  const int levelsBefore = runtime.prefs().getInt(keys::levels, 0);
  const double start = runtime.time().realtimeSinceStartup();
  // Without a given count the limit comes from game time: 900 s at 1/60 s a frame is 54000 frames.
  const auto limit = frames_.value_or(static_cast<std::int64_t>(std::lround(kMaxSeconds / frameSeconds_)));
  const bool quit = runtime.services().quitRequested();
  if (!quit) runtime.loadScene(scene);

  LevelPlayer player(runtime, recording_ != nullptr ? &recording_->boundary() : nullptr);
  std::int64_t ran = 0;
  while (ran < limit && !runtime.services().quitRequested()) {
    // The first frame builds the scene; the autopilot plays from the next one on.
    if (ran > 0 && player.update()) break;
    if (recording_ != nullptr) {
      recording_->frame(frameSeconds_);
    } else {
      runtime.frame(frameSeconds_);
    }
    ++ran;
  }
  const double took = runtime.time().realtimeSinceStartup() - start;
  const int coins = runtime.prefs().getInt(keys::coins, 0) - coinsBefore;
  const int levels = runtime.prefs().getInt(keys::levels, 0);

  out_ << "ran " << ran << " frames, " << took << " s of game time";
  if (runtime.services().quitRequested()) {
    out_ << "; the game asked to quit\n";
    return 0;
  }
  out_ << "; outdoor level 1: ";
  switch (player.phase()) {
    case LevelPlayer::Phase::Complete:
      out_ << "complete";
      break;
    case LevelPlayer::Phase::Failed:
      out_ << "failed (" << player.failure() << ")";
      break;
    default:
      out_ << "stopped " << LevelPlayer::phaseName(player.phase());
      break;
  }
  out_ << "; coins paid " << coins << "; outdoor levels unlocked " << levelsBefore << " -> " << levels
       << "\n";
  // Only a failed level gives 1; running out of frames gives 0, as does the quit request handled
  // above.
  return player.phase() == LevelPlayer::Phase::Failed ? 1 : 0;
}

}  // namespace fareway
