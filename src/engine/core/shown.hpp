#pragma once

#include "engine/core/game_object.hpp"

namespace fw {

// Shows or hides a scene object that the scene may have left unset.
inline void setShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->setActive(shown);
}

}  // namespace fw
