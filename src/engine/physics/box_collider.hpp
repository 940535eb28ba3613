#pragma once

#include "engine/physics/collider.hpp"

namespace fw {

// A box, axis-aligned in its object's frame.
class BoxCollider final : public Collider {
  FW_COMPONENT(BoxCollider)
 public:
  BoxCollider() = default;
  explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0.0f));

  // Full edge lengths in the object's local space.
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& size);

  std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale, std::string& error) const override;

 private:
  Vec3 size_{1.0f};
};

}  // namespace fw
