#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime_module.hpp"
#include "sdk/analytics/dependency_status.hpp"
#include "sdk/analytics/event.hpp"
#include "sdk/analytics/event_file.hpp"
#include "sdk/common/delivery_queue.hpp"
#include "sdk/common/wall_clock.hpp"

namespace fw {
class Runtime;
}

namespace fw::analytics {

// The predefined user property for how the user signed up.
inline constexpr std::string_view kUserPropertySignUpMethod = "sign_up_method";

// The analytics service. It runs once its dependency check has reported it
// available; from then on every event it is given (while collection is on) is
// recorded and appended to events.jsonl in the data folder. Events given
// before that, or after the check found it unavailable, are dropped. The
// check's completion arrives on the main loop between frames.
//
// One per runtime, added as a module; scripts reach it with
// runtime().module<fw::analytics::Analytics>().
class Analytics final : public RuntimeModule {
 public:
  // How the dependency check answers, for tests and scenarios.
  struct Script {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double latencySeconds = 0.3;  // real seconds the check takes
  };
  using CheckCallback = std::function<void(DependencyStatus status)>;

  Analytics(Runtime& runtime, const std::filesystem::path& dataFolder);
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;
  ~Analytics() override;

  // Checks (and on a phone would repair) what the service needs; `done` gets
  // the answer on the main loop between frames.
  void checkAndFixDependencies(CheckCallback done);
  // The last check reported Available.
  bool available() const { return status_ == DependencyStatus::Available; }
  std::optional<DependencyStatus> dependencyStatus() const { return status_; }

  // On by default; while off, events are dropped.
  void setAnalyticsCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
  bool collectionEnabled() const { return collectionEnabled_; }
  // Attached to every later event; an empty value removes the property.
  void setUserProperty(std::string_view name, std::string_view value);
  const std::vector<UserProperty>& userProperties() const { return userProperties_; }
  // How long the application may stay in the background before its return
  // counts as a new period of use (a new session). 30 minutes by default.
  void setSessionTimeoutDuration(std::chrono::milliseconds timeout) { sessionTimeout_ = timeout; }
  std::chrono::milliseconds sessionTimeoutDuration() const { return sessionTimeout_; }
  int sessionNumber() const { return session_; }

  // logEvent("level_end", {{"level", 3}, {"result", "won"}, {"seconds", 41.5}}).
  void logEvent(std::string_view name, std::vector<Parameter> parameters = {});

  // --- The device's date and time (time stamps, sessions); tests inject one.
  void setClock(sdk::WallClock clock) { clock_ = std::move(clock); }

  // --- Scripting and observation, for tests and scenarios
  Script& script() { return script_; }
  const std::vector<Event>& events() const { return events_; }
  std::size_t eventCount() const { return events_.size(); }
  const std::filesystem::path& eventsFile() const { return file_.path(); }

 private:
  void focusChanged(bool focused);

  Runtime& runtime_;
  sdk::DeliveryQueue queue_;
  EventFile file_;
  Script script_;
  sdk::WallClock clock_ = sdk::systemNow;
  std::optional<DependencyStatus> status_;  // none until a check has answered
  bool collectionEnabled_ = true;
  bool toldDropped_ = false;  // the log has said once that events are dropped
  std::vector<UserProperty> userProperties_;
  std::chrono::milliseconds sessionTimeout_ = std::chrono::minutes(30);
  int session_ = 1;
  std::optional<sdk::WallTime> backgroundSince_;
  std::uint64_t focusSubscription_ = 0;
  std::vector<Event> events_;
};

}  // namespace fw::analytics
