#pragma once

#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/media/mesh.hpp"

namespace fareway {

// Gathers many simple shapes into one mesh, so that a whole street of
// buildings is one renderer (and one collider) rather than hundreds.
class MeshBatch {
 public:
  explicit MeshBatch(std::string name) : mesh_(std::make_unique<fw::Mesh>(std::move(name))) {}

  // A box of that size, its base centred on base, turned yawDegrees about Y.
  // Its faces repeat the texture once every uvMetres metres.
  void addBox(const fw::Vec3& base, const fw::Vec3& size, float yawDegrees = 0.0f, float uvMetres = 0.0f);
  // A flat rectangle facing up, centred on centre, turned yawDegrees about Y.
  void addQuad(const fw::Vec3& centre, const fw::Vec2& size, float yawDegrees = 0.0f, float uvMetres = 0.0f);
  // A flat rectangle facing up at height y from min to max (x, z), its texture
  // repeating every uvMetres from uvOrigin (x, z), so that rectangles with the
  // same origin tile one picture.
  void addTiledRect(const fw::Vec2& min, const fw::Vec2& max, float y, float uvMetres, const fw::Vec2& uvOrigin);
  // Every triangle of source, placed by the transform.
  void addMesh(const fw::Mesh& source, const fw::Mat4& transform);

  bool empty() const { return mesh_->vertices.empty(); }
  std::unique_ptr<fw::Mesh> finish();

 private:
  std::unique_ptr<fw::Mesh> mesh_;
};

}  // namespace fareway
