// The game as installGame makes it, seen through the scenario runner.

#include "content/game_setup.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "automation/scenario_runner.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/audio_system.hpp"
#include "engine/media/render_world.hpp"
#include "engine/ui/ui_module.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "script_statics.hpp"

namespace fareway {
namespace {

using test::resetScriptStatics;
using test::selectLevel;

TEST(GameSetup, InstallsTheModulesTheScriptClassesAndTheStartupScene) {
  fw::Runtime runtime;
  installGame(runtime);
  EXPECT_NE(runtime.module<fw::AudioSystem>(), nullptr);
  EXPECT_NE(runtime.module<fw::RenderWorld>(), nullptr);
  EXPECT_NE(runtime.module<fw::UiModule>(), nullptr);
  // An assertion that ends the test, because the next line asks for scene 0 and needs at least one
  // to exist.
  ASSERT_GE(runtime.sceneCount(), 1);
  EXPECT_EQ(runtime.sceneNameAt(0), "Startup");
  // Scripts are looked up by the same text that scenario lines use, so a class missing here could
  // not be reached by name there.
  EXPECT_NE(runtime.scripts().find("MainMenuControllerOrvantaQX_Ridemark"), nullptr);
  EXPECT_NE(runtime.scripts().find("StartupNotice"), nullptr);
}

TEST(GameSetup, SelectWritesTheMenuSelection) {
  fw::Runtime runtime;
  installGame(runtime);
  // The selection lives in static members, which outlast a Runtime; without the reset, values from
  // an earlier test in this process could carry over.
  resetScriptStatics();
  scenario::ScenarioRunner runner(runtime);
  std::ostringstream out;
  std::ostringstream err;
  // The second select names only carNumber, and the last expect shows that mode keeps its 2:
  // fields not named are left alone.
  const int status = runner.runText(
      "select mode=2 levelNo=7\n"
      "expect field MainMenuControllerOrvantaQX_Ridemark.mode 2\n"
      "expect field MainMenuControllerOrvantaQX_Ridemark.levelNo 7\n"
      "select carNumber=3\n"
      "expect field MainMenuControllerOrvantaQX_Ridemark.carNumber 3\n"
      "expect field MainMenuControllerOrvantaQX_Ridemark.mode 2\n",
      "select.scn", out, err);
  EXPECT_EQ(status, 0) << out.str() << err.str();
  // Reads the C++ statics directly, so the test does not rest on the runner's own field lookup.
  // levelNo is still 7 after the second select.
  EXPECT_EQ(MainMenuControllerOrvantaQX_Ridemark::levelNo, 7);
  EXPECT_EQ(MainMenuControllerOrvantaQX_Ridemark::carNumber, 3);
}

}  // namespace
}  // namespace fareway
