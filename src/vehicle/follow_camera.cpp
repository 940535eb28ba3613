#include "vehicle/follow_camera.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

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
constexpr int kLiftSteps = 4;            // tries, each higher, for an arm clear of a wall behind the target
constexpr float kMaxElevation = 80.0f;   // degrees above the level the arm rises at most
constexpr float kLowerSeconds = 0.6f;    // seconds the risen camera takes to come down again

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
  lift_ = -1.0f;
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
  const Vec3 look = t.position() + Vec3(0.0f, lookHeight, 0.0f);
  // The arm from the look point out to where the camera would stand.
  const float rise = (high ? highHeight : height) - lookHeight;
  const float length = std::sqrt(rise * rise + back * back);
  const float elevation = glm::degrees(std::atan2(rise, back));
  const Quat yaw = quatFromEuler(Vec3(0.0f, heading_, 0.0f));
  const auto armAt = [&](float lift) {
    const float e = glm::radians(std::min(elevation + lift, kMaxElevation));
    return yaw * Vec3(0.0f, length * std::sin(e), -length * std::cos(e));
  };

  Vec3 arm = armAt(0.0f);
  if (length > 1e-4f) {
    // Nothing moves while the camera feels its way out: the scene is
    // brought into the physics world once for all the questions below.
    std::optional<PhysicsWorld::QueryBatch> batch;
    if (auto* physics = runtime().module<PhysicsWorld>()) batch.emplace(*physics);
    // Backed up to a wall, the camera rises over the bus rather than coming
    // in so close that it stands in it: up at once, down again gently.
    float free = clearShare(look, arm, 1.0f, body);
    float needed = 0.0f;
    if (minArm > 0.0f && free * length < minArm && elevation < kMaxElevation) {
      for (int step = 1; step <= kLiftSteps; ++step) {
        needed = (kMaxElevation - elevation) * static_cast<float>(step) / kLiftSteps;
        free = clearShare(look, armAt(needed), 1.0f, body);
        if (free * length >= minArm) break;
      }
    }
    if (immediate || lift_ < 0.0f || needed >= lift_) {
      lift_ = needed;
    } else {
      lift_ += (needed - lift_) * (1.0f - std::exp(-static_cast<float>(seconds) / kLowerSeconds));
      free = clearShare(look, armAt(lift_), 1.0f, body);
    }
    arm = armAt(lift_);
    if (immediate || clearShare_ < 0.0f || free <= clearShare_) {
      // In at once, so the view never passes through the obstacle.
      clearShare_ = free;
    } else {
      const float ease = std::max(smoothing, kMinEaseSeconds);
      const float out =
          clearShare_ + (free - clearShare_) * (1.0f - std::exp(-static_cast<float>(seconds) / ease));
      // Out again only through clear air: what stands between stays between.
      if (!touches(look + arm * out, body)) {
        clearShare_ = out;
      } else if (touches(look + arm * clearShare_, body)) {
        clearShare_ = clearShare(look, arm, clearShare_, body);
      }
    }
  }
  const float tilt = (high ? highPitch : pitch) + std::max(lift_, 0.0f);
  transform().setPositionAndRotation(look + arm * clearShare_, quatFromEuler(Vec3(tilt, heading_, 0.0f)));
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
  r.field("minArm", minArm);
  r.field("highDistance", highDistance);
  r.field("highHeight", highHeight);
  r.field("highPitch", highPitch);
  r.field("viewKey", viewKey);
  r.field("view", view_);
  r.operation("snap", &FollowCamera::snap);
  r.operation("switchView", &FollowCamera::switchView);
}

}  // namespace fw
