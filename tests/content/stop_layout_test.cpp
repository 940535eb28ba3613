// Stops that look like stops: the volume lies in the bay by the kerb, so the
// bus it stops stands beside the shelter, and the passengers walk to the door
// on the shelter's side and through the doorway, never through a wall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/gameplay/level_parts.hpp"
#include "content/world/bus_frame.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider.hpp"
#include "frame_step.hpp"
#include "game/guide/level_route.hpp"
#include "game/level/level_seletion.hpp"
#include "game/level/passenger_drop.hpp"
#include "game/level/passenger_pick.hpp"
#include "game/level/player_collision_control.hpp"
#include "gameplay_loading.hpp"

namespace fareway {
namespace {

using namespace bus_frame;

// A point in the frame of a bus standing at the pose: x to its right, z ahead.
fw::Vec3 inFrame(const fw::Transform& pose, const fw::Vec3& world) {
  return pose.inverseTransformPoint(world);
}

struct Stop {
  std::string where;
  fw::GameObject* volume = nullptr;
  fw::GameObject* shelter = nullptr;
  std::vector<fw::Vec3> route;  // the leg that ends at it
};

class StopLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::loadGameplay(runtime, 1, 1, 1));
    for (int i = 0; i < 30; ++i) runtime.frame(kFrame);
    handler = PlayerCollisionControl::Instance.get();
    selection = LevelSeletion::Instance.get();
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(selection, nullptr);
  }

  // Every stop of both modes with its shelter (the nearest) and the leg of the route that ends there.
  std::vector<Stop> stops() {
    std::vector<Stop> out;
    for (const auto* list : {&selection->levels, &selection->levelsTwo}) {
      for (const auto& level : *list) {
        const auto* route = level->getComponent<LevelRoute>();
        for (const char* tag : {"Pickup", "Drop"}) {
          Stop s;
          s.where = level->parent()->name() + "/" + level->name() + "/" + tag;
          s.volume = level->find(tag);
          s.route = std::string(tag) == "Pickup" ? route->toPickup : route->toDrop;
          float best = 1e9f;
          for (const auto& child : level->children()) {
            const std::string& n = child->name();
            if (n.size() < 5 || n.compare(n.size() - 5, 5, " Stop") != 0) continue;
            const float d =
                glm::distance(child->transform().position(), s.volume->child(0)->transform().position());
            if (d < best) {
              best = d;
              s.shelter = child.get();
            }
          }
          out.push_back(s);
        }
      }
    }
    return out;
  }

  // Puts the bus where a stop's volume stops it: at the pose of the volume's first child.
  fw::GameObject& standAt(const Stop& s) {
    fw::GameObject& bus = *handler->Player;
    bus.transform().setPosition(s.volume->child(0)->transform().position());
    bus.transform().setRotation(s.volume->child(0)->transform().rotation());
    return bus;
  }

  fw::Runtime runtime;
  PlayerCollisionControl* handler = nullptr;
  LevelSeletion* selection = nullptr;
};

TEST_F(StopLayout, EveryStopVolumeLiesInTheBayBesideTheShelter) {
  const std::vector<Stop> all = stops();
  ASSERT_EQ(all.size(), 40u);
  for (const Stop& s : all) {
    SCOPED_TRACE(s.where);
    ASSERT_NE(s.volume, nullptr);
    ASSERT_NE(s.shelter, nullptr);
    auto* box = s.volume->getComponent<fw::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const fw::Transform& pose = s.volume->child(0)->transform();
    // The volume's footprint in the frame of a bus standing at the stop's pose (the volume lies in world
    // axes).
    fw::Vec2 lo(1e9f);
    fw::Vec2 hi(-1e9f);
    for (float dx : {-0.5f, 0.5f}) {
      for (float dz : {-0.5f, 0.5f}) {
        const fw::Vec3 corner = box->center() + fw::Vec3(box->size().x * dx, 0.0f, box->size().z * dz);
        const fw::Vec3 p = inFrame(pose, s.volume->transform().transformPoint(corner));
        lo = glm::min(lo, fw::Vec2(p.x, p.z));
        hi = glm::max(hi, fw::Vec2(p.x, p.z));
      }
    }
    // The bus's front touches the volume's start: it stops here, not before or after.
    EXPECT_NEAR(lo.y, kFront, 0.05f);
    // The volume reaches from the kerb, just beyond the standing bus's side, no further into the road than
    // the bay.
    const float kerb = hi.x;
    EXPECT_NEAR(kerb - kWidth * 0.5f, level_parts::kKerbGap, 0.05f);
    EXPECT_GE(lo.x, kerb - level_parts::kBayWidth);
    // A bus keeping to the middle of its lane passes it by.
    const float laneBusSide = -(level_parts::kBayLane - town::kLaneOffset) + kWidth * 0.5f;
    EXPECT_LT(laneBusSide, lo.x);

    // The shelter stands on the pavement beyond the kerb, beside the bus's door.
    const fw::Vec3 shelter = inFrame(pose, s.shelter->transform().position());
    EXPECT_GT(shelter.x, kerb + 1.0f);
    EXPECT_LT(shelter.x, kerb + 4.0f);
    EXPECT_LT(std::fabs(shelter.z - kDoorZ), 3.0f);

    // The route (the guide lane and the autopilot's way) runs into the volume along the bay.
    ASSERT_GE(s.route.size(), 2u);
    const fw::Vec3 end = inFrame(pose, s.route.back());
    EXPECT_GT(end.z, lo.y);
    EXPECT_LT(end.z, hi.y);
    EXPECT_NEAR(end.x, 0.0f, 0.05f);
    for (const fw::Vec3& p : s.route) {
      const fw::Vec3 q = inFrame(pose, p);
      if (q.z > kFront - level_parts::kBayBehind && q.z < hi.y && std::fabs(q.x) < level_parts::kBayWidth) {
        EXPECT_NEAR(q.x, 0.0f, 0.05f) << "the bay's length is driven along the kerb";
      }
    }
  }
}

// Where a walk crosses the outline of a bus standing at pose: every step
// from outside to inside (or back) passes the doorway on the kerb side.
// Returns how many times it crosses.
int expectThroughTheDoorway(const fw::Transform& pose, const std::vector<fw::Vec3>& walk,
                            const std::string& what) {
  int crossings = 0;
  auto inside = [](const fw::Vec3& p) { return std::fabs(p.x) < kWidth * 0.5f && std::fabs(p.z) < kFront; };
  for (std::size_t i = 1; i < walk.size(); ++i) {
    const fw::Vec3 a = inFrame(pose, walk[i - 1]);
    const fw::Vec3 b = inFrame(pose, walk[i]);
    const int steps = std::max(1, static_cast<int>(glm::distance(a, b) / 0.05f));
    fw::Vec3 prev = a;
    for (int k = 1; k <= steps; ++k) {
      const fw::Vec3 p = glm::mix(a, b, static_cast<float>(k) / static_cast<float>(steps));
      if (inside(prev) != inside(p)) {
        ++crossings;
        const fw::Vec3 at = (prev + p) * 0.5f;
        EXPECT_GT(at.x, 0.0f) << what << ": leg " << i << " crosses the bus's far side";
        EXPECT_LT(std::fabs(at.z - kDoorZ), kDoorWidth * 0.5f - 0.15f)
            << what << ": leg " << i << " goes through the side wall at " << at.z << " m";
      }
      prev = p;
    }
  }
  return crossings;
}

TEST_F(StopLayout, ThePassengersWalkToTheDoorOnTheShelterSideAndThroughIt) {
  const std::vector<Stop> all = stops();
  for (std::size_t k = 0; k < handler->PassengerPickUp.size(); ++k) {
    const Stop& pickup = all[2 * k];
    const Stop& drop = all[2 * k + 1];
    SCOPED_TRACE(pickup.where);
    fw::GameObject& group = *handler->PassengerPickUp[k];
    for (fw::GameObject* door : {handler->DoorBus1.get(), handler->DoorBus2.get()}) {
      for (std::size_t w = 0; w < 4; ++w) {
        fw::GameObject& walker = *group.child(w);
        auto& pick = *walker.getComponent<PassengerPick>();
        auto& alight = *walker.getComponent<PassengerDrop>();

        // Boarding at the pick-up stop: from the waiting place to the seat.
        const fw::Transform& at = standAt(pickup).transform();
        const fw::Vec3 doorway = inFrame(at, door->transform().position());
        EXPECT_NEAR(doorway.x, kWidth * 0.5f, 0.05f);
        EXPECT_NEAR(doorway.z, kDoorZ, 0.05f);
        EXPECT_GT(inFrame(at, pickup.shelter->transform().position()).x, doorway.x)
            << "the door faces the shelter";
        std::vector<fw::Vec3> boarding{walker.transform().position()};
        for (const auto& p : pick.points) boarding.push_back(p->transform().position());
        // The last points outside meet the doorway: straight in front of it, on the shelter's side.
        for (std::size_t i = 0; i + 1 < pick.points.size(); ++i) {
          const fw::Vec3 p = inFrame(at, pick.points[i]->transform().position());
          if (p.x <= doorway.x) break;
          EXPECT_LT(std::fabs(p.z - doorway.z), kDoorWidth * 0.5f) << "point " << i;
        }
        boarding.push_back(pick.Passenger_Point->transform().position());
        EXPECT_EQ(expectThroughTheDoorway(at, boarding, "boarding walker " + std::to_string(w)), 1);

        // Alighting at the drop stop: from the seat out to the place by the shelter.
        const fw::Transform& there = standAt(drop).transform();
        std::vector<fw::Vec3> alighting{pick.Passenger_Point->transform().position()};
        for (const auto& p : alight.points) alighting.push_back(p->transform().position());
        const fw::Vec3 last = inFrame(there, alight.points.back()->transform().position());
        EXPECT_GT(last.x, kWidth * 0.5f) << "the walk ends on the shelter's side";
        EXPECT_GT(inFrame(there, drop.shelter->transform().position()).x, kWidth * 0.5f);
        EXPECT_EQ(expectThroughTheDoorway(there, alighting, "alighting walker " + std::to_string(w)), 1);
      }
    }
  }
}

}  // namespace
}  // namespace fareway
