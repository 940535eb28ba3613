#pragma once

#include "engine/core/runtime.hpp"
#include "game/menu/menu_links.hpp"

namespace fw {
class AssetLibrary;
}

namespace fareway {

// The menu scene "MainMenu": main menu, settings, exit confirmation, garage,
// mode and level selection, loading screen, driven by the main menu
// controller. Built in several steps so that a background load spreads it
// over frames. The assets it makes are shared through the library.
fw::SceneRecipe mainMenuScene(fw::AssetLibrary& assets, MenuLinks links);

}  // namespace fareway
