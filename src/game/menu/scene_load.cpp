/*
 * Asks the runtime for a scene by number in Start and reflects no fields.
 */
#include "game/menu/scene_load.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"

namespace fareway {

void SceneLoad::Start() { runtime().loadScene(kMenuBuildIndex); }

void SceneLoad::reflect(fw::Reflection&) {}

}  // namespace fareway
