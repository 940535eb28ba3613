/*
 * Returns the bus to the route held by the guide, by request or, on the endless road, by a check
 * made on each update. One precondition test serves the button, the key and the automatic case
 * alike, and PutBack repeats it because it can also be called from outside. Moving the bus also
 * rewinds the guide's progress, so that both agree on the place along the route.
 */
#include "game/guide/back_on_road.hpp"

#include <cmath>

#include "engine/core/input.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/guide/route_guide.hpp"
#include "game/level/truck_load.hpp"
#include "vehicle/follow_camera.hpp"

namespace fareway {

bool BackOnRoad::canPutBack() const {
  const RouteGuide* g = guide.get();
  const fw::GameObject* b = bus.get();
  if (g == nullptr || b == nullptr || g->leg() == RouteGuide::Leg::None || g->progress().empty())
    return false;
  const auto* body = b->getComponent<fw::Rigidbody>();
  return b->activeInHierarchy() && body != nullptr && !body->isKinematic() && time().timeScale() > 0.0;
}

void BackOnRoad::PutBack() {
  if (!canPutBack()) return;
  const RouteProgress& route = guide->progress();
  const std::size_t last = route.putBackPoint();
  const fw::Vec3 heading = route.headingAt(route.alongOf(last));
  fw::Transform& t = bus->transform();
  t.setPosition(route.points()[last] + fw::Vec3(0.0f, kLift, 0.0f));
  // Yaw is measured from +z toward +x: a heading of (1, 0, 0) gives 90 degrees.
  t.setEulerAngles({0.0f, glm::degrees(std::atan2(heading.x, heading.z)), 0.0f});
  auto* body = bus->getComponent<fw::Rigidbody>();
  // Without this the bus would carry its old fall or spin into the new pose.
  body->setVelocity(fw::Vec3(0.0f));
  body->setAngularVelocity(fw::Vec3(0.0f));
  guide->putBackAt(last);
  offRoadFor = 0.0;
  ++putBacks;
  // The chase camera stands behind the bus at once instead of swinging round to it.
  if (TruckLoad* load = TruckLoad::Instance.get(); load != nullptr && load->Cam) {
    if (auto* camera = load->Cam->getComponent<fw::FollowCamera>()) camera->snap();
  }
}

void BackOnRoad::Update() {
  const bool can = canPutBack();
  if (fw::GameObject* b = button.get(); b != nullptr && b->activeSelf() != can) b->setActive(can);
  if (!can) return;
  if (input().getKeyDown("backspace")) {
    PutBack();
    return;
  }
  if (guide->leg() != RouteGuide::Leg::Endless) return;
  const RouteProgress& route = guide->progress();
  const fw::Vec3 at = bus->transform().position();
  const float off = route.offset(at);
  // One update within the edges restarts the count. With the default widths an offset of 5 counts
  // as off the road, while -5 does not.
  offRoadFor = off > roadRight || off < -roadLeft ? offRoadFor + time().deltaTime() : 0.0;
  if (at.y < route.pointAt(route.place()).y - kFallen || offRoadFor > kOffRoadSeconds) PutBack();
}

void BackOnRoad::reflect(fw::Reflection& r) {
  r.field("guide", guide);
  r.field("bus", bus);
  r.field("button", button);
  r.field("roadRight", roadRight);
  r.field("roadLeft", roadLeft);
  r.field("offRoadFor", offRoadFor);
  r.field("putBacks", putBacks);
  r.operation("PutBack", &BackOnRoad::PutBack);
}

}  // namespace fareway
