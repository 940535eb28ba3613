/*
 * Appends boxes, ground rectangles and whole meshes to one growing list of vertices and indices.
 * Each shape first notes how many vertices are already there and adds that to its own indices, so
 * its triangles keep their own corners whatever the order of calls. finish() computes the bounds
 * and moves the mesh out, leaving the batch without one, so it must be the last call.
 */
#include "content/gameplay/mesh_batch.hpp"

#include <cmath>

namespace fareway {

namespace {

const fw::Mesh& unitBox() {
  static const std::unique_ptr<fw::Mesh> box = fw::Mesh::box("UnitBox", fw::Vec3(1.0f));
  return *box;
}

// glm multiplies on the right, so a point is scaled first, then turned, then moved: the scale runs
// along the shape's own axes.
fw::Mat4 placement(const fw::Vec3& at, float yawDegrees, const fw::Vec3& scale) {
  fw::Mat4 m = glm::translate(fw::Mat4(1.0f), at);
  m = glm::rotate(m, glm::radians(yawDegrees), fw::Vec3(0.0f, 1.0f, 0.0f));
  return glm::scale(m, scale);
}

}  // namespace

void MeshBatch::addMesh(const fw::Mesh& source, const fw::Mat4& transform) {
  const auto base = static_cast<std::uint32_t>(mesh_->vertices.size());
  // The inverse transpose keeps normals square to their faces under uneven scaling. It needs an
  // invertible transform, so no side may be zero.
  const fw::Mat4 normals = glm::transpose(glm::inverse(transform));
  for (const fw::Vertex& v : source.vertices) {
    fw::Vertex out = v;
    out.position = fw::Vec3(transform * fw::Vec4(v.position, 1.0f));
    out.normal = glm::normalize(fw::Vec3(normals * fw::Vec4(v.normal, 0.0f)));
    mesh_->vertices.push_back(out);
  }
  for (std::uint32_t i : source.indices) mesh_->indices.push_back(base + i);
}

void MeshBatch::addBox(const fw::Vec3& base, const fw::Vec3& size, float yawDegrees, float uvMetres) {
  const auto first = mesh_->vertices.size();
  addMesh(unitBox(), placement(base + fw::Vec3(0.0f, size.y * 0.5f, 0.0f), yawDegrees, size));
  if (uvMetres <= 0.0f) return;
  // Each face of the unit box carries its texture once; stretch it to repeat by the face's size.
  for (std::size_t i = 0; i < 24; ++i) {
    // The unturned normal tells which face this is. At uvMetres 2, a 6 x 3 x 4 box repeats 3 x 1.5
    // times on its z faces, 2 x 1.5 on its x faces and 3 x 2 on top.
    const fw::Vertex& local = unitBox().vertices[i];
    fw::Vertex& v = mesh_->vertices[first + i];
    const fw::Vec3 n = glm::abs(local.normal);
    fw::Vec2 extent{size.x, size.y};
    if (n.x > 0.5f) extent = {size.z, size.y};
    if (n.y > 0.5f) extent = {size.x, size.z};
    v.uv = local.uv * extent / uvMetres;
  }
}

void MeshBatch::addQuad(const fw::Vec3& centre, const fw::Vec2& size, float yawDegrees, float uvMetres) {
  const fw::Mat4 m = placement(centre, yawDegrees, fw::Vec3(1.0f));
  const auto base = static_cast<std::uint32_t>(mesh_->vertices.size());
  const float hx = size.x * 0.5f;
  const float hz = size.y * 0.5f;
  const fw::Vec2 uv = uvMetres > 0.0f ? size / uvMetres : fw::Vec2(1.0f);
  const fw::Vec3 corners[4] = {{-hx, 0.0f, hz}, {hx, 0.0f, hz}, {hx, 0.0f, -hz}, {-hx, 0.0f, -hz}};
  const fw::Vec2 uvs[4] = {{0.0f, 0.0f}, {uv.x, 0.0f}, {uv.x, uv.y}, {0.0f, uv.y}};
  for (int i = 0; i < 4; ++i) {
    mesh_->vertices.push_back({fw::Vec3(m * fw::Vec4(corners[i], 1.0f)), fw::Vec3(0.0f, 1.0f, 0.0f), uvs[i]});
  }
  // (b - a) x (c - a) points up for a, b, c = 0, 1, 2 in this order.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_->indices.push_back(base + i);
}

void MeshBatch::addTiledRect(const fw::Vec2& min, const fw::Vec2& max, float y, float uvMetres,
                             const fw::Vec2& uvOrigin) {
  const auto base = static_cast<std::uint32_t>(mesh_->vertices.size());
  // The corners in addQuad's order; v grows toward -z, as it does there.
  const fw::Vec2 corners[4] = {{min.x, max.y}, {max.x, max.y}, {max.x, min.y}, {min.x, min.y}};
  for (const fw::Vec2& c : corners) {
    // Taken from the position, so neighbours join: at uvMetres 4 and origin 0, both rectangles
    // meeting at x = 10 have u = 2.5 there. uvMetres must not be zero.
    const fw::Vec2 uv{(c.x - uvOrigin.x) / uvMetres, (uvOrigin.y - c.y) / uvMetres};
    mesh_->vertices.push_back({fw::Vec3(c.x, y, c.y), fw::Vec3(0.0f, 1.0f, 0.0f), uv});
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_->indices.push_back(base + i);
}

std::unique_ptr<fw::Mesh> MeshBatch::finish() {
  mesh_->recalculateBounds();
  return std::move(mesh_);
}

}  // namespace fareway
