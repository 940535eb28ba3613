#include "game/transport/object_rotation.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace fareway {

void ObjectRotation::reflectStatics(fw::Reflection& r) { r.field("Instance", Instance); }

void ObjectRotation::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("speed", speed);
  r.field("x", x);
  r.field("y", y);
  r.field("z", z);
}

void ObjectRotation::Start() { Instance = this; }

void ObjectRotation::Update() {
  const float degrees = speed * static_cast<float>(time().deltaTime());
  // One turn per set axis, in the order x, y, z.
  if (x) transform().rotate(fw::Vec3(degrees, 0.0f, 0.0f), fw::Space::Self);
  if (y) transform().rotate(fw::Vec3(0.0f, degrees, 0.0f), fw::Space::Self);
  if (z) transform().rotate(fw::Vec3(0.0f, 0.0f, degrees), fw::Space::Self);
}

}  // namespace fareway
