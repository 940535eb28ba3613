#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/media/asset.hpp"

namespace fw {

struct Vertex {
  Vec3 position{0.0f};  // metres, in the mesh's own space
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
};

// An axis-aligned box; empty() until something was added.
struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  bool valid = false;

  bool empty() const { return !valid; }
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  void encapsulate(const Vec3& p);
  bool contains(const Vec3& p, float tolerance = 1e-5f) const;
};

// Triangle geometry. Space is the runtime's: +X right, +Y up, +Z forward.
// Front faces: for a triangle (a, b, c), (b - a) x (c - a) points out of the
// front (along the normals). Through the renderer's GL view (which mirrors Z)
// front faces come out clockwise on screen, and the renderer culls by that.
class Mesh final : public Asset {
 public:
  explicit Mesh(std::string name) : Asset(std::move(name)) {}
  std::string_view kind() const override { return "mesh"; }

  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle

  std::size_t triangleCount() const { return (whole() != nullptr ? partIndexCount_ : indices.size()) / 3; }
  const Bounds& bounds() const { return bounds_; }
  // Call after changing the vertices (or, for a part, the whole's).
  void recalculateBounds();

  // A part of another mesh: the triangles of whole's indices [firstIndex,
  // firstIndex + indexCount), drawn from whole's buffers, so that parts of
  // one mesh with the same material go to the GL in one call while each is
  // still left out on its own when out of view. A part's bounds are those of
  // its triangles; its own vertices and indices stay empty.
  static std::unique_ptr<Mesh> part(std::string name, Mesh& whole, std::size_t firstIndex, std::size_t indexCount);
  const Mesh* whole() const { return whole_.get(); }  // empty unless a part (or once the whole is gone)
  // The triangles it draws: its own indices into its own vertices, or a
  // part's range of its whole's indices into the whole's vertices.
  std::span<const std::uint32_t> drawnIndices() const;
  const std::vector<Vertex>& drawnVertices() const { return whole() != nullptr ? whole()->vertices : vertices; }
  std::size_t firstIndex() const { return firstIndex_; }  // into whole's indices
  std::size_t partIndexCount() const { return partIndexCount_; }

  // A box of that size centred on the origin; 24 vertices, 4 per face, each
  // face's texture covering it once.
  static std::unique_ptr<Mesh> box(std::string name, const Vec3& size);
  // Upright along Y, centred on the origin, with caps; segments around (at least 3).
  static std::unique_ptr<Mesh> cylinder(std::string name, float radius, float height, int segments);
  // UV sphere; segments around (at least 3) and rings from pole to pole (at least 2).
  static std::unique_ptr<Mesh> sphere(std::string name, float radius, int segments, int rings);
  // Flat on XZ facing +Y, centred on the origin; subdivisions per side (at least 1);
  // the texture repeats uvRepeat times across each side.
  static std::unique_ptr<Mesh> plane(std::string name, float width, float depth, int subdivisions = 1,
                                     float uvRepeat = 1.0f);
  // A flat strip of that width along a polyline (at least two points, following
  // the points' heights), facing up. Corners are mitred so the strip keeps its
  // width through bends (the mitre is capped at 4 times the half width on
  // hairpins). u runs 0 at the left edge to 1 at the right edge; v is the
  // distance along the line divided by metresPerRepeat. Consecutive equal
  // points are skipped; fewer than two distinct points give an empty mesh.
  static std::unique_ptr<Mesh> roadStrip(std::string name, const std::vector<Vec3>& points, float width,
                                         float metresPerRepeat = 10.0f);

 private:
  Bounds bounds_;
  Ref<Mesh> whole_;
  std::size_t firstIndex_ = 0;
  std::size_t partIndexCount_ = 0;
};

}  // namespace fw
