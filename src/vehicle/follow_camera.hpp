#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace fw {

class Camera;
class GameObject;

// The chase camera. It places its own object behind and above the target,
// turned with the target's heading and tilted down by pitch, after every
// frame's updates. The rig's rendering camera is the camera on the first
// child of its first child, carried along with the rig.
//
// The heading follows the target's with a lag of `smoothing` seconds, so the
// view swings round in a corner instead of being bolted to the bus. With
// occlusion on, a solid object between the target and the camera pulls the
// camera in to just in front of it.
class FollowCamera : public Behaviour {
  FW_COMPONENT(FollowCamera)

 public:
  Ref<GameObject> target;
  float distance = 16.0f;       // metres behind the target, along the ground
  float height = 6.0f;          // metres above the target's origin
  float pitch = 15.0f;          // degrees the camera looks down
  float smoothing = 0.3f;       // seconds the heading lags the target's; 0 follows rigidly
  bool occlusion = true;        // pull in in front of obstacles between the target and the camera
  float lookHeight = 1.5f;      // metres above the target's origin where the occlusion ray starts
  float occlusionMargin = 0.3f; // metres the camera keeps in front of an obstacle

  // The camera component on the first child of the first child; null when the
  // rig has none.
  Camera* renderingCamera() const;
  // Places the camera behind the target at once, without the heading's lag.
  void snap();

  void Start() override;
  void LateUpdate() override;
  void reflect(Reflection& r) override;

 private:
  void place(double seconds, bool immediate);
  // The point where the camera would stand, pulled in front of obstacles.
  Vec3 unobstructed(const Vec3& from, const Vec3& wanted) const;

  float heading_ = 0.0f;    // degrees, the smoothed yaw the camera looks along
  // Share of the way from the look point out to the wanted place where the
  // camera stands, 1 when nothing is in the way; < 0 before the first frame.
  float clearShare_ = -1.0f;
};

}  // namespace fw
