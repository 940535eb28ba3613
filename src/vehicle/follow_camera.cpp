#include "vehicle/follow_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/input.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/media/camera.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace fw {
namespace {

constexpr float kMinEaseSeconds = 0.1f;  // the camera never springs back out faster than this
constexpr int kClearSteps = 6;           // halvings that find how far out the camera is clear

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

void FollowCamera::switchView() {
  view_ = view_ == View::Chase ? View::High : View::Chase;
  // The new view is where it is at once, not a swoop from the old one.
  clearShare_ = -1.0f;
}

void FollowCamera::snap() { place(0.0, true); }

void FollowCamera::Start() { snap(); }

void FollowCamera::LateUpdate() {
  if (!viewKey.empty() && input().getKeyDown(viewKey)) switchView();
  place(time().deltaTime(), false);
}

float FollowCamera::ledHeading(float heading, const Rigidbody* body) const {
  if (body == nullptr || lookAhead <= 0.0f) return heading;
  const float turnRate = glm::degrees(body->angularVelocity().y);  // degrees per second, + to the right
  return heading + std::clamp(turnRate * lookAhead, -maxLead, maxLead);
}

void FollowCamera::place(double seconds, bool immediate) {
  GameObject* followed = target.get();
  if (followed == nullptr) return;
  const Transform& t = followed->transform();
  const Rigidbody* body = followed->getComponentInParent<Rigidbody>();

  const float wanted = ledHeading(headingOf(t.forward()), body);
  if (immediate || smoothing <= 0.0f) {
    heading_ = wanted;
  } else {
    const float share = 1.0f - std::exp(-static_cast<float>(seconds) / smoothing);
    heading_ = wrapDegrees(heading_ + wrapDegrees(wanted - heading_) * share);
  }

  const bool high = view_ == View::High;
  const float back = high ? highDistance : distance;
  const float up = high ? highHeight : height;
  const Quat yaw = quatFromEuler(Vec3(0.0f, heading_, 0.0f));
  const Vec3 look = t.position() + Vec3(0.0f, lookHeight, 0.0f);
  const Vec3 behind = t.position() + yaw * Vec3(0.0f, up, -back);
  Vec3 position = behind;

  const Vec3 offset = behind - look;
  if (glm::length(offset) > 1e-4f) {
    const float free = clearShare(look, offset, 1.0f, body);
    if (immediate || clearShare_ < 0.0f || free <= clearShare_) {
      // In at once, so the view never passes through the obstacle.
      clearShare_ = free;
    } else {
      const float ease = std::max(smoothing, kMinEaseSeconds);
      const float out =
          clearShare_ + (free - clearShare_) * (1.0f - std::exp(-static_cast<float>(seconds) / ease));
      // Out again only through clear air: what stands between stays between.
      if (!touches(look + offset * out, body)) {
        clearShare_ = out;
      } else if (touches(look + offset * clearShare_, body)) {
        clearShare_ = clearShare(look, offset, clearShare_, body);
      }
    }
    position = look + offset * clearShare_;
  }
  transform().setPositionAndRotation(position, quatFromEuler(Vec3(high ? highPitch : pitch, heading_, 0.0f)));
}

bool FollowCamera::touches(const Vec3& at, const Rigidbody* own) const {
  auto* physics = runtime().module<PhysicsWorld>();
  return physics != nullptr && physics->sphereTouches(at, occlusionMargin, CollisionMask::Sight, own);
}

float FollowCamera::clearShare(const Vec3& look, const Vec3& offset, float upTo, const Rigidbody* own) const {
  auto* physics = runtime().module<PhysicsWorld>();
  if (physics == nullptr || upTo <= 0.0f) return std::max(upTo, 0.0f);
  const float full = glm::length(offset);
  float share = upTo;
  // With occlusion, in front of the first thing in the way; without it, so
  // only when the camera would stand inside something.
  if (occlusion || touches(look + offset * share, own)) {
    if (const auto hit = physics->raycast(look, look + offset * share, CollisionMask::Sight, own)) {
      share = std::min(share, std::max(hit->distance - occlusionMargin, 0.0f) / full);
    }
  }
  if (!touches(look + offset * share, own)) return share;
  // Beside a wall met at a slant the ball still touches it: further in.
  float clear = 0.0f;
  for (int i = 0; i < kClearSteps; ++i) {
    const float mid = (clear + share) * 0.5f;
    (touches(look + offset * mid, own) ? share : clear) = mid;
  }
  return clear;
}

void FollowCamera::reflect(Reflection& r) {
  r.field("target", target);
  r.field("distance", distance);
  r.field("height", height);
  r.field("pitch", pitch);
  r.field("smoothing", smoothing);
  r.field("lookAhead", lookAhead);
  r.field("maxLead", maxLead);
  r.field("occlusion", occlusion);
  r.field("lookHeight", lookHeight);
  r.field("occlusionMargin", occlusionMargin);
  r.field("highDistance", highDistance);
  r.field("highHeight", highHeight);
  r.field("highPitch", highPitch);
  r.field("viewKey", viewKey);
  r.field("view", view_);
  r.operation("snap", &FollowCamera::snap);
  r.operation("switchView", &FollowCamera::switchView);
}

}  // namespace fw
