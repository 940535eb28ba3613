#pragma once

#include "content/gameplay/gameplay_content.hpp"
#include "engine/core/runtime.hpp"

namespace fw {
class AssetLibrary;
}

namespace fareway {

// The gameplay scene "GamePlay": the town, the bus and its cameras, the
// heads-up display and panels, and every level of both level modes, built
// in several steps so that a background load can spread it across frames.
fw::SceneRecipe gameplayScene(fw::AssetLibrary& assets, GameplayContent content);

}  // namespace fareway
