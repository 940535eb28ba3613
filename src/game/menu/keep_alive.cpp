/*
 * Hands its object to the runtime on start, so scene loads spare it.
 */
#include "game/menu/keep_alive.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"

namespace fareway {

void KeepAlive::Start() { runtime().dontDestroyOnLoad(gameObject()); }

void KeepAlive::reflect(fw::Reflection&) {}

}  // namespace fareway
