#pragma once

#include "engine/core/runtime.hpp"

namespace fareway {

// The scene the platform opens first (build index 0): a splash with the
// start-up loader, which opens the menu scene at once, and the root that
// keeps the process-long objects across every scene load.
fw::SceneRecipe startupLoaderScene();

}  // namespace fareway
