/*
 * Turns the bus's position into guidance on each update. The mode and the active stop volumes
 * choose a leg; a change of leg or route rebuilds the progress, and on the endless road the path
 * is joined again as chunks appear. The progress then tracks the bus, and the target, bearing and
 * distances are derived from its place before the arrow and labels are refreshed. The place along
 * the path and the stop's distance along it share one scale, metres from the start of the current
 * path.
 */
#include "game/guide/route_guide.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/reflection.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/guide/chunk_route.hpp"
#include "game/guide/level_route.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway {

namespace {

using Menu = MainMenuControllerOrvantaQX_Ridemark;

// The ground a stop's trigger volume covers: its box's corners, x and z, in the world.
struct Area {
  // The limits start inverted, so the first corner taken in sets both of them.
  fw::Vec2 min{std::numeric_limits<float>::max()};
  fw::Vec2 max{std::numeric_limits<float>::lowest()};
  float distance(const fw::Vec2& p) const {
    // An axis on which the point lies within the box adds nothing. For a box from (0, 0) to (4,
    // 4), the point (7, 8) is 3 and 4 outside, so 5 metres away.
    return glm::length(glm::max(glm::max(min - p, p - max), fw::Vec2(0.0f)));
  }
};

std::optional<Area> areaOf(const fw::GameObject& stop) {
  const auto* box = stop.getComponent<fw::BoxCollider>();
  if (box == nullptr) return std::nullopt;
  Area a;
  const fw::Vec3 half = box->size() * 0.5f;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the signs: i = 5 is +x, -y, +z. All eight corners are needed
    // because a turned box can have any of them outermost.
    const fw::Vec3 corner = box->center() + fw::Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                     i & 4 ? half.z : -half.z);
    const fw::Vec3 w = stop.transform().transformPoint(corner);
    a.min = glm::min(a.min, fw::Vec2(w.x, w.z));
    a.max = glm::max(a.max, fw::Vec2(w.x, w.z));
  }
  return a;
}

// The share of the way from a to b where the segment comes into the area
// (the slab test, axis by axis); none when it misses it.
std::optional<float> entryShare(const Area& area, const fw::Vec2& a, const fw::Vec2& b) {
  // The segment is inside the area while it is within both axis ranges at once. From (0, 0) to
  // (10, 0), with an area of x 4 to 6 and z -1 to 1, the z axis leaves 0 to 1 and x narrows it to
  // 0.4 to 0.6, so the result is 0.4. A segment that starts inside gives 0.
  float enter = 0.0f;
  float leave = 1.0f;
  for (int axis = 0; axis < 2; ++axis) {
    const float d = b[axis] - a[axis];
    // A segment parallel to this axis's edges would divide by nearly zero; it either misses or
    // sets no limit here.
    if (std::fabs(d) < 1e-6f) {
      if (a[axis] < area.min[axis] || a[axis] > area.max[axis]) return std::nullopt;
      continue;
    }
    float t0 = (area.min[axis] - a[axis]) / d;
    float t1 = (area.max[axis] - a[axis]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  if (enter > leave) return std::nullopt;
  return enter;
}

// Metres along the path where it first comes into the stop's area, or where it comes nearest to it.
float entryAlong(const RouteProgress& path, const fw::GameObject& stop) {
  const std::optional<Area> area = areaOf(stop);
  // With no box to measure, the end of the path stands for the stop.
  if (!area || path.empty()) return path.length();
  const std::vector<fw::Vec3>& p = path.points();
  float best = std::numeric_limits<float>::max();
  float at = path.length();
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const fw::Vec2 a{p[i].x, p[i].z};
    const fw::Vec2 b{p[i + 1].x, p[i + 1].z};
    if (const std::optional<float> t = entryShare(*area, a, b)) {
      return path.alongOf(i) + (path.alongOf(i + 1) - path.alongOf(i)) * *t;
    }
    if (const float d = area->distance(a); d < best) {
      best = d;
      at = path.alongOf(i);
    }
  }
  return at;
}

}  // namespace

std::string RouteGuide::distanceText(float metres) {
  // The limit matches the rounding: 994 becomes "990 m" and 995 becomes "1.0 km", so "1000 m" does
  // not appear. Short distances stay at "10 m" at least.
  if (!(metres >= 995.0f)) {
    const int tens = static_cast<int>(std::lround(std::max(metres, 0.0f) / 10.0f));
    return std::to_string(std::max(tens, 1) * 10) + " m";
  }
  const long tenths = std::lround(metres / 100.0f);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " km";
}

std::string RouteGuide::turnText(float degrees, float metres) {
  const std::string way = degrees > 0.0f ? "right" : "left";
  // Within a few metres, and in the bend itself, it is time to steer.
  if (metres < 8.0f) return "Turn " + way + " now";
  return "Turn " + way + " in " + distanceText(metres);
}

RouteGuide::Leg RouteGuide::waitingLeg(const LevelRoute* route) const {
  // The mode is tested before the route, because the endless leg runs with a null route.
  if (Menu::mode == 3) return Leg::Endless;
  if (route == nullptr) return Leg::None;
  // The level's progress is in its stops' volumes: each is switched off once reached.
  if (route->pickup && route->pickup->activeInHierarchy()) return Leg::ToPickup;
  if (route->drop && route->drop->activeInHierarchy()) return Leg::ToDrop;
  return Leg::None;
}

void RouteGuide::startLeg(Leg leg, LevelRoute* route) {
  leg_ = leg;
  route_.reset(route);
  stop_.reset();
  stopName_.clear();
  roadRoots_ = 0;
  // An empty progress makes followRoad build the road path on its next call, whatever the root
  // count.
  progress_ = RouteProgress();
  if (route == nullptr || (leg != Leg::ToPickup && leg != Leg::ToDrop)) return;
  const bool pickup = leg == Leg::ToPickup;
  progress_ = RouteProgress(pickup ? route->toPickup : route->toDrop);
  stop_ = pickup ? route->pickup : route->drop;
  stopName_ = (pickup ? "Pick-up: " : "Drop-off: ") + (pickup ? route->pickupName : route->dropName);
  stopAt_ = stop_ ? entryAlong(progress_, *stop_) : progress_.length();
}

void RouteGuide::followRoad() {
  // Every chunk the generator lays is a new root of the scene: join the lanes up again then.
  const fw::Scene* scene = gameObject().scene();
  fw::GameObject* b = bus.get();
  // The path is kept while the number of roots stays the same, which spares joining the lanes on
  // each update.
  if (scene == nullptr || b == nullptr || (scene->roots().size() == roadRoots_ && !progress_.empty())) return;
  roadRoots_ = scene->roots().size();
  // After the first build the search starts from the place already reached on the path, not from
  // the bus, which may be off to one side.
  const fw::Vec3 from = progress_.empty() ? b->transform().position() : progress_.pointAt(progress_.place());
  progress_ = RouteProgress(ChunkRoute::laneAhead(*scene, from));
  progress_.placeNear(from);
  stopAt_ = progress_.length();
}

void RouteGuide::Update() {
  LevelRoute* route = Menu::mode == 3 ? nullptr : LevelRoute::active();
  const Leg wanted = waitingLeg(route);
  // The route is compared too, since another level can start on the same leg.
  if (wanted != leg_ || route != route_.get()) startLeg(wanted, route);
  if (leg_ == Leg::Endless) followRoad();

  fw::GameObject* b = bus.get();
  const bool guiding = leg_ != Leg::None && b != nullptr && b->activeInHierarchy() && !progress_.empty();
  if (fw::GameObject* p = panel.get(); p != nullptr && p->activeSelf() != guiding) p->setActive(guiding);
  if (!guiding) {
    onRoute = false;
    showTurn(nullptr);
    return;
  }

  const fw::Transform& t = b->transform();
  // Tracking comes first: the target, the distances and the turn below all read the place it
  // updates.
  progress_.track(t.position(), t.forward());
  offRoute = progress_.offset(t.position());
  const float off = std::fabs(offRoute);
  onRoute = off <= RouteProgress::kOnRoute;
  // The lead stops at the stop: at place 100 with the stop at 110, the arrow aims at 110, not 125.
  target = progress_.pointAt(std::min(progress_.place() + kLead, stopAt_));
  const fw::Vec3 local = t.inverseTransformDirection(target - t.position());
  // A target right at the bus has no direction, so the bearing falls back to 0. Equal local x and
  // z give 45 degrees.
  bearing = local.x * local.x + local.z * local.z > 1e-6f ? glm::degrees(std::atan2(local.x, local.z)) : 0.0f;
  // Off the route the way back to it counts as well.
  toStop = std::max(stopAt_ - progress_.place() - frontOverhang, 0.0f) + (onRoute ? 0.0f : off);
  show();
  // A turn is called out while the bus is on the route and the turn comes before the stop.
  const RouteProgress::Turn* turn = onRoute ? progress_.nextTurn(progress_.place()) : nullptr;
  if (turn != nullptr && (turn->start > stopAt_ || turn->start - progress_.place() > kTurnNotice))
    turn = nullptr;
  showTurn(turn);
}

void RouteGuide::showTurn(const RouteProgress::Turn* turn) {
  toTurn = turn == nullptr ? -1.0f : std::max(turn->start - progress_.place(), 0.0f);
  if (fw::GameObject* note = turnNote.get(); note != nullptr && note->activeSelf() != (turn != nullptr)) {
    note->setActive(turn != nullptr);
  }
  fw::Text* label = turnLabel.get();
  if (turn == nullptr || label == nullptr) return;
  std::string text = turnText(turn->degrees, toTurn);
  // This runs on each guided update, so the label is set only when its wording changes.
  if (text != label->text()) label->setText(std::move(text));
}

void RouteGuide::show() {
  if (fw::Shape* a = arrow.get()) a->rotation = bearing;
  fw::Text* label = stopLabel.get();
  if (label == nullptr) return;
  // The endless leg has no stop to name, so only the arrow is updated there.
  const bool named = leg_ == Leg::ToPickup || leg_ == Leg::ToDrop;
  if (label->gameObject().activeSelf() != named) label->gameObject().setActive(named);
  if (!named) return;
  std::string text = stopName_ + " \u2014 " + distanceText(toStop);
  if (text != label->text()) label->setText(std::move(text));
}

void RouteGuide::reflect(fw::Reflection& r) {
  r.field("bus", bus);
  r.field("panel", panel);
  r.field("arrow", arrow);
  r.field("stopLabel", stopLabel);
  r.field("turnNote", turnNote);
  r.field("turnLabel", turnLabel);
  r.field("frontOverhang", frontOverhang);
  r.field("target", target);
  r.field("bearing", bearing);
  r.field("toStop", toStop);
  r.field("offRoute", offRoute);
  r.field("onRoute", onRoute);
  r.field("toTurn", toTurn);
  r.field("leg", leg_);
}

}  // namespace fareway
