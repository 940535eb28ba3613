#pragma once

#include "engine/core/runtime.hpp"

namespace fareway {

// Holds the place of the gameplay scene "GamePlay" in the scene list until
// the real one is registered: a camera and a notice, built in a few steps.
fw::SceneRecipe gameplayPlaceholderScene();

}  // namespace fareway
