/*
 * Slides a texture sideways every frame by an offset worked out from the clock.
 */
#include "game/level/moving_textures.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/time.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh_renderer.hpp"

namespace fareway {

void MovingTextures::reflect(fw::Reflection& r) { r.field("speed", speed); }

void MovingTextures::Update() {
  auto* renderer = gameObject().getComponent<fw::MeshRenderer>();
  if (renderer == nullptr) return;
  // Derived from total time, not added up per frame, so frame rate cannot make it drift: speed 0.5
  // at 10 seconds gives 5.0.
  const double offset = time().time() * static_cast<double>(speed);
  renderer->material().setTextureOffset(fw::Material::kMainTexture,
                                        fw::Vec2(static_cast<float>(offset), 0.0f));
}

}  // namespace fareway
