#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/sequence.hpp"

namespace fareway {

// A scene marker for where ads used to be pre-loaded. The ad manager loads
// every unit itself once the network is initialised, so enabling or
// disabling this component does nothing and AdsLoading is never started.
class LoadAds : public fw::Behaviour {
  FW_COMPONENT(LoadAds)
 public:
  void reflect(fw::Reflection& r) override;
  // Works through its operations, callbacks and sequences only, never per frame.
  bool receivesFrameUpdates() const override { return false; }

  void OnEnable() override {}
  void OnDisable() override {}

 private:
  fw::Sequence AdsLoading();
};

}  // namespace fareway
