#include "game/transport/object_rotation.hpp"

#include <bit>
#include <cstdint>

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
  // The frame's step is nearly always the last one's: its turns are worked out once
  // (compared bit for bit, so that not even the sign of a zero turn is lost).
  if (!turnsMade_ || std::bit_cast<std::uint32_t>(degrees) != std::bit_cast<std::uint32_t>(turnDegrees_)) {
    turnsMade_ = true;
    turnDegrees_ = degrees;
    turns_ = {fw::quatFromEuler(fw::Vec3(degrees, 0.0f, 0.0f)),
              fw::quatFromEuler(fw::Vec3(0.0f, degrees, 0.0f)),
              fw::quatFromEuler(fw::Vec3(0.0f, 0.0f, degrees))};
  }
  // One turn per set axis, in the order x, y, z, each about the object's own axes.
  fw::Transform& t = transform();
  if (x) t.setLocalRotation(t.localRotation() * turns_[0]);
  if (y) t.setLocalRotation(t.localRotation() * turns_[1]);
  if (z) t.setLocalRotation(t.localRotation() * turns_[2]);
}

}  // namespace fareway
