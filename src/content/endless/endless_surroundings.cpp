#include "content/endless/endless_surroundings.hpp"

#include <cmath>

namespace fareway {

void EndlessSurroundings::OnEnable() {
  if (fw::GameObject* start = firstChunk.get()) start->setActive(true);
}

void EndlessSurroundings::LateUpdate() {
  fw::GameObject* plane = ground.get();
  fw::GameObject* b = bus.get();
  if (plane == nullptr || b == nullptr) return;
  const fw::Vec3 p = b->transform().position();
  const fw::Vec3 step{std::round(p.x / kGroundStep) * kGroundStep, 0.0f,
                      std::round(p.z / kGroundStep) * kGroundStep};
  // Moved only when it has to: the ground is solid, and moving it moves its collider.
  if (plane->transform().position() != step) plane->transform().setPosition(step);
}

}  // namespace fareway
