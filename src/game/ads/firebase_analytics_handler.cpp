/*
 * Puts a gate in front of the analytics service. InitializeFirebase_Analytics, called by the
 * start-up check once the service is available, opens it by setting isInitialized, and both forms
 * of LogFirebaseEvent test that flag before they send. The service is looked up anew for each use,
 * and where there is none the calls to it are skipped.
 */
#include "game/ads/firebase_analytics_handler.hpp"

#include <chrono>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "game/ads/fire_base_initializer.hpp"
#include "sdk/analytics/analytics.hpp"

namespace fareway {

void FirebaseAnalyticsHandler::reflectStatics(fw::Reflection& r) { r.field("Instance", Instance); }

void FirebaseAnalyticsHandler::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("isInitialized", isInitialized);
  r.operation("InitializeFirebase_Analytics", &FirebaseAnalyticsHandler::InitializeFirebase_Analytics);
  // The cast picks the one-argument overload; the bare name would be ambiguous between the two.
  r.operation("LogFirebaseEvent",
              static_cast<void (FirebaseAnalyticsHandler::*)(std::string)>(&FirebaseAnalyticsHandler::LogFirebaseEvent));
}

void FirebaseAnalyticsHandler::Awake() {
  if (!Instance) {
    Instance = this;
  } else {
    runtime().destroy(*this);
  }
}

fw::analytics::Analytics* FirebaseAnalyticsHandler::service() const {
  return runtime().module<fw::analytics::Analytics>();
}

void FirebaseAnalyticsHandler::InitializeFirebase_Analytics() {
  countCall(__func__);
  fw::analytics::Analytics* analytics = service();
  log().info("Enabling data collection.");
  if (analytics != nullptr) analytics->setAnalyticsCollectionEnabled(true);
  log().info("Set user properties.");
  if (analytics != nullptr) {
    analytics->setUserProperty(fw::analytics::kUserPropertySignUpMethod, "Google");
    analytics->setSessionTimeoutDuration(std::chrono::minutes(kSessionTimeoutMinutes));
  }
  // Set even when no service was found; events then pass the flag test and stop at the null check
  // of the service instead.
  isInitialized = true;
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(std::string eventName, std::string parameterName,
                                                std::string parameterValue) {
  countCall(__func__);
  if (!isInitialized) return;
  if (fw::analytics::Analytics* analytics = service()) {
    analytics->logEvent(eventName, {fw::analytics::Parameter(std::move(parameterName), std::move(parameterValue))});
  }
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(std::string eventName) {
  countCall(__func__);
  // Stays empty when there is no initializer, so the log line then starts with a space.
  std::string state;
  if (FireBaseInitializer* initializer = FireBaseInitializer::Instance.get()) {
    state = initializer->_firebaseInitialized ? "True" : "False";
  }
  // Logged before the flag test, so a dropped event still leaves a line such as "False
  // level_start".
  log().info(state + " " + eventName);
  if (!isInitialized) return;
  if (fw::analytics::Analytics* analytics = service()) analytics->logEvent(eventName);
}

}  // namespace fareway
