#pragma once

#include "engine/core/math.hpp"
#include "engine/media/material.hpp"

namespace fw {

enum class FogMode { Off, Linear, Exponential };

// The look of a whole scene: its sky, its ambient light and its fog.
struct RenderSettings {
  Ref<Material> skybox;                          // none: cameras clear to their background colour
  Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};  // light every surface gets from everywhere
  FogMode fog = FogMode::Off;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;   // per metre, for Exponential
  float fogStart = 0.0f;      // metres from the camera, for Linear
  float fogEnd = 300.0f;      // metres from the camera, for Linear
};

}  // namespace fw
