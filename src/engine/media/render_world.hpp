#pragma once

#include <vector>

#include "engine/core/runtime_module.hpp"
#include "engine/media/render_settings.hpp"

namespace fw {

class Runtime;
class Scene;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

// What there is to draw: the enabled cameras, lights, mesh renderers and
// particle systems of the live scenes (each joins while it is enabled and
// active), and the active scene's render settings. The renderer reads it in
// the draw phase. Add it to the runtime before any scene loads.
class RenderWorld : public RuntimeModule {
 public:
  explicit RenderWorld(Runtime& runtime) : runtime_(runtime) {}

  // The settings of the active scene: those of the SceneRenderSettings on one
  // of its roots, else settings of the module's own that start from the
  // defaults with every scene.
  RenderSettings& renderSettings();
  // The settings that a scene's content gave it; null when it has none.
  static RenderSettings* settingsOf(const Scene& scene);

  const std::vector<Camera*>& cameras() const { return cameras_; }
  // Enabled cameras in drawing order: depth, then the order they were enabled in.
  std::vector<Camera*> camerasByDepth() const;
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

  void sceneUnloading(Scene& scene) override;

  // How finely the 3D scene is drawn, for the whole run: a percentage of the
  // window's pixels across (100, 75, 50), or kAutoResolution for the share
  // that holds the frame rate, which the renderer picks. The UI is always
  // drawn at the window's full resolution.
  static constexpr int kAutoResolution = 0;
  int resolution() const { return resolution_; }
  // Anything but 100, 75, 50 means Auto.
  void setResolution(int percent);

  // Called by the components as they are enabled and disabled.
  void add(Camera& c) { cameras_.push_back(&c); }
  void add(Light& l) { lights_.push_back(&l); }
  void add(MeshRenderer& r) { renderers_.push_back(&r); }
  void add(ParticleSystem& p) { particles_.push_back(&p); }
  void remove(Camera& c);
  void remove(Light& l);
  void remove(MeshRenderer& r);
  void remove(ParticleSystem& p);

 private:
  Runtime& runtime_;
  RenderSettings fallback_;
  int resolution_ = kAutoResolution;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<ParticleSystem*> particles_;
};

}  // namespace fw
