#pragma once

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "game/menu/menu_links.hpp"

namespace fw {
class AssetLibrary;
}

namespace fareway {

class MainMenuControllerOrvantaQX_Ridemark;

// What the steps of one build of the menu scene share: the objects made so
// far, which later steps fill and wire to the controller.
struct MenuBuild {
  fw::AssetLibrary& assets;
  MenuLinks links;

  MainMenuControllerOrvantaQX_Ridemark* controller = nullptr;
  fw::GameObject* root = nullptr;  // the controller's object
  // The controller's children, in this order: the loading sequence hides
  // child 1 (the showroom) and shows child 6 (the loading tip).
  fw::GameObject* sounds = nullptr;       // 0
  fw::GameObject* showroom = nullptr;     // 1
  fw::GameObject* lighting = nullptr;     // 2
  fw::GameObject* cameras = nullptr;      // 3
  fw::GameObject* poses = nullptr;        // 4
  fw::GameObject* canvas = nullptr;       // 5
  fw::GameObject* loadingTip = nullptr;   // 6
};

// The fact sheet of a bus in the garage: its body's kind, size and seats,
// its top speed and a line about it.
std::string busFacts(int bus);

// The build steps, in order.
void buildMenuRoot(MenuBuild& build, fw::Scene& scene);
void buildShowroom(MenuBuild& build);
void buildDisplayBuses(MenuBuild& build, int firstBus, int lastBus);
void buildMainScreens(MenuBuild& build);
void buildGarageScreens(MenuBuild& build);
void buildLevelSelection(MenuBuild& build);
void buildLoadingScreen(MenuBuild& build);

}  // namespace fareway
