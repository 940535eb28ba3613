#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/media/material.hpp"
#include "render/gl_program.hpp"
#include "render/particle_renderer.hpp"
#include "render/shader_sources.hpp"

namespace fw {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Material;
class MeshCache;
class TextureCache;
struct RenderSettings;

// What one camera's view of the scene takes this frame.
struct SceneStats {
  int meshesDrawn = 0;
  int meshesCulled = 0;  // outside the view
  int particles = 0;
  std::uint64_t triangles = 0;  // of the meshes drawn
};

// Draws the scene through one camera: its clear or the sky, the opaque
// meshes front to back, the blended ones back to front, then the particles.
class SceneRenderer {
 public:
  SceneRenderer(MeshCache& meshes, TextureCache& textures);

  // viewport in framebuffer pixels (x, y from the bottom left, width, height).
  void drawCamera(const Camera& camera, const glm::ivec4& viewport, const RenderSettings& settings,
                  const std::vector<Light*>& lights, const std::vector<MeshRenderer*>& renderers,
                  const std::vector<ParticleSystem*>& particles, SceneStats& stats);

 private:
  struct LightSet {
    Vec3 sunDirection{0.0f, -1.0f, 0.0f};
    Vec3 sunColor{0.0f};
    int points = 0;
    Vec4 pointPosition[shaders::kMaxPointLights];
    Vec4 pointColor[shaders::kMaxPointLights];
    Vec4 pointSpot[shaders::kMaxPointLights];
  };
  struct Item {
    const MeshRenderer* renderer;
    const Material* material;
    Mat4 model;
    float distance;  // metres from the camera to the bounds' centre
  };
  static LightSet gatherLights(const std::vector<Light*>& lights, const Vec3& eye);
  void drawSky(const Material& sky, const Mat4& viewProjection);
  void setFrameUniforms(const Mat4& viewProjection, const Vec3& eye, const RenderSettings& settings,
                        const LightSet& lights);
  // Returns the triangles drawn.
  std::uint64_t drawItem(const Item& item);

  MeshCache& meshes_;
  TextureCache& textures_;
  GlProgram surface_;
  GlProgram sky_;
  ParticleRenderer particles_;
  GLuint emptyVao_ = 0;
  Material fallback_{"Default"};  // for renderers without a material
  std::vector<Item> opaque_;
  std::vector<Item> blended_;
  // Uniform locations of the surface program that change per draw.
  GLint uModel_ = -1;
  GLint uNormalMatrix_ = -1;
  GLint uUvTransform_ = -1;
  GLint uColor_ = -1;
  GLint uLit_ = -1;
};

}  // namespace fw
