#pragma once

#include "engine/core/behaviour.hpp"
#include "sdk/analytics/dependency_status.hpp"

namespace fareway {

// Checks at start that the analytics service can run, then sets up the
// analytics forwarder. Only the first one does anything; a later copy stays
// idle.
class FireBaseInitializer : public fw::Behaviour {
  FW_COMPONENT(FireBaseInitializer)
 public:
  static inline fw::Ref<FireBaseInitializer> Instance;
  fw::analytics::DependencyStatus _dependencyStatus = fw::analytics::DependencyStatus::UnavailableOther;
  bool _firebaseInitialized = false;  // the check succeeded and the forwarder was set up

  static void reflectStatics(fw::Reflection& r);
  void reflect(fw::Reflection& r) override;
  // Works through its operations, callbacks and sequences only, never per frame.
  bool receivesFrameUpdates() const override { return false; }

  void Awake() override;

  void OnFireBase();
  void InitializeFirebase();
};

}  // namespace fareway
