#pragma once

#include <array>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// Spins its object about its own axes (signs, windmills).
class ObjectRotation : public fw::Behaviour {
  FW_COMPONENT(ObjectRotation)
 public:
  float speed = 0.0f;  // degrees per second of scaled time
  bool x = false;
  bool y = false;
  bool z = false;
  // The instance that started last.
  static inline fw::Ref<ObjectRotation> Instance;

  static void reflectStatics(fw::Reflection& r);
  void reflect(fw::Reflection& r) override;

  void Start() override;
  void Update() override;

 private:
  // The turns about x, y and z for turnDegrees_, kept while the frame's step stays the same.
  bool turnsMade_ = false;
  float turnDegrees_ = 0.0f;
  std::array<fw::Quat, 3> turns_{};
};

}  // namespace fareway
