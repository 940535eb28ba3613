#pragma once

#include <gtest/gtest.h>

#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "script_statics.hpp"

namespace fareway::test {

// Installs the whole game in runtime and switches to its "GamePlay" scene
// for that menu selection, as the menu's level command leaves it.
inline ::testing::AssertionResult loadGameplay(fw::Runtime& runtime, int mode, int levelNo, int carNumber) {
  installGame(runtime);
  resetScriptStatics();
  selectLevel(mode, levelNo, carNumber);
  if (!runtime.loadScene("GamePlay")) return ::testing::AssertionFailure() << "the GamePlay scene did not load";
  return ::testing::AssertionSuccess();
}

}  // namespace fareway::test
