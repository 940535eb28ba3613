#pragma once

#include <gtest/gtest.h>

#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway::test {

// Installs the whole game in runtime and switches to its "GamePlay" scene
// for that menu selection, as the menu's level command leaves it.
inline ::testing::AssertionResult loadGameplay(fw::Runtime& runtime, int mode, int levelNo, int carNumber) {
  installGame(runtime);
  MainMenuControllerOrvantaQX_Ridemark::mode = mode;
  MainMenuControllerOrvantaQX_Ridemark::levelNo = levelNo;
  MainMenuControllerOrvantaQX_Ridemark::carNumber = carNumber;
  if (!runtime.loadScene("GamePlay")) return ::testing::AssertionFailure() << "the GamePlay scene did not load";
  return ::testing::AssertionSuccess();
}

}  // namespace fareway::test
