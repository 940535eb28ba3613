/*
 * Lets Bullet read triangles straight from vectors that the mesh data owns.
 */
#include "engine/physics/triangle_mesh_shape.hpp"

namespace fw {

// The array is declared last, so it points into vectors already filled: 6 indices make 2
// triangles.
TriangleMeshData::TriangleMeshData(std::vector<btScalar> v, std::vector<int> i)
    : vertices(std::move(v)),
      indices(std::move(i)),
      array(static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(vertices.size() / 3), vertices.data(), 3 * static_cast<int>(sizeof(btScalar))) {}

}  // namespace fw
