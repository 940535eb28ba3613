#pragma once

namespace fw {

class Scene;

// A part of the runtime that joins the frame at fixed phases (physics,
// pointer dispatch, drawing). Phases are described in FRAME.md.
class RuntimeModule {
 public:
  virtual ~RuntimeModule() = default;
  // Phase 3: scaled seconds that passed this frame.
  virtual void physicsPhase(double /*scaledSeconds*/) {}
  // Phase 4, after the input of this frame was latched.
  virtual void inputPhase() {}
  // Phase 8.
  virtual void drawPhase() {}
  // A scene is about to be torn down (its objects still exist).
  virtual void sceneUnloading(Scene&) {}
};

}  // namespace fw
