/*
 * Checks a triangle list and bakes the scale into flat arrays for a TriangleMeshShape. The first
 * bad index or vertex ends the build with null and a message, which PhysicsWorld::place logs as it
 * leaves the collider out. setMesh checks nothing, so bad data shows only when the shape is built.
 */
#include "engine/physics/mesh_collider.hpp"

#include <cmath>

#include "engine/physics/triangle_mesh_shape.hpp"

namespace fw {

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const Vec3& scale, std::string& error) const {
  if (indices_.empty() || indices_.size() % 3 != 0) {
    error = "a mesh needs three indices a triangle, it has " + std::to_string(indices_.size());
    return nullptr;
  }
  std::vector<int> indices;
  indices.reserve(indices_.size());
  for (std::size_t i = 0; i < indices_.size(); ++i) {
    // Tested before the cast to int; four vertices allow indices 0 to 3.
    if (indices_[i] >= vertices_.size()) {
      error = "index " + std::to_string(i) + " of the mesh is " + std::to_string(indices_[i]) + ", past its " +
              std::to_string(vertices_.size()) + " vertices";
      return nullptr;
    }
    indices.push_back(static_cast<int>(indices_[i]));
  }
  std::vector<btScalar> vertices;
  vertices.reserve(vertices_.size() * 3);
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    const Vec3 v = vertices_[i] * scale;
    // Looks at the scaled vertex, so a product that overflows is caught too; a vertex no triangle
    // uses still counts.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      error = "vertex " + std::to_string(i) + " of the mesh is not a finite point";
      return nullptr;
    }
    vertices.insert(vertices.end(), {v.x, v.y, v.z});
  }
  return std::make_unique<TriangleMeshShape>(std::move(vertices), std::move(indices));
}

}  // namespace fw
