#pragma once

#include <vector>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace fw {

// The triangles a mesh shape reads; a base of the shape so that they are
// there before the shape builds its tree over them.
struct TriangleMeshData {
  TriangleMeshData(std::vector<btScalar> vertices, std::vector<int> indices);
  std::vector<btScalar> vertices;  // x, y, z per vertex
  std::vector<int> indices;        // three per triangle
  btTriangleIndexVertexArray array;
};

// A static triangle mesh shape that owns its triangles.
class TriangleMeshShape final : private TriangleMeshData, public btBvhTriangleMeshShape {
 public:
  TriangleMeshShape(std::vector<btScalar> vertices, std::vector<int> indices)
      : TriangleMeshData(std::move(vertices), std::move(indices)), btBvhTriangleMeshShape(&array, true) {}
};

}  // namespace fw
