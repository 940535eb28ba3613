/*
 * Registers the light with the runtime's RenderWorld while it is enabled, and takes its direction
 * from the transform. Without that module, enabling and disabling change nothing.
 */
#include "engine/media/light.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/render_world.hpp"

namespace fw {

Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

void Light::OnEnable() {
  if (auto* world = runtime().module<RenderWorld>()) world->add(*this);
}

void Light::OnDisable() {
  if (auto* world = runtime().module<RenderWorld>()) world->remove(*this);
}

void Light::reflect(Reflection& r) {
  r.field("color", color);
  r.field("intensity", intensity);
  r.field("range", range);
  r.field("spotAngle", spotAngle);
}

}  // namespace fw
