#pragma once

#include "engine/core/game_object.hpp"

namespace fareway {

// Shows or hides a scene object that the scene may have left unset.
inline void setShown(const fw::Ref<fw::GameObject>& object, bool shown) {
  if (fw::GameObject* o = object.get()) o->setActive(shown);
}

}  // namespace fareway
