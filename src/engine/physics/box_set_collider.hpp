#pragma once

#include <vector>

#include "engine/physics/collider.hpp"

namespace fw {

// Many boxes as one static collider (a town's pavements, its trees' trunks):
// cheaper to build and to query than a triangle mesh of the same boxes, and
// solid inside. A tree over the boxes lets rays and contacts visit only
// those near them. Like a triangle mesh it never moves with a rigid body;
// one under a Rigidbody is left out of the body with an error in the log.
class BoxSetCollider final : public Collider {
  FW_COMPONENT(BoxSetCollider)
 public:
  struct Box {
    Vec3 centre{0.0f};  // in the object's local space
    Vec3 size{1.0f};    // full edge lengths
    float yaw = 0.0f;   // degrees about the object's Y axis
  };

  BoxSetCollider() = default;
  explicit BoxSetCollider(std::vector<Box> boxes);

  void setBoxes(std::vector<Box> boxes);
  const std::vector<Box>& boxes() const { return boxes_; }

  std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale, std::string& error) const override;
  bool movable() const override { return false; }
  const char* shapeKind() const override { return "a set of boxes"; }

 private:
  std::vector<Box> boxes_;
};

}  // namespace fw
