// The main menu's screen commands: main menu, mode and level selection, exit.
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/core/shown.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game/state/progress.hpp"

namespace fareway {

// Commands are matched as exact strings, and a value that fits no branch only reaches countCall.
// Each change of screen hides the panel being left as well as showing the one entered, so a new
// command has to do both or two panels stay up together.
void MainMenuControllerOrvantaQX_Ridemark::MainMenuSelection(std::string value) {
  countCall(__func__);
  if (value == "play") {
    showCameras(false, true, false);
    tap();
    setShown(mainMenuPanel, false);
    setShown(CarSelecitonPanel, true);
  } else if (value == "setting") {
    tap();
    setShown(mainMenuPanel, false);
    setShown(settingPanel, true);
  } else if (value == "backfromsetting") {
    tap();
    setShown(mainMenuPanel, true);
    setShown(settingPanel, false);
  } else if (value == "backfrommodeselection") {
    showCameras(false, true, false);
    tap();
    setShown(CarSelecitonPanel, true);
    setShown(ModeSelectionPanel, false);
  } else if (value == "backfromlevel") {
    showCameras(false, false, true);
    // showCameras has no flag for levelSelectionCam, so this camera is switched separately here,
    // undoing what Modeselection turned on.
    setShown(levelSelectionCam, false);
    tap();
    setShown(ModeSelectionPanel, true);
    // Both level lists are hidden, whichever mode opened them. The size test keeps a LevelPanel
    // with fewer than two entries from being read past its end.
    for (std::size_t k = 0; k < 2 && k < LevelPanel.size(); ++k) setShown(LevelPanel[k], false);
    setShown(levelSelectionPanel, false);
  } else if (value == "exit") {
    tap();
    setShown(mainMenuPanel, false);
    setShown(exitPanel, true);
  } else if (value == "rateus") {
    tap();
    openLink(links.storePage);
  } else if (value == "more") {
    tap();
    openLink(links.developerPage);
  } else if (value == "policy") {
    tap();
    openLink(links.privacyPolicy);
  } else if (value == "Steering" || value == "Arrows") {
    const bool wheel = value == "Steering";
    tap();
    // The stored flag and the steering mode use different numbers: "Steering" stores 1 but sets
    // mode 2, while "Arrows" is 0 in both. The stored value therefore can't be passed on as the
    // mode.
    prefs().setInt(keys::control, wheel ? 1 : 0);
    log().info(value);
    setMobileSteeringMode(wheel ? 2 : 0);
    StartSequence(SuccessChanged());
  }
}

void MainMenuControllerOrvantaQX_Ridemark::Modeselection(std::string value) {
  countCall(__func__);
  // Unknown names leave before the interstitial is requested or mode changes, which also lets the
  // last branch below stand for "Endless" alone.
  if (value != "Outdoor" && value != "Indoor" && value != "Endless") return;
  requestLoadingInterstitial();
  if (value == "Outdoor") {
    setShown(mainMenuPanel, false);
    setShown(levelSelectionCam, true);
    if (!LevelPanel.empty()) setShown(LevelPanel[0], true);
    setShown(levelSelectionPanel, true);
    showCameras(false, false, false);
    // Mode 1 goes with LevelPanel[0] and mode 2 with LevelPanel[1]; Progress::unlockKey relies on
    // the same numbering.
    mode = 1;
    tap();
    setShown(ModeSelectionPanel, false);
  } else if (value == "Indoor") {
    showCameras(false, false, false);
    setShown(levelSelectionCam, true);
    mode = 2;
    tap();
    setShown(levelSelectionPanel, true);
    if (LevelPanel.size() > 1) setShown(LevelPanel[1], true);
    setShown(ModeSelectionPanel, false);
  } else {
    showCameras(false, false, false);
    setShown(levelSelectionCam, true);
    // Endless has no level list, so this branch goes straight to loading and levelNo keeps its
    // former value. The mode is set before load_Loading starts because the gameplay scene takes
    // its selection from these statics.
    mode = 3;
    tap();
    setShown(ModeSelectionPanel, false);
    setShown(loadingPanel, true);
    StartSequence(load_Loading());
  }
}

void MainMenuControllerOrvantaQX_Ridemark::LevelsSelection(std::string value) {
  countCall(__func__);
  // Exactly "Level1" to "Level15": no sign, no leading zero, no other case.
  int level = 0;
  // Whole strings are compared, so "Level12" matches at n = 12 and not at n = 1. "Level16" matches
  // nothing, level stays 0 and the method returns with levelNo untouched.
  for (int n = 1; n <= kLastLevelCommand; ++n) {
    if (value == "Level" + std::to_string(n)) level = n;
  }
  if (level == 0) return;
  levelNo = level;
  tap();
  setShown(loadingPanel, true);
  setShown(levelSelectionPanel, false);
  StartSequence(load_Loading());
}

// "no" reverses the panel swap made by the "exit" command of MainMenuSelection; other values do
// nothing.
void MainMenuControllerOrvantaQX_Ridemark::ExitSelection(std::string value) {
  countCall(__func__);
  if (value == "yes") {
    tap();
    runtime().services().quit();
  } else if (value == "no") {
    tap();
    setShown(exitPanel, false);
    setShown(mainMenuPanel, true);
  }
}

// Opens the same address as "rateus", but without the call to tap().
void MainMenuControllerOrvantaQX_Ridemark::adslink() {
  countCall(__func__);
  openLink(links.storePage);
}

}  // namespace fareway
