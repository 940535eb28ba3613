#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace fw {
class Material;
}

namespace fareway {

// The sky's share of a lightning flash: while the flash's object is active
// the scene's sky is the lit storm cloud, and the sky it replaced comes back
// when the flash goes out.
class LightningSky : public fw::Behaviour {
  FW_COMPONENT(LightningSky)
 public:
  bool receivesFrameUpdates() const override { return false; }

  fw::Ref<fw::Material> flashSky;

  void OnEnable() override;
  void OnDisable() override;
  void reflect(fw::Reflection& r) override;

 private:
  fw::Ref<fw::Material> replaced_;
};

}  // namespace fareway
