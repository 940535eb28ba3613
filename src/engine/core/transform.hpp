#pragma once

#include <cstdint>

#include "engine/core/math.hpp"

namespace fw {

class GameObject;

enum class Space { Self, World };

// The pose of one object: local position, rotation and scale, with the world
// values derived through the parent chain. The hierarchy itself lives on
// GameObject; this class only does the arithmetic. The world matrix and
// rotation are kept once worked out: a write marks the transform and its
// descendants stale, and the next read works them out again from the parent's.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  // Product of the scales down the chain; exact for unrotated parents.
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  void setPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  // Turns the object so that its forward axis points at target, keeping its
  // up axis as close to worldUp as the direction allows.
  void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
  void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void translate(const Vec3& delta, Space space = Space::Self);

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

  // Grows on every write of this transform; with the parent chain's counts it
  // tells a system (the physics bridge) that the world pose may have moved.
  std::uint64_t changeCount() const { return changes_; }
  std::uint64_t chainChangeCount() const;

  // The world pose may have moved (a write, a new parent): this transform and
  // every one below it work theirs out again when next read.
  void markStale();

  // Watches this transform and those above it: the first write of each
  // after that, and every new parent of any, counts in the runtime's
  // watchedTransformChanges(). A system that keeps world poses (the physics
  // bridge) learns from one number that none moved but those it knows move.
  void watch();
  bool watched() const { return watched_; }
  // Written since it was watched: its writes count no more.
  bool moved() const { return moved_; }
  // Called by the hierarchy when this transform gets another parent or leaves its parent.
  void parentChanged();

 private:
  void changed();
  void countWatchedChange();
  void refresh() const;

  GameObject* owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  std::uint64_t changes_ = 0;
  bool watched_ = false;  // this transform or one below it is watched; see watch()
  bool moved_ = false;    // written while watched
  // A stale transform's descendants are all stale too, so marking stops at one that already is.
  mutable bool stale_ = true;
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace fw
