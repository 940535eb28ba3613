#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/core/ref.hpp"
#include "engine/media/mesh.hpp"

namespace fw {

// The GL buffers of the runtime's meshes: uploaded on first use, again when
// a mesh's vertices or triangles visibly changed (counts or bounds), and
// deleted once the mesh is gone. A part of a mesh draws from its whole's.
class MeshCache {
 public:
  struct Gpu {
    GLuint vao = 0;
    GLsizei indexCount = 0;
    std::size_t firstIndex = 0;  // into the vao's index buffer
  };

  MeshCache() = default;
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;
  ~MeshCache();

  // Null for a mesh without triangles.
  const Gpu* get(const Mesh& mesh);
  void sweep();
  std::size_t size() const { return entries_.size(); }
  // Uploads since the cache was made.
  std::uint64_t uploads() const { return uploads_; }

 private:
  struct Entry {
    Ref<Mesh> source;
    Gpu gpu;
    GLuint vbo = 0;
    GLuint ebo = 0;
    std::size_t vertices = 0;
    std::size_t indices = 0;
    Bounds bounds;
  };
  struct Part {
    Ref<Mesh> source;
    Gpu gpu;
  };
  const Gpu* getPart(const Mesh& part, const Mesh& whole);
  void upload(const Mesh& mesh, Entry& entry);
  static void release(Entry& entry);

  std::uint64_t uploads_ = 0;
  std::unordered_map<const Mesh*, Entry> entries_;
  std::unordered_map<const Mesh*, Part> parts_;
};

}  // namespace fw
