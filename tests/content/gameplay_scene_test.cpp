/*
 * Checks a freshly loaded GamePlay scene for what the game's scripts rely on: lists of matching
 * length, tags, animator states, routes, the river, far meshes and painted turn marks. The fixture
 * loads the scene through loadGameplay, runs the frames that the level set-up needs and keeps two
 * script instances, from which most tests reach the rest. The tests only read the scene; they send
 * no input and run no further frames. Sizes and pointers are asserted before they are used, while
 * the other checks are expectations, so one run can report several mismatches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/media.hpp"
#include "engine/media/mesh.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "content/gameplay/town_grid.hpp"
#include "game/guide/level_route.hpp"
#include "game/guide/route_progress.hpp"
#include "game/level/game_play.hpp"
#include "game/level/level_seletion.hpp"
#include "game/level/objective.hpp"
#include "game/level/passenger_drop.hpp"
#include "game/level/passenger_pick.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/level/truck_load.hpp"
#include "gameplay_loading.hpp"

namespace fareway {
namespace {


// The gameplay scene as the game builds it, loaded for outdoor level 4 with bus 3.
class GameplaySceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::loadGameplay(runtime, 1, 4, 3));
    // Thirty frames of 1/60 s make 0.5 s of game time. With fewer than 18 the set-up would still
    // be waiting, and the checks on the chosen level would read a half-prepared scene.
    for (int i = 0; i < 30; ++i) runtime.frame(1.0 / 60.0);  // past the level set-up's 0.3 s
    handler = PlayerCollisionControl::Instance.get();
    selection = LevelSeletion::Instance.get();
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(selection, nullptr);
  }

  // Gives false for a null object, a missing animator or one without a controller, so a caller can
  // pass an unset reference's get() and see a failed expectation instead of a crash.
  static bool hasState(fw::GameObject* o, const char* state) {
    auto* a = o != nullptr ? o->getComponent<fw::Animator>() : nullptr;
    return a != nullptr && a->controller && a->controller->state(state) != nullptr;
  }

  fw::Runtime runtime;
  // Both point into the scene that runtime holds; the fixture does not own them. Each test has its
  // own fixture, so nothing carries over from one to the next.
  PlayerCollisionControl* handler = nullptr;
  LevelSeletion* selection = nullptr;
};

// A run without a sound device (every headless run) never works out a sound.
TEST_F(GameplaySceneTest, NoSoundIsSynthesisedWithoutASoundDevice) {
  auto* assets = runtime.module<fw::AssetLibrary>();
  ASSERT_NE(assets, nullptr);
  // Counted because the loop proves nothing about an empty library: without clips, the expectation
  // inside it would not run at all.
  int clips = 0;
  for (const auto& asset : assets->assets()) {
    if (const auto* clip = dynamic_cast<const fw::AudioClip*>(asset.get())) {
      ++clips;
      EXPECT_FALSE(clip->samplesMade()) << clip->name();
    }
  }
  EXPECT_GT(clips, 5);
}

TEST_F(GameplaySceneTest, EveryLevelHasItsGroupStandingPassengersAndDropStop) {
  // One index k reads all of these lists below, so their lengths are asserted first. Twenty is
  // also the total of the two lists of ten levels checked in the next test.
  ASSERT_EQ(handler->PassengerPickUp.size(), 20u);
  ASSERT_EQ(handler->DummyPickUpPassenger.size(), 20u);
  ASSERT_EQ(handler->DropPoint.size(), 20u);
  for (std::size_t k = 0; k < 20; ++k) {
    SCOPED_TRACE("entry " + std::to_string(k));
    fw::GameObject* group = handler->PassengerPickUp[k].get();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->activeSelf());
    // The first four children are taken as the walkers; a group may hold further children, which
    // are not looked at.
    ASSERT_GE(group->childCount(), 4u);
    for (std::size_t w = 0; w < 4; ++w) {
      fw::GameObject* walker = group->child(w);
      auto* pick = walker->getComponent<PassengerPick>();
      auto* drop = walker->getComponent<PassengerDrop>();
      ASSERT_NE(pick, nullptr);
      ASSERT_NE(drop, nullptr);
      EXPECT_TRUE(pick->enabled());
      // Both scripts sit on the same walker, so just one of them may be enabled at the start:
      // picking up comes before dropping off.
      EXPECT_FALSE(drop->enabled());
      EXPECT_TRUE(hasState(walker, "Walk") && hasState(walker, "Sit") && hasState(walker, "Idle"));
      // The casts give both scripts their common base type, which the braced list needs; the
      // walk's points are then checked once for both.
      for (PassengerWalker* script : {static_cast<PassengerWalker*>(pick), static_cast<PassengerWalker*>(drop)}) {
        ASSERT_FALSE(script->points.empty());
        for (const auto& p : script->points) EXPECT_TRUE(p);
        ASSERT_TRUE(script->Passenger_Point);
        // The end of the walk must not pass its own test again once the walker is placed.
        EXPECT_GT(glm::distance(script->Passenger_Point->transform().position(),
                                script->points.back()->transform().position()),
                  PassengerWalker::kReachDistance);
      }
    }
    ASSERT_TRUE(handler->DummyPickUpPassenger[k]);
    fw::GameObject* drop = handler->DropPoint[k].get();
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(drop->compareTag("Drop"));
    EXPECT_FALSE(drop->activeSelf());
    EXPECT_GE(drop->childCount(), 1u);
  }
}

TEST_F(GameplaySceneTest, LevelsStopsAndZonesKeepWhatTheScriptsNeed) {
  ASSERT_EQ(selection->levels.size(), 10u);
  ASSERT_EQ(selection->levelsTwo.size(), 10u);
  ASSERT_EQ(selection->PlayerPos.size(), 10u);
  ASSERT_EQ(selection->PlayerPosTwo.size(), 10u);
  // Gathered over all the levels, so a tag has to turn up in at least one of them, not in each.
  std::set<std::string> tags;
  for (const auto* list : {&selection->levels, &selection->levelsTwo}) {
    for (const auto& level : *list) {
      ASSERT_TRUE(level);
      const auto* route = level->getComponent<LevelRoute>();
      ASSERT_NE(route, nullptr);
      // A lane needs two points to have a length and a direction.
      EXPECT_GE(route->toPickup.size(), 2u);
      EXPECT_GE(route->toDrop.size(), 2u);
      std::vector<fw::Collider*> volumes;
      level->collectComponentsInChildren(volumes, true);
      for (fw::Collider* c : volumes) {
        fw::GameObject& o = c->gameObject();
        // Solid colliders are passed over: a tag found only on one of those does not count as
        // present.
        if (!c->isTrigger()) continue;
        tags.insert(o.tag());
        if (o.compareTag("Pickup") || o.compareTag("Drop")) {
          EXPECT_GE(o.childCount(), 1u) << o.name();
        }
        if (o.compareTag("Effect") || o.compareTag("Effect1")) {
          EXPECT_GE(o.childCount(), 2u) << o.name();
        }
      }
    }
  }
  for (const char* tag : {"Pickup", "Drop", "Heart", "CheckPoint", "hurdle", "Effect", "Effect1", "TrafficCar"}) {
    EXPECT_TRUE(tags.count(tag)) << tag;
  }
}

TEST_F(GameplaySceneTest, TheBusCamerasAndControlsAreWired) {
  fw::GameObject* bus = handler->Player.get();
  ASSERT_NE(bus, nullptr);
  std::vector<fw::Collider*> colliders;
  bus->collectComponentsInChildren(colliders, true);
  ASSERT_FALSE(colliders.empty());
  // The tag is compared on the object that carries the collider, so tagging the bus's root alone
  // is not enough.
  for (fw::Collider* c : colliders) EXPECT_TRUE(c->gameObject().compareTag("Player"));
  EXPECT_TRUE(hasState(handler->DoorBus1.get(), "Open"));
  EXPECT_TRUE(hasState(handler->DoorBus2.get(), "Open"));
  EXPECT_EQ(handler->Body.size(), 2u);
  EXPECT_EQ(handler->Buses_Textures.size(), 4u);
  EXPECT_TRUE(handler->CoinParticles);
  EXPECT_TRUE(handler->explosionCheckPoint);

  TruckLoad* load = TruckLoad::Instance.get();
  ASSERT_NE(load, nullptr);
  ASSERT_TRUE(load->Cam);
  // The camera sits two levels below Cam, as the first child of its first child. Each level's
  // child count is asserted before child(0) is taken.
  ASSERT_GE(load->Cam->childCount(), 1u);
  ASSERT_GE(load->Cam->child(0)->childCount(), 1u);
  EXPECT_NE(load->Cam->child(0)->child(0)->getComponent<fw::Camera>(), nullptr);

  GamePlay* game = GamePlay::Instance.get();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(hasState(game->BlackImage.get(), "BlackScreen"));
  for (const auto* label : {&game->LevelUpEarnig, &game->LevelUpTimer, &game->LevelUpNetEarning, &game->LevelFEarnig,
                            &game->LevelFTimer, &game->LevelFNetEarning}) {
    EXPECT_TRUE(*label);
  }
  auto* objective = game->ObjectivePanel->getComponent<Objective>();
  ASSERT_NE(objective, nullptr);
  EXPECT_EQ(objective->Instructions.size(), 10u);
}

TEST_F(GameplaySceneTest, TheChosenLevelIsSetUp) {
  // Outdoor level 4 with bus 3: only its level object, the bus at its start pose, body 1 in livery 3.
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(selection->levels[i]->activeSelf(), i == 3) << i;
  // Levels and buses count from 1 in loadGameplay but from 0 in these lists: level 4 reads
  // PlayerPos[3], and bus 3 reads Buses_Textures[2]. The 5 cm leave room for the frames run since
  // the bus was placed.
  EXPECT_LT(glm::distance(handler->Player->transform().position(), selection->PlayerPos[3]->transform().position()), 0.05f);
  EXPECT_TRUE(handler->BusBody1->activeSelf());
  EXPECT_FALSE(handler->BusBody2->activeSelf());
  EXPECT_EQ(handler->Body[0]->mainTexture(), handler->Buses_Textures[2].get());
  EXPECT_TRUE(selection->rain->activeSelf());
}

// The river runs east to west under the north road's bridge, out of town:
// laid the other way it covered the main street for kilometres.
TEST_F(GameplaySceneTest, TheRiverCrossesTheNorthRoadBeyondTheTown) {
  fw::GameObject* water = runtime.activeScene()->find("Environment/WorldReactions/River/Water");
  ASSERT_NE(water, nullptr);
  // World bounds, with x running east and z north: a river laid east to west is long in x and thin
  // in z. Turned a quarter round it would fail both size checks.
  const fw::Bounds b = water->getComponent<fw::MeshRenderer>()->worldBounds();
  ASSERT_FALSE(b.empty());
  EXPECT_GT(b.size().x, 1000.0f);
  EXPECT_LT(b.size().z, 30.0f);
  // The minimum is the southern edge, so the whole width of the water has to lie beyond 400.
  EXPECT_GT(b.min.z, 400.0f);  // north of every street of the town
  EXPECT_LT(b.min.x, 0.0f);
  EXPECT_GT(b.max.x, 0.0f);
}

// Round shapes take fewer faces from afar; the bigger, the further away.
TEST_F(GameplaySceneTest, SpheresAndCylindersHavePlainerStandInsFromAfar) {
  const fw::Mesh* sphere = fw::mediaOf(runtime).assets.mesh("GpSphere");
  const fw::Mesh* cylinder = fw::mediaOf(runtime).assets.mesh("GpCylinder");
  ASSERT_NE(sphere, nullptr);
  ASSERT_NE(cylinder, nullptr);
  std::vector<fw::MeshRenderer*> renderers;
  for (const auto& root : runtime.activeScene()->roots()) root->collectComponentsInChildren(renderers, true);
  int round = 0;
  for (const fw::MeshRenderer* r : renderers) {
    // Meshes are compared by address, so only renderers that share the library's own sphere or
    // cylinder are checked. A renderer with a copy would be skipped, which is why the number found
    // is checked at the end.
    if (r->mesh.get() != sphere && r->mesh.get() != cylinder) continue;
    ++round;
    ASSERT_NE(r->farMesh.get(), nullptr) << r->gameObject().name();
    EXPECT_LT(r->farMesh->indices.size(), r->mesh->indices.size());
    const fw::Vec3 size = r->worldBounds().size();
    EXPECT_GE(r->farDistance, 20.0f);
    // Fifty times the longest side: a shape 2 m long may change to its plainer mesh at 100 m or
    // beyond. Below 0.4 m the floor of 20 m decides, as 0.3 m would give just 15.
    EXPECT_GE(r->farDistance, 50.0f * std::max({size.x, size.y, size.z})) << r->gameObject().name();
  }
  EXPECT_GT(round, 20);
}

// Each turn of a level's route has chevrons painted before it, on the road,
// and they go with the stop that the leg leads to.
TEST_F(GameplaySceneTest, ChevronsLieOnTheRoadBeforeEachTurn) {
  int turns = 0;
  for (const auto* list : {&selection->levels, &selection->levelsTwo}) {
    for (const auto& level : *list) {
      const auto* route = level->getComponent<LevelRoute>();
      ASSERT_NE(route, nullptr);
      // Pairs each leg's lane with the stop it leads to, so both legs go through the same checks.
      // The lane is held by address and not copied.
      for (const auto& [lane, stop] : {std::pair{&route->toPickup, route->pickup}, std::pair{&route->toDrop, route->drop}}) {
        SCOPED_TRACE(level->name() + " to " + stop->name());
        RouteProgress leg(*lane);
        fw::GameObject* marks = stop->find("TurnChevrons");
        // A leg without turns must have no marks object at all, not an empty one.
        if (leg.turns().empty()) {
          EXPECT_EQ(marks, nullptr);
          continue;
        }
        turns += static_cast<int>(leg.turns().size());
        ASSERT_NE(marks, nullptr);
        const auto* r = marks->getComponent<fw::MeshRenderer>();
        ASSERT_TRUE(r != nullptr && r->mesh);
        // A lower bound that grows with the leg: three turns need at least twelve triangles.
        EXPECT_GE(r->mesh->triangleCount(), 4u * leg.turns().size());
        for (const fw::Vertex& v : r->mesh->vertices) {
          const fw::Vec3 p = marks->transform().transformPoint(v.position);
          // Mesh vertices are local to the marks, so they are first brought into world space. The
          // leg is then moved to the vertex before anything is asked of it, since place() and the
          // next turn are read from there.
          leg.placeNear(p);
          // The bound is the distance from the lane to the road's edge, with 1 m of slack.
          EXPECT_LT(std::fabs(leg.offset(p)), town::kRoadHalfWidth - town::kLaneOffset + 1.0f);
          const RouteProgress::Turn* next = leg.nextTurn(leg.place());
          // Null here would mean a mark painted where no turn is left on the leg.
          ASSERT_NE(next, nullptr);
          // Marks may begin at most 40 m before their turn: with a turn starting at 100 m, a
          // vertex at 75 m passes and one at 55 m fails.
          EXPECT_GT(leg.place(), next->start - 40.0f);
        }
      }
    }
  }
  // Keeps the test from passing on routes in which no turns were found.
  EXPECT_GT(turns, 20);
}

}  // namespace
}  // namespace fareway
