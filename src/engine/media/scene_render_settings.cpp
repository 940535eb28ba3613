/*
 * Gives the reflection system named access to a scene's ambient light and its fog colour, density
 * and distances.
 */
#include "engine/media/scene_render_settings.hpp"

#include "engine/core/reflection.hpp"

namespace fw {

void SceneRenderSettings::reflect(Reflection& r) {
  r.field("ambientLight", settings.ambientLight);
  r.field("fogColor", settings.fogColor);
  r.field("fogDensity", settings.fogDensity);
  r.field("fogStart", settings.fogStart);
  r.field("fogEnd", settings.fogEnd);
}

}  // namespace fw
