/*
 * Sets up game runs for the replay tests and reads off how they ended, so that a recorded run and
 * its replay can be compared. A recording is made by capturing the start state, installing the
 * game and running it headless under a recorder; a replay begins by restoring that state from the
 * file's header before the game is installed. The bus and the menu are found through the scripts'
 * static instances, so the readings have to be taken while the run's runtime is alive.
 */
#include "recorded_runs.hpp"

#include <sstream>

#include "app/headless_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "replay/recording.hpp"
#include "replay/start_state.hpp"
#include "script_statics.hpp"
#include "sdk/ads/mobile_ads.hpp"
#include "sdk/analytics/analytics.hpp"
#include "temp_folder.hpp"

namespace fareway::replay {

Pose busPose() {
  const PlayerCollisionControl* handler = PlayerCollisionControl::Instance.get();
  const fw::GameObject* bus = handler != nullptr ? handler->Player.get() : nullptr;
  if (bus == nullptr) return {};
  return {bus->transform().position(), bus->transform().rotation()};
}

void startAsRecorded(const ReplayReader& reader, fw::Runtime& runtime, const std::filesystem::path& folder) {
  restoreStart(reader.header().start, runtime, folder);
  GameOptions options;
  options.dataFolder = folder;
  options.consentDialog = reader.header().start.window;
  installGame(runtime, options);
}

void noteSdks(fw::Runtime& runtime, Ending& e) {
  if (auto* ads = runtime.module<fw::ads::MobileAds>()) {
    e.consent = ads->consentInformation().choice();
    e.adsStarted = ads->isInitialized();
  }
  if (auto* analytics = runtime.module<fw::analytics::Analytics>())
    e.analyticsEvents = analytics->eventCount();
  // Added up, not set: adsClosed grows by one per matching log line, so a second call with the
  // same e would count the lines again.
  for (const auto& line : runtime.log().lines()) {
    if (line.text.find("full screen content closed") != std::string::npos) ++e.adsClosed;
  }
  const MainMenuControllerOrvantaQX_Ridemark* menu = MainMenuControllerOrvantaQX_Ridemark::Instance.get();
  e.outdoorLevelsShown = menu != nullptr && !menu->LevelPanel.empty() && menu->LevelPanel[0] &&
                         menu->LevelPanel[0]->activeInHierarchy();
}

Ending recordDemo(std::int64_t frames) {
  test::resetScriptStatics();
  fw::test::TempFolder folder;
  fw::Runtime runtime;
  runtime.random().seed(7);
  // Captured before installGame, with the same seed 7 that the generator just got. The first scene
  // and the selection are filled in after prepare(), and the Recording is made from the completed
  // state.
  StartState start = captureStart(runtime, folder.path(), 7, false);
  GameOptions options;
  options.dataFolder = folder.path();
  installGame(runtime, options);
  start.firstScene = HeadlessRunner::prepare(runtime);
  start.selection = currentSelection();
  Recording recording(runtime, start, kFrame, std::nullopt);
  runtime.loadScene(start.firstScene);
  std::ostringstream out;
  HeadlessRunner runner(frames, kFrame, out);
  runner.setRecording(&recording);
  runner.run(runtime);
  return {recording.recorder().file(), busPose(), runtime.prefs().entries(), std::nullopt,
          recording.recorder().frames()};
}

}  // namespace fareway::replay
