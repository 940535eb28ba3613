/*
 * Asks the runtime for the scene called "MainMenu" in Start and reflects no fields.
 */
#include "game/menu/splash_loading.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"

namespace fareway {

void splash_loading::Start() { runtime().loadScene("MainMenu"); }

void splash_loading::reflect(fw::Reflection&) {}

}  // namespace fareway
