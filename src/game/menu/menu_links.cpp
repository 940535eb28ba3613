/*
 * Names the menu's link strings to reflection, through which content can fill them.
 */
#include "game/menu/menu_links.hpp"

#include "engine/core/reflection.hpp"

namespace fareway {

void MenuLinks::reflect(fw::Reflection& r) {
  r.field("storePage", storePage);
  r.field("developerPage", developerPage);
  r.field("privacyPolicy", privacyPolicy);
}

}  // namespace fareway
