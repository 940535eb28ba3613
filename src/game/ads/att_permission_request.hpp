#pragma once

#include "engine/core/behaviour.hpp"

namespace fareway {

// A scene marker for the tracking-permission question. The game runs where
// no such question exists, so nothing is asked when it is created.
class AttPermissionRequest : public fw::Behaviour {
  FW_COMPONENT(AttPermissionRequest)
 public:
  void reflect(fw::Reflection& r) override;
  // Works through its operations, callbacks and sequences only, never per frame.
  bool receivesFrameUpdates() const override { return false; }

  void Awake() override {}
};

}  // namespace fareway
