#pragma once

#include "engine/core/runtime_module.hpp"
#include "render/renderer.hpp"

namespace fw {

class Runtime;

// Puts the renderer into the frame: it draws in the draw phase, after
// LateUpdate, into a framebuffer of the size the window last gave. Add it to
// the runtime after the media and UI modules. Without a renderer (the
// window is gone) frames run undrawn.
class RenderModule : public RuntimeModule {
 public:
  explicit RenderModule(Runtime& runtime) : runtime_(runtime) {}

  void setRenderer(Renderer* renderer) { renderer_ = renderer; }

  void setTargetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // Off: frames run without drawing (a minimised window).
  void setDrawing(bool drawing) { drawing_ = drawing; }
  // The scene is drawn from this camera alone (null: the scene's own).
  void setViewCamera(const Camera* camera) { camera_ = camera; }
  // Real seconds the last draw phase took on the CPU.
  double lastDrawSeconds() const { return lastDrawSeconds_; }

  void drawPhase() override;

 private:
  Runtime& runtime_;
  Renderer* renderer_ = nullptr;
  const Camera* camera_ = nullptr;
  int width_ = 1280;
  int height_ = 720;
  bool drawing_ = true;
  double lastDrawSeconds_ = 0.0;
};

}  // namespace fw
