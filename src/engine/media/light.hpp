#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace fw {

enum class LightType { Directional, Point, Spot };

// A light source. It shines along its object's forward axis (directional,
// spot) or from its position (point, spot) while enabled and active.
class Light : public Behaviour {
  FW_COMPONENT(Light)

 public:
  bool receivesFrameUpdates() const override { return false; }
  LightType type = LightType::Directional;
  Color color;
  float intensity = 1.0f;    // multiplies color
  float range = 10.0f;       // metres, point and spot lights
  float spotAngle = 30.0f;   // degrees, full cone of a spot light

  Vec3 direction() const;  // world, unit length

  void OnEnable() override;
  void OnDisable() override;
  void reflect(Reflection& r) override;
};

}  // namespace fw
