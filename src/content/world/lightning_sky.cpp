#include "content/world/lightning_sky.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/render_world.hpp"

namespace fareway {

void LightningSky::OnEnable() {
  auto* world = runtime().module<fw::RenderWorld>();
  if (world == nullptr || !flashSky) return;
  replaced_ = world->renderSettings().skybox;
  world->renderSettings().skybox = flashSky;
}

void LightningSky::OnDisable() {
  auto* world = runtime().module<fw::RenderWorld>();
  // Only a sky this flash put up is taken down: the scene may have moved on.
  if (world != nullptr && world->renderSettings().skybox.get() == flashSky.get()) {
    world->renderSettings().skybox = replaced_;
  }
  replaced_ = nullptr;
}

void LightningSky::reflect(fw::Reflection& r) { r.field("flashSky", flashSky); }

}  // namespace fareway
