#include "vehicle/follow_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/media/camera.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace fw {
namespace {

constexpr float kMinEaseSeconds = 0.1f;  // the camera never springs back out faster than this

// Degrees in (-180, 180].
float wrapDegrees(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  if (degrees <= 0.0f) degrees += 360.0f;
  return degrees - 180.0f;
}

// The heading of a forward vector: degrees of turn about +Y from +Z toward +X.
float headingOf(const Vec3& forward) {
  if (std::fabs(forward.x) < 1e-6f && std::fabs(forward.z) < 1e-6f) return 0.0f;
  return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace

Camera* FollowCamera::renderingCamera() const {
  GameObject* pivot = gameObject().child(0);
  GameObject* holder = pivot != nullptr ? pivot->child(0) : nullptr;
  return holder != nullptr ? holder->getComponent<Camera>() : nullptr;
}

void FollowCamera::snap() { place(0.0, true); }

void FollowCamera::Start() { snap(); }

void FollowCamera::LateUpdate() { place(time().deltaTime(), false); }

void FollowCamera::place(double seconds, bool immediate) {
  GameObject* followed = target.get();
  if (followed == nullptr) return;
  const Transform& t = followed->transform();

  const float wanted = headingOf(t.forward());
  if (immediate || smoothing <= 0.0f) {
    heading_ = wanted;
  } else {
    const float share = 1.0f - std::exp(-static_cast<float>(seconds) / smoothing);
    heading_ = wrapDegrees(heading_ + wrapDegrees(wanted - heading_) * share);
  }

  const Quat yaw = quatFromEuler(Vec3(0.0f, heading_, 0.0f));
  const Vec3 look = t.position() + Vec3(0.0f, lookHeight, 0.0f);
  const Vec3 behind = t.position() + yaw * Vec3(0.0f, height, -distance);
  Vec3 position = behind;

  const Vec3 offset = behind - look;
  const float full = glm::length(offset);
  if (full > 1e-4f) {
    const float free = occlusion ? glm::length(unobstructed(look, behind) - look) / full : 1.0f;
    if (immediate || clearShare_ < 0.0f || free <= clearShare_) {
      // In at once, so the view never passes through the obstacle.
      clearShare_ = free;
    } else {
      const float ease = std::max(smoothing, kMinEaseSeconds);
      clearShare_ += (free - clearShare_) * (1.0f - std::exp(-static_cast<float>(seconds) / ease));
    }
    clearShare_ = std::min(clearShare_, 1.0f);
    position = look + offset * clearShare_;
  }
  transform().setPositionAndRotation(position, quatFromEuler(Vec3(pitch, heading_, 0.0f)));
}

Vec3 FollowCamera::unobstructed(const Vec3& from, const Vec3& wanted) const {
  auto* physics = runtime().module<PhysicsWorld>();
  if (physics == nullptr) return wanted;
  const Rigidbody* own = target ? target->getComponentInParent<Rigidbody>() : nullptr;
  const auto hit = physics->raycast(from, wanted, CollisionMask::Solid, own);
  if (!hit) return wanted;
  const Vec3 offset = wanted - from;
  const float full = glm::length(offset);
  const float distanceFree = std::max(hit->distance - occlusionMargin, 0.0f);
  return from + offset * (std::min(distanceFree, full) / full);
}

void FollowCamera::reflect(Reflection& r) {
  r.field("target", target);
  r.field("distance", distance);
  r.field("height", height);
  r.field("pitch", pitch);
  r.field("smoothing", smoothing);
  r.field("occlusion", occlusion);
  r.field("lookHeight", lookHeight);
  r.field("occlusionMargin", occlusionMargin);
  r.operation("snap", &FollowCamera::snap);
}

}  // namespace fw
