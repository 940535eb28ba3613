#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace fw {

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

// A view of the scene. Every enabled camera on an active object draws, in
// order of depth (lowest first, later ones over earlier ones), into its
// viewport. It looks along its object's forward axis (+Z).
class Camera : public Behaviour {
  FW_COMPONENT(Camera)

 public:
  bool receivesFrameUpdates() const override { return false; }
  float depth = 0.0f;
  float fieldOfView = 60.0f;  // degrees, vertical
  float nearClip = 0.3f;      // metres
  float farClip = 1000.0f;    // metres
  CameraClear clear = CameraClear::Skybox;
  Color background{0.19f, 0.30f, 0.47f, 1.0f};  // clear colour, and the sky when the scene has none
  Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};        // x, y, width, height as fractions of the screen

  // World to view, in GL's convention: the camera at the origin looking down -Z.
  Mat4 viewMatrix() const;
  // GL clip space (depth -1 to 1) for a viewport of that width over height.
  Mat4 projectionMatrix(float aspect) const;

  void OnEnable() override;
  void OnDisable() override;
  void reflect(Reflection& r) override;
};

}  // namespace fw
