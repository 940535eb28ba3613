/*
 * Runs the analytics start-up as a chain. Awake claims the shared Instance, OnFireBase asks the
 * service for a dependency check, and an Available answer leads to InitializeFirebase, which hands
 * over to the analytics forwarder. Any other answer is logged and ends the chain, with the reason
 * left in _dependencyStatus.
 */
#include "game/ads/fire_base_initializer.hpp"

#include <string>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "game/ads/firebase_analytics_handler.hpp"
#include "sdk/analytics/analytics.hpp"

namespace fareway {

void FireBaseInitializer::reflectStatics(fw::Reflection& r) { r.field("Instance", Instance); }

void FireBaseInitializer::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("_dependencyStatus", _dependencyStatus);
  r.field("_firebaseInitialized", _firebaseInitialized);
  r.operation("OnFireBase", &FireBaseInitializer::OnFireBase);
  r.operation("InitializeFirebase", &FireBaseInitializer::InitializeFirebase);
}

void FireBaseInitializer::Awake() {
  // A later copy stops here, before it could replace Instance or ask for a second check.
  if (Instance) return;
  Instance = this;
  // Only an object without a parent is asked to outlive the scene; under a parent no such request
  // is made.
  if (gameObject().parent() == nullptr) runtime().dontDestroyOnLoad(gameObject());
  OnFireBase();
}

void FireBaseInitializer::OnFireBase() {
  countCall(__func__);
  fw::analytics::Analytics* analytics = runtime().module<fw::analytics::Analytics>();
  if (analytics == nullptr) {
    // A run without the service (no data folder to keep its events in).
    _dependencyStatus = fw::analytics::DependencyStatus::UnavailableMissing;
    log().error("Could not resolve all Firebase dependencies: " +
                std::string(fw::analytics::dependencyStatusName(_dependencyStatus)));
    return;
  }
  // The answer comes between frames; this component may be gone by then.
  fw::Ref<FireBaseInitializer> self(this);
  analytics->checkAndFixDependencies([self](fw::analytics::DependencyStatus status) {
    FireBaseInitializer* initializer = self.get();
    if (initializer == nullptr) return;
    initializer->_dependencyStatus = status;
    if (status == fw::analytics::DependencyStatus::Available) {
      initializer->InitializeFirebase();
    } else {
      initializer->log().error("Could not resolve all Firebase dependencies: " +
                               std::string(fw::analytics::dependencyStatusName(status)));
    }
  });
}

void FireBaseInitializer::InitializeFirebase() {
  countCall(__func__);
  // Set whether or not a forwarder exists; the forwarder's own isInitialized tells whether its
  // set-up ran. LogFirebaseEvent puts this flag in its log line.
  _firebaseInitialized = true;
  if (FirebaseAnalyticsHandler* forwarder = FirebaseAnalyticsHandler::Instance.get()) {
    forwarder->InitializeFirebase_Analytics();
  }
}

}  // namespace fareway
