#pragma once

#include "game/ads/admob_manager.hpp"
#include "game/level/game_play.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway::test {

// Puts a script class's static fields back as a new run of the game starts
// with them. The tests run many games in one process and a static outlives
// every scene, so each fixture that runs the game's scripts starts with
// these. (The Instance handles need none: they read empty once their object
// is gone.)
template <class Script>
void resetStatics();

template <>
inline void resetStatics<MainMenuControllerOrvantaQX_Ridemark>() {
  using Menu = MainMenuControllerOrvantaQX_Ridemark;
  Menu::mode = 0;
  Menu::levelNo = 0;
  Menu::SoundNo = 0;
  Menu::controlNo = 0;
  Menu::carNumber = 0;
  Menu::i = 0;
}

template <>
inline void resetStatics<GamePlay>() {
  GamePlay::DoorBtnPressCounter = 0;
}

template <>
inline void resetStatics<AdmobManager>() {
  AdmobManager::_isInitialized.reset();
}

// The statics of every script class that has any.
inline void resetScriptStatics() {
  resetStatics<MainMenuControllerOrvantaQX_Ridemark>();
  resetStatics<GamePlay>();
  resetStatics<AdmobManager>();
}

// A fresh menu selection, as the menu leaves it for that level and bus.
inline void selectLevel(int mode, int levelNo, int carNumber) {
  using Menu = MainMenuControllerOrvantaQX_Ridemark;
  resetStatics<Menu>();
  Menu::mode = mode;
  Menu::levelNo = levelNo;
  Menu::carNumber = carNumber;
}

}  // namespace fareway::test
