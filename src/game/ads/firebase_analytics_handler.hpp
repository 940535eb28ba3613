#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

namespace fw::analytics {
class Analytics;
}

namespace fareway {

// Passes the ad analytics events on to the analytics service once that has
// been set up; until then every event is dropped. Lives on an object kept
// across scene loads; a second forwarder removes itself.
class FirebaseAnalyticsHandler : public fw::Behaviour {
  FW_COMPONENT(FirebaseAnalyticsHandler)
 public:
  static inline fw::Ref<FirebaseAnalyticsHandler> Instance;
  bool isInitialized = false;  // the analytics service has been set up

  static void reflectStatics(fw::Reflection& r);
  void reflect(fw::Reflection& r) override;
  // Works through its operations, callbacks and sequences only, never per frame.
  bool receivesFrameUpdates() const override { return false; }

  void Awake() override;

  void InitializeFirebase_Analytics();
  // One event with one text parameter; nothing is logged.
  void LogFirebaseEvent(std::string eventName, std::string parameterName, std::string parameterValue);
  // An event without parameters, after a log line with the start-up state.
  void LogFirebaseEvent(std::string eventName);

  // How long the service may go without use before it counts a new period of use.
  static constexpr int kSessionTimeoutMinutes = 30;

 private:
  fw::analytics::Analytics* service() const;
};

}  // namespace fareway
