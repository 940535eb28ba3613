/*
 * Finds the first level object active in the hierarchy, searching the first list before the
 * second, and returns the route component it carries.
 */
#include "game/guide/level_route.hpp"

#include "game/level/level_seletion.hpp"

namespace fareway {

LevelRoute* LevelRoute::active() {
  LevelSeletion* selection = LevelSeletion::Instance.get();
  if (selection == nullptr) return nullptr;
  for (const auto* list : {&selection->levels, &selection->levelsTwo}) {
    for (const auto& level : *list) {
      if (level && level->activeInHierarchy()) return level->getComponent<LevelRoute>();
    }
  }
  return nullptr;
}

}  // namespace fareway
