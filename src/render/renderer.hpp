#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/texture.hpp"
#include "render/auto_resolution.hpp"
#include "render/glyph_cache.hpp"
#include "render/mesh_cache.hpp"
#include "render/overlay_painter.hpp"
#include "render/scene_renderer.hpp"
#include "render/scene_target.hpp"
#include "render/texture_cache.hpp"
#include "render/ui_renderer.hpp"

namespace fw {

class Camera;
class Runtime;

// What one drawn frame held.
struct FrameStats {
  int cameras = 0;
  SceneStats scene;
  int uiLayers = 0;
  std::size_t uiDrawCalls = 0;
  std::uint64_t textureUploads = 0;  // textures sent to the GL this frame (new or changed)
  std::uint64_t meshUploads = 0;
  float sceneScale = 1.0f;  // the share of the window's pixels across that the 3D scene was drawn at
  bool sceneKept =
      false;  // the scene had not changed: its picture from before was shown (scene is of that frame)
};

// What a frame draws; tests leave parts out to compare pictures.
struct DrawOptions {
  bool ui = true;
  bool overlay = true;
  // The scene seen from this camera alone instead of the scene's own (a
  // replay's free views); it need not belong to a scene.
  const Camera* camera = nullptr;
};

// The OpenGL renderer of a runtime's scene: every enabled camera by depth,
// then the UI canvases, then the overlay. The cameras draw at the run's
// resolution setting (the render world's), into an offscreen picture scaled
// up onto the window when that is less than the window's own (and when the
// scene stands still, kept there and shown again unchanged); the UI and
// the overlay always draw at the window's, laid out for the UI's screen
// size (a replay's is the recorded window's). Needs a current OpenGL 3.3 core
// context for its whole life.
class Renderer {
 public:
  // fontPath: the TrueType file of the UI text. Throws std::runtime_error
  // when a shader does not build or the font cannot be opened.
  explicit Renderer(const std::string& fontPath = FAREWAY_UI_FONT);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  // Draws into the current framebuffer of that size in pixels.
  void drawFrame(Runtime& runtime, int width, int height, const DrawOptions& options = {});
  // Called while drawing, after the UI: what goes over everything.
  void setOverlay(std::function<void(OverlayPainter&)> overlay) { overlay_ = std::move(overlay); }
  // What a whole frame's work took, in seconds, without the waits for the
  // display: the Auto resolution follows it.
  void noteFrameWork(double seconds) { auto_.frame(seconds); }

  // The framebuffer's pixels, top row first (what a screenshot shows).
  std::vector<Rgba8> readPixels(int width, int height) const;
  const FrameStats& lastFrame() const { return stats_; }
  // Text of the GL version and renderer, for the log.
  static std::string describeContext();

 private:
  TextureCache textures_;
  MeshCache meshes_;
  GlyphCache glyphs_;
  SceneRenderer scene_;
  UiRenderer ui_;
  SceneTarget target_;
  AutoResolution auto_;
  // The scene's signature last frame, and whether target_ holds its picture.
  std::optional<std::uint64_t> lastSignature_;
  bool targetHoldsScene_ = false;
  SceneStats keptStats_;  // of the frame whose picture target_ holds
  int keptCameras_ = 0;
  std::function<void(OverlayPainter&)> overlay_;
  FrameStats stats_;
  std::uint64_t frames_ = 0;
};

}  // namespace fw
