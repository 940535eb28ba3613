#include "content/gameplay/world_content.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "content/gameplay/gameplay_build.hpp"
#include "content/gameplay/town_grid.hpp"
#include "content/ui_kit.hpp"
#include "content/world/lightning_sky.hpp"
#include "content/world/world_assets.hpp"
#include "content/world/world_pieces.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/text.hpp"
#include "game/level/level_seletion.hpp"
#include "game/level/light_set.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/level/timer_test.hpp"
#include "game/transport/traffic_data.hpp"
#include "game/transport/traffic_trigger.hpp"

namespace fareway {

namespace {

using ui_kit::Place;
namespace colors = ui_kit::colors;

// The time display's text before the timer starts: a limit in whole seconds
// for a level number that has none of its own.
constexpr const char* kSceneTimeLimit = "300";

constexpr float kGateDistance = 345.0f;  // metres from the town centre to the gates on the roads out
constexpr float kRiverZ = 700.0f;        // metres north of the town centre the river crosses the north road
constexpr float kRiverWidth = 18.0f;     // metres
constexpr float kRiverLength = 3000.0f;  // metres
constexpr float kKeepClear = 30.0f;      // metres between a roadside object and any stop or route item
// Metres from a street's centre line to a bollard on the pavement: 2.2 m
// behind the kerb, so that a bus that mounts the kerb passes clear.
constexpr float kRoadside = 9.2f;

fw::GameObject& need(fw::GameObject* o, const std::string& what) {
  if (o == nullptr)
    throw std::logic_error("gameplay scene: the night storm needs " + what + ", which was not built");
  return *o;
}

void collect(fw::GameObject& o, const std::string& name, std::vector<fw::GameObject*>& out) {
  if (o.name() == name) out.push_back(&o);
  for (const auto& c : o.children()) collect(*c, name, out);
}

// Points of every level that a roadside object must keep away from: the stops and the route's items.
std::vector<fw::Vec2> busySpots(const GameplayBuild& b) {
  std::vector<fw::Vec2> spots;
  for (const LevelSet* set : {&b.content.outdoor, &b.content.indoor}) {
    for (const LevelLayout& level : set->levels) {
      if (!level.toPickup.empty()) spots.push_back(level.toPickup.back());
      if (!level.toDrop.empty()) spots.push_back(level.toDrop.back());
      if (!level.toPickup.empty()) spots.push_back(level.toPickup.front());
    }
  }
  return spots;
}

bool clearOf(const std::vector<fw::Vec2>& spots, const fw::Vec2& p) {
  for (const fw::Vec2& s : spots) {
    if (glm::distance(s, p) < kKeepClear) return false;
  }
  return true;
}

}  // namespace

void buildNightStorm(GameplayBuild& b) {
  fw::GameObject& lighting = need(b.scene->find("Lighting"), "the \"Lighting\" object");
  auto& storm = lighting.addComponent<LightSet>();
  storm.Light1 = &need(lighting.find("Sun"), "the daylight \"Lighting/Sun\"");
  storm.Light2 = &need(lighting.find("Lightning"), "the lightning \"Lighting/Lightning\"");
  storm.Light2->addComponent<LightningSky>().flashSky = b.look.flashSky;
  storm.Bus1_HeadLights = &need(b.handler->BusBody1 ? b.handler->BusBody1->find("HeadLights") : nullptr,
                                "the headlights of bus body 1");
  storm.Bus2_HeadLights = &need(b.handler->BusBody2 ? b.handler->BusBody2->find("HeadLights") : nullptr,
                                "the headlights of bus body 2");
  storm.mat1 = b.look.nightSky;
  fw::GameObject& thunder = need(b.scene->find("Sounds/Thunder"), "the thunder sound \"Sounds/Thunder\"");
  storm.Thunder = thunder.getComponent<fw::AudioSource>();
}

void buildLevelTimer(GameplayBuild& b, fw::GameObject& bar) {
  fw::GameObject& time = ui_kit::box(bar, "LevelTime", {{0.2f, 0.5f}, {260.0f, 80.0f}, {0.0f, 0.0f}});
  ui_kit::label(time, "Caption", {{0.0f, 0.5f}, {90.0f, 60.0f}, {0.0f, 0.0f}}, "TIME", 26.0f, colors::kCoin);
  fw::Text& left =
      ui_kit::label(time, "Value", {{1.0f, 0.5f}, {160.0f, 70.0f}, {0.0f, 0.0f}}, kSceneTimeLimit, 48.0f);
  fw::GameObject& number = ui_kit::box(bar, "LevelNo", {{0.55f, 0.5f}, {220.0f, 80.0f}, {0.0f, 0.0f}});
  ui_kit::label(number, "Caption", {{0.0f, 0.5f}, {100.0f, 60.0f}, {0.0f, 0.0f}}, "LEVEL", 26.0f,
                colors::kCoin);
  fw::Text& level =
      ui_kit::label(number, "Value", {{1.0f, 0.5f}, {110.0f, 70.0f}, {0.0f, 0.0f}}, " 1", 48.0f);
  ui_kit::label(bar, "HitsCaption", {{0.76f, 0.5f}, {100.0f, 60.0f}, {0.0f, 0.0f}}, "HITS", 26.0f,
                colors::kCoin);
  fw::Text& hits =
      ui_kit::label(bar, "Hits", {{0.9f, 0.5f}, {100.0f, 70.0f}, {0.0f, 0.0f}}, " 3", 40.0f, colors::kStop);

  // On the time display: hidden in endless mode before it wakes, so it never counts there.
  auto& timer = time.addComponent<TimerTest>();
  timer.levelTime = &left;
  timer.levelNo = &level;
  timer.HitCounttext = &hits;
  b.selection->levelTime = &time;
  b.selection->levelNo = &number;
}

void buildWorldReactions(GameplayBuild& b) {
  const WorldAssets a = worldAssets(b.library, b.look);
  fw::GameObject& env = *b.selection->Environment;
  fw::GameObject& world = env.createChild("WorldReactions");

  // The parked cars of every level yield while the bus is beside them.
  std::vector<fw::GameObject*> cars;
  collect(*b.levels, "TrafficCar", cars);
  for (fw::GameObject* car : cars) {
    if (car->getComponent<fw::Rigidbody>() == nullptr || car->getComponent<TrafficTrigger>() != nullptr)
      continue;
    car->addComponent<TrafficTrigger>();
    car->addComponent<TrafficData>();
  }

  // Gates on the four roads out of town, with the guard on the bus's side.
  for (int side = 0; side < 4; ++side) {
    const float yaw = 90.0f * static_cast<float>(side);
    const fw::Vec2 out{std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw))};
    world::gate(world, a, town::ground(out * kGateDistance), yaw, town::kRoadHalfWidth);
  }

  // The north road crosses a river on a raised road; falling off it fails the level.
  world::RaisedRoad bridge;
  world::raisedRoad(world, a, {0.0f, 0.0f, kRiverZ - bridge.length * 0.5f}, 0.0f, bridge);
  world::river(world, a, {0.0f, 0.03f, kRiverZ}, {kRiverWidth, kRiverLength}, 90.0f);
  world::advertBoard(world, a, {18.0f, 0.0f, kRiverZ - 80.0f}, 180.0f);

  // Windmills out in the fields, a conveyor at the depot.
  for (const fw::Vec2 at : {fw::Vec2(250.0f, 250.0f), fw::Vec2(-250.0f, 250.0f), fw::Vec2(250.0f, -250.0f),
                            fw::Vec2(-260.0f, -240.0f)}) {
    world::windmill(world, a, town::ground(at), 200.0f);
  }
  world::conveyor(world, a, {16.0f, 0.0f, town::kDepotZ + 10.0f}, 0.0f, 14.0f);
  world::advertBoard(world, a, {-16.0f, 0.0f, town::kDepotZ + 30.0f}, 90.0f);

  // Bollards and spinning signs on the pavements, mid-block and clear of every level's stops.
  const std::vector<fw::Vec2> spots = busySpots(b);
  int placed = 0;
  for (float street : {-100.0f, 0.0f, 100.0f}) {
    for (float block : {-150.0f, -50.0f, 50.0f, 150.0f}) {
      for (float across : {-kRoadside, kRoadside}) {
        const fw::Vec2 alongX{block, street + across};
        const fw::Vec2 alongZ{street + across, block};
        for (const fw::Vec2& p : {alongX, alongZ}) {
          if (!clearOf(spots, p)) continue;
          if (placed % 5 == 4) {
            world::spinningSign(world, a, town::ground(p, 0.12f));
          } else {
            world::blinkingObstacle(world, a, town::ground(p, 0.12f), placed % 2 == 0);
          }
          ++placed;
        }
      }
    }
  }
  for (const fw::Vec2 at : {fw::Vec2(-30.0f, 91.0f), fw::Vec2(70.0f, -91.0f), fw::Vec2(130.0f, 9.5f)}) {
    if (clearOf(spots, at)) world::advertBoard(world, a, town::ground(at, 0.12f), at.y > 0 ? 180.0f : 0.0f);
  }
}

}  // namespace fareway
