/*
 * Registers an ad placement's two platform ids for reflection by name.
 */
#include "game/ads/ad_unit_ids.hpp"

#include "engine/core/reflection.hpp"

namespace fareway {

void AdUnitIds::reflect(fw::Reflection& r) {
  r.field("ANDROID", ANDROID);
  r.field("IOS", IOS);
}

}  // namespace fareway
