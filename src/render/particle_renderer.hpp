#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/math.hpp"
#include "render/gl_program.hpp"

namespace fw {

class Camera;
class ParticleSystem;
class TextureCache;
struct RenderSettings;

// Draws particle systems as quads that face the camera, one draw call a
// system: additive ones as they come, blended ones sorted far to near.
class ParticleRenderer {
 public:
  explicit ParticleRenderer(TextureCache& textures);
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;
  ~ParticleRenderer();

  // Expects the camera's viewport and depth buffer bound; returns the particles drawn.
  int draw(const Camera& camera, const Mat4& viewProjection, const RenderSettings& settings,
           const std::vector<ParticleSystem*>& systems);

 private:
  struct Vertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
  };
  void ensureIndices(std::size_t quads);

  TextureCache& textures_;
  GlProgram program_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint ebo_ = 0;
  std::size_t vertexCapacity_ = 0;
  std::size_t indexQuads_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<std::pair<float, std::size_t>> order_;  // distance, particle index
};

}  // namespace fw
