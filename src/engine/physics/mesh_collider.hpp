#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/collider.hpp"

namespace fw {

// A static triangle mesh (roads, terrain, buildings). It never moves with a
// rigid body: one under a Rigidbody is left out of the body with an error in
// the log. As a trigger it would only notice its surface, so a mesh trigger is
// refused the same way.
class MeshCollider final : public Collider {
  FW_COMPONENT(MeshCollider)
 public:
  MeshCollider() = default;
  MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);

  // Vertices in the object's local space; three indices a triangle.
  void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }

  std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale, std::string& error) const override;
  bool movable() const override { return false; }
  const char* shapeKind() const override { return "a triangle mesh"; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace fw
