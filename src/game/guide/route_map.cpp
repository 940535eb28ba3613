/*
 * Keeps the HUD map in step with the route guide. A new route is drawn once as two lines, and
 * later updates only change their visibility and colour and move the markers. Lines and markers go
 * through the same world-to-map conversion, so they line up as long as centre and span stay as
 * they were when the lines were drawn.
 */
#include "game/guide/route_map.hpp"

#include <cmath>

#include "engine/core/reflection.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/rect_layout.hpp"
#include "game/guide/level_route.hpp"
#include "game/guide/route_guide.hpp"

namespace fareway {

namespace {

constexpr float kStraightOn = 0.995f;  // cosine: a point where the line turns less than this is left out

}  // namespace

fw::Vec2 RouteMap::toMap(const fw::Vec3& world, const fw::Vec2& centre, float metres) {
  // Map y grows downward while world z grows northward, hence the minus. With centre (0, 0) and a
  // span of 680, the world point x 340, z 340 lands on (1, 0), the top right corner.
  return {0.5f + (world.x - centre.x) / metres, 0.5f - (world.z - centre.y) / metres};
}

void RouteMap::drawLine(fw::Shape& shape, const std::vector<fw::Vec3>& line, const fw::Vec2& centre,
                        float metres, float width) {
  shape.corners.clear();
  if (line.size() < 2) return;
  fw::Vec3 from = line.front();
  for (std::size_t i = 1; i < line.size(); ++i) {
    const bool last = i + 1 == line.size();
    if (!last) {
      // The incoming direction runs from the last point kept, not the previous point, so a gentle
      // curve adds up until it is bent enough to need a corner.
      const fw::Vec2 in = RouteProgress::onGround(line[i]) - RouteProgress::onGround(from);
      const fw::Vec2 out = RouteProgress::onGround(line[i + 1]) - RouteProgress::onGround(line[i]);
      const float n = glm::length(in) * glm::length(out);
      // Points that coincide on the ground have no direction and are skipped. The cosine limit
      // drops bends of less than about 5.7 degrees.
      if (n <= 0.0f || glm::dot(in, out) >= kStraightOn * n) continue;
    }
    shape.addBand(toMap(from, centre, metres), toMap(line[i], centre, metres), width);
    from = line[i];
  }
}

void RouteMap::drawRoute(LevelRoute& route) {
  if (fw::Shape* s = firstLeg.get()) drawLine(*s, route.toPickup, centre, metres, kRouteWidth);
  if (fw::Shape* s = secondLeg.get()) drawLine(*s, route.toDrop, centre, metres, kRouteWidth);
  // Remembering the route keeps Update from rebuilding the bands until another one comes.
  drawn_.reset(&route);
}

void RouteMap::place(fw::GameObject& marker, const fw::Vec3& world, float yawDegrees) {
  if (auto* layout = marker.getComponent<fw::RectLayout>()) {
    // The offset counts from the map's middle: a fraction of 0.75 across 300 pixels is 75 pixels.
    layout->offset = (toMap(world, centre, metres) - fw::Vec2(0.5f)) * pixels;
  }
  if (auto* shape = marker.getComponent<fw::Shape>()) shape->rotation = yawDegrees;
}

void RouteMap::Update() {
  const RouteGuide* g = guide.get();
  if (g == nullptr) return;
  if (g->leg() == RouteGuide::Leg::Endless) {
    gameObject().setActive(false);
    return;
  }
  LevelRoute* route = g->route();
  if (route != nullptr && route != drawn_.get()) drawRoute(*route);

  // The pick-up leg goes once the stop is reached; until then the drop leg waits, dimmer.
  const bool pickupAhead = route != nullptr && route->pickup && route->pickup->activeInHierarchy();
  if (fw::Shape* s = firstLeg.get()) s->gameObject().setActive(pickupAhead);
  if (fw::Shape* s = secondLeg.get()) {
    s->gameObject().setActive(route != nullptr);
    s->color = pickupAhead ? laterColor : aheadColor;
  }

  fw::GameObject* stop = g->stop();
  if (fw::GameObject* m = stopMarker.get()) {
    m->setActive(stop != nullptr);
    if (stop != nullptr) {
      const auto* c = stop->getComponent<fw::Collider>();
      // The collider's centre is in the stop's own frame, so it must be transformed before it is
      // placed.
      place(*m, c != nullptr ? stop->transform().transformPoint(c->center()) : stop->transform().position(),
            0.0f);
    }
  }
  fw::GameObject* m = busMarker.get();
  const fw::GameObject* b = g->bus.get();
  if (m != nullptr && b != nullptr) {
    const fw::Vec3 f = b->transform().forward();
    // Heading +z gives 0 degrees and +x gives 90.
    place(*m, b->transform().position(), glm::degrees(std::atan2(f.x, f.z)));
  }
}

void RouteMap::reflect(fw::Reflection& r) {
  r.field("guide", guide);
  r.field("firstLeg", firstLeg);
  r.field("secondLeg", secondLeg);
  r.field("stopMarker", stopMarker);
  r.field("busMarker", busMarker);
  r.field("aheadColor", aheadColor);
  r.field("laterColor", laterColor);
  r.field("metres", metres);
  r.field("pixels", pixels);
}

}  // namespace fareway
