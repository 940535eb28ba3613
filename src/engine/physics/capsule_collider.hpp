#pragma once

#include "engine/physics/collider.hpp"

namespace fw {

enum class CapsuleAxis { X, Y, Z };

// A capsule along one local axis: a cylinder with half-sphere caps.
class CapsuleCollider final : public Collider {
  FW_COMPONENT(CapsuleCollider)
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, CapsuleAxis axis = CapsuleAxis::Y, const Vec3& center = Vec3(0.0f));

  // Metres before scaling.
  float radius() const { return radius_; }
  void setRadius(float radius);
  // Total length along the axis, caps included, metres before scaling; never less than two radii.
  float height() const { return height_; }
  void setHeight(float height);
  CapsuleAxis axis() const { return axis_; }
  void setAxis(CapsuleAxis axis);

  std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale, std::string& error) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleAxis axis_ = CapsuleAxis::Y;
};

}  // namespace fw
