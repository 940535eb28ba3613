#pragma once

#include "engine/physics/collider.hpp"

namespace fw {

// A sphere; a non-uniform scale uses its largest component.
class SphereCollider final : public Collider {
  FW_COMPONENT(SphereCollider)
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, const Vec3& center = Vec3(0.0f));

  // Metres before scaling.
  float radius() const { return radius_; }
  void setRadius(float radius);

  std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale, std::string& error) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace fw
