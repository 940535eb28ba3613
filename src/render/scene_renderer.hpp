#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/media/material.hpp"
#include "engine/media/mesh.hpp"
#include "render/gl_program.hpp"
#include "render/mesh_cache.hpp"
#include "render/particle_renderer.hpp"
#include "render/shader_sources.hpp"

namespace fw {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Material;
class TextureCache;
struct RenderSettings;

// What one camera's view of the scene takes this frame.
struct SceneStats {
  int meshesDrawn = 0;
  int meshesCulled = 0;  // outside the view, or small and wholly in the fog
  int particles = 0;
  std::uint64_t triangles = 0;  // of the meshes drawn
  int pointLitDraws = 0;  // meshes drawn with the point and spot lights that reach them
  int drawCalls = 0;  // that drew the meshes: parts of one mesh that are drawn alike share one
};

// Draws the scene through one camera: its clear or the sky, the opaque
// meshes by texture and front to back, the blended ones back to front, then
// the particles.
// Meshes outside the view are left out, and so are small ones that lie
// wholly beyond the fog's end (they would be flat fog colour).
class SceneRenderer {
 public:
  SceneRenderer(MeshCache& meshes, TextureCache& textures);

  // viewport in framebuffer pixels (x, y from the bottom left, width, height).
  void drawCamera(const Camera& camera, const glm::ivec4& viewport, const RenderSettings& settings,
                  const std::vector<Light*>& lights, const std::vector<MeshRenderer*>& renderers,
                  const std::vector<ParticleSystem*>& particles, SceneStats& stats);

 private:
  // A surface program, the locations of its uniforms that change per draw
  // and the values they hold: on a software renderer every change of them
  // costs more than the draw of a small mesh, so unchanged ones are not sent.
  struct Surface {
    Surface(const std::string& name, bool pointLights, bool exponentialFog);
    GlProgram program;
    GLint model = -1;
    GLint normalMatrix = -1;
    GLint uvTransform = -1;
    GLint color = -1;
    GLint lit = -1;
    bool holdsValues = false;
    Mat4 modelValue{1.0f};
    Vec4 uvTransformValue{0.0f};
    Vec4 colorValue{0.0f};
    int litValue = 0;
  };
  // The surface programs for one kind of fog: without and with point lights.
  struct Surfaces {
    explicit Surfaces(bool exponentialFog);
    Surface plain;
    Surface pointLit;
  };
  struct LocalLight {
    Vec4 position;  // xyz world, w range in metres
    Vec4 color;
    Vec4 spot;  // xyz direction, w cosine of the half cone (-2 for a point light)
  };
  struct Item {
    const Material* material;
    const Mesh* mesh;  // the renderer's own or its far stand-in
    const MeshCache::Gpu* gpu;  // its buffers
    Mat4 model;
    float distance;  // metres from the camera to the bounds' centre
    GLuint texture = 0;
    float groupDistance = 0.0f;  // metres to the nearest opaque item with the same texture
    int lightCount = 0;
    std::array<std::uint16_t, shaders::kMaxPointLights> lights{};  // into local_, nearest first
  };
  // What the GL is already set to, so that a draw sets only what changes.
  struct Bound {
    const Surface* surface = nullptr;
    GLuint texture = 0;
    GLuint vao = 0;
    GLenum frontFace = 0;
    int lightCount = -1;  // the lights the point-lit program holds
    std::array<std::uint16_t, shaders::kMaxPointLights> lights{};
  };

  void gatherLights(const std::vector<Light*>& lights);
  void sortOpaque();
  // The local lights whose range reaches the bounds, nearest first.
  void pickLights(const Bounds& bounds, Item& item) const;
  void drawSky(const Material& sky, const Mat4& viewProjection);
  void setFrameUniforms(const Mat4& viewProjection, const Vec3& eye, const Vec3& forward,
                        const RenderSettings& settings);
  void use(const Surface& surface);
  void uploadLights(const Item& item);
  // Draws items that share their material, model and lights (parts of one
  // mesh in one call); returns the triangles drawn.
  std::uint64_t drawItems(const Item* items, std::size_t count, SceneStats& stats);
  static bool drawnAlike(const Item& a, const Item& b);

  MeshCache& meshes_;
  TextureCache& textures_;
  // For linear fog or none; for exponential fog, made when a camera first needs them.
  std::unique_ptr<Surfaces> linearFog_;
  std::unique_ptr<Surfaces> exponentialFog_;
  Surfaces* surfaces_ = nullptr;  // the ones this camera's fog draws with
  GlProgram sky_;
  std::unique_ptr<Mesh> skyDome_;
  ParticleRenderer particles_;
  Material fallback_{"Default"};  // for renderers without a material
  std::vector<Item> opaque_;
  std::vector<Item> blended_;
  Vec3 sunDirection_{0.0f, -1.0f, 0.0f};
  Vec3 sunColor_{0.0f};
  std::vector<LocalLight> local_;
  Bound bound_;
  std::vector<GLsizei> counts_;  // of the call being gathered: indices of each part
  std::vector<const void*> offsets_;  // and where in the index buffer each starts
};

}  // namespace fw
