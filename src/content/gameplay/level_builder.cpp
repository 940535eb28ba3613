// Every level of both level modes, each one object that the level set-up
// switches on: its route, its two stops with their passengers, and what lies
// along the way. Also the start poses and the per-level arrays of the scripts.

#include "content/gameplay/level_parts.hpp"
#include "content/gameplay/route_geometry.hpp"
#include "content/gameplay/town_grid.hpp"
#include "game/guide/level_route.hpp"
#include "game/level/level_seletion.hpp"
#include "game/level/passenger_drop.hpp"
#include "game/level/passenger_pick.hpp"
#include "game/level/player_collision_control.hpp"

namespace fareway {

namespace {

using namespace level_parts;

constexpr int kLevelsPerMode = 10;
constexpr int kWalkers = 4;
constexpr float kPullOutHold = 2.0f;    // metres a bus leaving a bay drives on along the kerb
constexpr float kDropStepBack = 0.35f;  // metres from the end of an alighting walk to the place it ends at

StopSite endOf(const std::vector<fw::Vec2>& leg) {
  StopSite s;
  s.at = leg.back();
  s.heading = glm::normalize(leg.back() - leg[leg.size() - 2]);
  return s;
}

fw::GameObject& marker(fw::GameObject& parent, const std::string& name, const fw::Vec3& at) {
  fw::GameObject& o = parent.createChild(name);
  o.transform().setPosition(at);
  return o;
}

// The lane path of one leg, run on to the middle of its stop's volume: it
// pulls into the bay by the kerb before the stop, and out of the last stop's
// bay when the leg starts at one.
std::vector<fw::Vec3> legPath(const std::vector<fw::Vec2>& leg, const std::vector<float>& hurdles,
                              bool fromStop) {
  std::vector<fw::Vec2> line = leg;
  const StopSite end = endOf(leg);
  line.back() = end.at + end.heading * (kStopBayLength * 0.5f);
  const float shift = kBayLane - town::kLaneOffset;
  const route::Kerbside out{fromStop ? shift : 0.0f, kPullOutHold};
  const route::Kerbside in{shift, kStopBayLength * 0.5f + kBayBehind};
  return route::lanePath(line, hurdles, 0.0f, out, in);
}

struct LevelObjects {
  fw::GameObject* level = nullptr;
  fw::GameObject* group = nullptr;
  fw::GameObject* waiting = nullptr;
  fw::GameObject* drop = nullptr;
};

LevelObjects buildLevel(GameplayBuild& b, fw::GameObject& parent, const LevelLayout& layout) {
  const std::string prefix = (layout.mode == 1 ? "Outdoor" : "Indoor") + std::to_string(layout.number);
  LevelObjects out;
  fw::GameObject& level = parent.createChild("Level" + std::to_string(layout.number));
  level.setActive(false);
  out.level = &level;

  const float firstLeg = route::length(layout.toPickup);
  std::vector<float> toPickupHurdles;
  std::vector<float> toDropHurdles;
  for (float h : layout.hurdles) (h <= firstLeg ? toPickupHurdles : toDropHurdles).push_back(h <= firstLeg ? h : h - firstLeg);
  auto& route = level.addComponent<LevelRoute>();
  route.toPickup = legPath(layout.toPickup, toPickupHurdles, false);
  route.toDrop = legPath(layout.toDrop, toDropHurdles, true);
  route.cruiseSpeed = layout.cruiseKmh;

  const StopSite pickup = endOf(layout.toPickup);
  const StopSite drop = endOf(layout.toDrop);
  stopScenery(b, level, pickup, layout.pickupName);
  stopScenery(b, level, drop, layout.dropName);
  fw::GameObject& pickupVolume = stopVolume(b, level, "Pickup", pickup, route.toPickup, prefix + "GuideToPickup");
  fw::GameObject& dropVolume = stopVolume(b, level, "Drop", drop, route.toDrop, prefix + "GuideToDrop");
  dropVolume.setActive(false);  // the first door press opens the way to it
  // Each leg's chevrons go with its stop: the drop leg's show once the way to it opens.
  turnChevrons(b, pickupVolume, route.toPickup, prefix + "ChevronsToPickup");
  turnChevrons(b, dropVolume, route.toDrop, prefix + "ChevronsToDrop");
  route.pickup = &pickupVolume;
  route.drop = &dropVolume;
  route.pickupName = layout.pickupName;
  route.dropName = layout.dropName;
  out.drop = &dropVolume;

  // The passengers as they wait, and the same four as walkers, off until the door opens.
  fw::GameObject& waiting = level.createChild("WaitingPassengers");
  fw::GameObject& group = level.createChild("Passengers");
  group.setActive(false);
  fw::GameObject& paths = level.createChild("PassengerPaths");
  const float facingKerb = town::yawOf(-town::rightOf(pickup.heading));
  for (int n = 0; n < kWalkers; ++n) {
    const int look = layout.number * 3 + n + layout.mode;
    // The walker for the farthest seat waits nearest the door, so that all four sit down close together.
    const int seat = kWalkers - 1 - n;
    fw::GameObject& standing = passengerFigure(b, waiting, "Waiting" + std::to_string(n + 1), look);
    standing.transform().setPosition(waitingSpot(pickup, n));
    standing.transform().setEulerAngles({0.0f, facingKerb, 0.0f});

    fw::GameObject& walker = passengerFigure(b, group, "Passenger" + std::to_string(n + 1), look);
    walker.transform().setPosition(waitingSpot(pickup, n));
    walker.transform().setEulerAngles({0.0f, facingKerb, 0.0f});
    // Up to the door from the pavement, in through the doorway, down the aisle.
    auto& pick = walker.addComponent<PassengerPick>();
    pick.speed = kWalkSpeed;
    pick.points = {b.doorApproach, b.doorOutside, b.doorInside, b.aisleFront, b.aisle[seat]};
    pick.Passenger_Point = b.seats[seat];
    // And back out through the doorway, across the pavement to a place by the drop stop's shelter.
    auto& alight = walker.addComponent<PassengerDrop>();
    alight.speed = kWalkSpeed;
    const fw::Vec3 place = dropPlace(drop, n);
    const fw::Vec3 towardRoad = town::ground(-town::rightOf(drop.heading));
    alight.points = {b.aisle[seat],
                     b.aisleFront,
                     b.doorInside,
                     b.doorOutside,
                     b.doorApproach,
                     &marker(paths, "DropSpot" + std::to_string(n + 1), place + towardRoad * kDropStepBack)};
    fw::GameObject& end = marker(paths, "DropPlace" + std::to_string(n + 1), place);
    end.transform().setEulerAngles({0.0f, town::yawOf(town::rightOf(drop.heading)), 0.0f});
    alight.Passenger_Point = &end;
    alight.setEnabled(false);
  }
  out.group = &group;
  out.waiting = &waiting;

  routeItems(b, level, layout);
  return out;
}

}  // namespace

void buildLevels(GameplayBuild& b, int mode, int firstLevel, int lastLevel) {
  if (b.levels == nullptr) {
    b.levels = &b.scene->createRoot("Levels");
    b.levels->createChild("Outdoor");
    b.levels->createChild("Indoor");
    b.levels->createChild("StartPoses");
    auto& h = *b.handler;
    h.PassengerPickUp.assign(2 * kLevelsPerMode, nullptr);
    h.DummyPickUpPassenger.assign(2 * kLevelsPerMode, nullptr);
    h.DropPoint.assign(2 * kLevelsPerMode, nullptr);
    b.selection->levels.assign(kLevelsPerMode, nullptr);
    b.selection->levelsTwo.assign(kLevelsPerMode, nullptr);
    b.selection->PlayerPos.assign(kLevelsPerMode, nullptr);
    b.selection->PlayerPosTwo.assign(kLevelsPerMode, nullptr);
  }
  const LevelSet& set = mode == 1 ? b.content.outdoor : b.content.indoor;
  fw::GameObject& parent = *b.levels->find(mode == 1 ? "Outdoor" : "Indoor");
  fw::GameObject& poses = *b.levels->find("StartPoses");
  for (int n = firstLevel; n <= lastLevel; ++n) {
    const LevelLayout& layout = set.levels.at(static_cast<std::size_t>(n - 1));
    const LevelObjects objects = buildLevel(b, parent, layout);
    const auto slot = static_cast<std::size_t>(n - 1);
    const std::size_t k = mode == 1 ? slot : slot + kLevelsPerMode;
    b.handler->PassengerPickUp[k] = objects.group;
    b.handler->DummyPickUpPassenger[k] = objects.waiting;
    b.handler->DropPoint[k] = objects.drop;

    const fw::Vec2 heading = glm::normalize(layout.toPickup[1] - layout.toPickup[0]);
    fw::GameObject& pose = poses.createChild((mode == 1 ? "Outdoor" : "Indoor") + std::to_string(n));
    pose.transform().setPosition(
        town::ground(layout.toPickup[0] + town::rightOf(heading) * town::kLaneOffset, bus_frame::kRideHeight));
    pose.transform().setEulerAngles({0.0f, town::yawOf(heading), 0.0f});
    (mode == 1 ? b.selection->levels : b.selection->levelsTwo)[slot] = objects.level;
    (mode == 1 ? b.selection->PlayerPos : b.selection->PlayerPosTwo)[slot] = &pose;
  }
}

void finishWiring(GameplayBuild& b) {
  // Every per-level entry is filled; a missing one would leave a level without its stop.
  auto check = [](const std::vector<fw::Ref<fw::GameObject>>& list, const char* what) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i]) throw std::logic_error(std::string("gameplay scene: ") + what + " entry " + std::to_string(i) + " was not built");
    }
  };
  check(b.handler->PassengerPickUp, "PassengerPickUp");
  check(b.handler->DummyPickUpPassenger, "DummyPickUpPassenger");
  check(b.handler->DropPoint, "DropPoint");
  check(b.selection->levels, "levels");
  check(b.selection->levelsTwo, "levelsTwo");
  check(b.selection->PlayerPos, "PlayerPos");
  check(b.selection->PlayerPosTwo, "PlayerPosTwo");
}

}  // namespace fareway
