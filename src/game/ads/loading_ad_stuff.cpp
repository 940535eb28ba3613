/*
 * Registers the panel's object references, its countdown length and its text display by name for
 * the reflection system.
 */
#include "game/ads/loading_ad_stuff.hpp"

#include "engine/core/reflection.hpp"
#include "engine/ui/text.hpp"

namespace fareway {

void _loadingAdStuff::reflect(fw::Reflection& r) {
  r.field("Canvas", Canvas);
  r.field("_Timer_Panel", _Timer_Panel);
  r.field("_BackGround", _BackGround);
  r.field("_CountdownTime", _CountdownTime);
  r.field("_CountdownDisplay", _CountdownDisplay);
}

}  // namespace fareway
