/*
 * Turns the route guide's distance to the stop into a speed cap on the bus's car controller at
 * each update. The cap is cleared when there is no stop ahead or the bus is off its route.
 */
#include "game/guide/stop_approach.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.hpp"
#include "game/guide/route_guide.hpp"

namespace fareway {

std::optional<float> StopApproach::capAt(float metres) {
  // The negated test also sends a NaN distance here, so it gives no cap.
  if (!(metres <= kApproach)) return std::nullopt;
  // The speed from which braking at kEasing ends at kArrivalKmh at the stop.
  const float arrival = kArrivalKmh / 3.6f;
  // Worked in m/s: 40 m gives about 44 km/h, 20 m about 32 and 0 m exactly 10. A negative distance
  // counts as 0, so the cap never drops below 10.
  return std::sqrt(arrival * arrival + 2.0f * kEasing * std::max(metres, 0.0f)) * 3.6f;
}

void StopApproach::Update() {
  fw::CarController* c = car.get();
  if (c == nullptr) return;
  const RouteGuide* g = guide.get();
  const bool approaching = g != nullptr && g->stop() != nullptr && g->onRoute;
  c->speedCapKmh = approaching ? capAt(g->toStop) : std::nullopt;
}

void StopApproach::OnDisable() {
  // Update no longer runs once this is disabled, so the last cap would otherwise stay on the car.
  if (fw::CarController* c = car.get()) c->speedCapKmh.reset();
}

void StopApproach::reflect(fw::Reflection& r) {
  r.field("guide", guide);
  r.field("car", car);
}

}  // namespace fareway
