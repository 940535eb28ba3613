/*
 * Records analytics events in memory and appends each as a JSON line to events.jsonl. Events are
 * dropped until the dependency check has delivered an Available status, so that check has to come
 * first. Window focus drives the session number, and each event is stamped with it, the clock time
 * and a copy of the user properties set by then.
 */
#include "sdk/analytics/analytics.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/runtime.hpp"

namespace fw::analytics {

Analytics::Analytics(Runtime& runtime, const std::filesystem::path& dataFolder)
    : runtime_(runtime), queue_(runtime, "analytics"), file_(dataFolder / "events.jsonl", runtime.log()) {
  focusSubscription_ =
      runtime_.services().focusChanged().subscribe([this](bool focused) { focusChanged(focused); });
}

// The subscribed handler captures this, so it must be gone before the object is.
Analytics::~Analytics() { runtime_.services().focusChanged().unsubscribe(focusSubscription_); }

void Analytics::checkAndFixDependencies(CheckCallback done) {
  // The status is captured now, so a script changed during the wait affects later checks only.
  // status_ is set before done runs, so the callback already sees the new availability.
  queue_.schedule(script_.latencySeconds, [this, status = script_.dependencyStatus, done = std::move(done)] {
    status_ = status;
    if (done) done(status);
  });
}

void Analytics::setUserProperty(std::string_view name, std::string_view value) {
  if (name.empty()) {
    runtime_.log().error("An analytics user property needs a name; the value \"" + std::string(value) +
                         "\" was not set");
    return;
  }
  auto it = std::find_if(userProperties_.begin(), userProperties_.end(),
                         [&](const UserProperty& p) { return p.name == name; });
  if (value.empty()) {
    if (it != userProperties_.end()) userProperties_.erase(it);
  } else if (it != userProperties_.end()) {
    it->value = std::string(value);
  } else {
    userProperties_.push_back({std::string(name), std::string(value)});
  }
}

void Analytics::focusChanged(bool focused) {
  const sdk::WallTime now = clock_();
  if (!focused) {
    backgroundSince_ = now;
    return;
  }
  // With a 30-minute timeout, an absence of exactly 30 minutes starts a new session and one of 29
  // does not. Gaining focus with no recorded leave keeps the session.
  if (backgroundSince_ && now - *backgroundSince_ >= sessionTimeout_) ++session_;
  backgroundSince_.reset();
}

void Analytics::logEvent(std::string_view name, std::vector<Parameter> parameters) {
  if (!available()) {
    if (!toldDropped_) {
      toldDropped_ = true;
      runtime_.log().error("Analytics is not available (its dependency check has " +
                           std::string(status_ ? "reported " + std::string(dependencyStatusName(*status_))
                                               : "not answered yet") +
                           "); events are dropped until it reports Available");
    }
    return;
  }
  if (!collectionEnabled_) return;
  if (name.empty()) {
    runtime_.log().error("An analytics event needs a name; an event without one was dropped");
    return;
  }
  // A parameter named twice keeps its last value, in the place of its first.
  std::vector<Parameter> unique;
  // For example a=1, b=2, a=3 becomes a=3, b=2.
  for (Parameter& p : parameters) {
    auto it =
        std::find_if(unique.begin(), unique.end(), [&](const Parameter& u) { return u.name == p.name; });
    if (it != unique.end()) {
      it->value = std::move(p.value);
    } else {
      unique.push_back(std::move(p));
    }
  }
  Event event{std::string(name), std::move(unique), session_, clock_(), userProperties_};
  // Written out first, because the next line moves the event away.
  file_.append(event.toJsonLine());
  events_.push_back(std::move(event));
}

}  // namespace fw::analytics
