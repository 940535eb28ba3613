#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace fw {

class Camera;
class GameObject;
class Rigidbody;

// The chase camera. It places its own object behind and above the target,
// turned with the target's heading and tilted down by pitch, after every
// frame's updates. The rig's rendering camera is the camera on the first
// child of its first child, carried along with the rig.
//
// The heading follows the target's with a lag of `smoothing` seconds, so the
// view swings round in a corner instead of being bolted to the bus; and it
// leads the target's own by where its turning takes it in `lookAhead`
// seconds, so the view turns into a corner as the bus does. With occlusion
// on, a solid object or a tree's crown between the target and the camera
// pulls the camera in to just in front of it. Occlusion or not, the camera
// never stands inside anything: a ball of `occlusionMargin` about it keeps
// clear of every solid and every sight-only collider.
//
// Backed up to a wall, it rises over the bus rather than come in nearer
// than `minArm`.
//
// A second view looks down on the bus from high above (the high view):
// switchView() and the view key go from one to the other and back.
class FollowCamera : public Behaviour {
  FW_COMPONENT(FollowCamera)

 public:
  enum class View { Chase = 0, High = 1 };

  Ref<GameObject> target;
  float distance = 16.0f;       // metres behind the target, along the ground
  float height = 6.0f;          // metres above the target's origin
  float pitch = 15.0f;          // degrees the camera looks down
  float smoothing = 0.3f;       // seconds the heading lags the target's; 0 follows rigidly
  float lookAhead = 0.0f;       // seconds of the target's turning the heading leads by
  float maxLead = 30.0f;        // degrees the heading leads by at most
  bool occlusion = true;        // pull in in front of obstacles between the target and the camera
  float lookHeight = 1.5f;      // metres above the target's origin where the occlusion ray starts
  float occlusionMargin = 0.5f; // metres the camera keeps from anything, ahead of it or beside it
  // Metres from the look point the camera comes in to at the least, so that
  // it never stands in the target itself: nearer, it rises over the target.
  // 0 lets it come all the way in.
  float minArm = 0.0f;

  float highDistance = 14.0f;  // metres behind the target in the high view
  float highHeight = 30.0f;    // metres above the target's origin in the high view
  float highPitch = 60.0f;     // degrees the high view looks down
  std::string viewKey = "c";   // the key that switches the view; empty for none

  View view() const { return view_; }
  // From the chase view to the high view, or back.
  void switchView();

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
  // The heading, in degrees, that the target will have after lookAhead
  // seconds of turning as it turns now.
  float ledHeading(float heading, const Rigidbody* body) const;
  // Share of the way from look out to look + offset, up to `upTo`, where the
  // camera stands clear of everything but the target's own body; obstacles
  // between are avoided only with occlusion on.
  float clearShare(const Vec3& look, const Vec3& offset, float upTo, const Rigidbody* own) const;
  // Whether the camera's ball at `at` touches anything but own.
  bool touches(const Vec3& at, const Rigidbody* own) const;

  View view_ = View::Chase;
  float heading_ = 0.0f;    // degrees, the smoothed yaw the camera looks along
  float lift_ = -1.0f;      // degrees the arm is raised over its wanted angle; < 0 before the first frame
  // Share of the way from the look point out to the wanted place where the
  // camera stands, 1 when nothing is in the way; < 0 before the first frame.
  float clearShare_ = -1.0f;
};

}  // namespace fw
