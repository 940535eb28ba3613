#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/gameplay/town_grid.hpp"
#include "content/world/bus_frame.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/camera.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "frame_step.hpp"
#include "game/level/truck_load.hpp"
#include "gameplay_loading.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/follow_camera.hpp"

namespace fareway {
namespace {

// Names what the bus's body bumps into.
class Bumps final : public fw::Behaviour {
  FW_COMPONENT(Bumps)
 public:
  void OnCollisionEnter(fw::Collision& c) override { met.push_back(c.gameObject().name()); }
  std::vector<std::string> met;
};

// The player's bus in the town of outdoor level 1, released from its
// briefing and put where a test wants it, driven by the pedals and a
// keyboard's all-or-nothing steering.
class TownDriving : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::loadGameplay(runtime, 1, 1, 1));
    for (int i = 0; i < 30; ++i) runtime.frame(kFrame);  // past the level set-up's 0.3 s
    bus = TruckLoad::Instance->Truck1.get();
    ASSERT_NE(bus, nullptr);
    car = bus->getComponent<fw::CarController>();
    body = bus->getComponent<fw::Rigidbody>();
    bumps = &bus->addComponent<Bumps>();
    body->setKinematic(false);
    car->startEngine();
  }

  // At (x, z), facing yaw degrees (0 north along +Z, 90 east), rolling
  // straight on at kmh once it has settled on its wheels.
  void place(float x, float z, float yaw, float kmh) {
    const fw::Quat turn = fw::quatFromEuler({0.0f, yaw, 0.0f});
    bus->transform().setPositionAndRotation({x, 0.0f, z}, turn);
    body->setVelocity(fw::Vec3(0.0f));
    body->setAngularVelocity(fw::Vec3(0.0f));
    for (int i = 0; i < 30; ++i) runtime.frame(kFrame);
    body->setVelocity(turn * fw::Vec3(0.0f, 0.0f, kmh / 3.6f));
    car->setInput({0.3f, 0.0f, 0.0f, false});
    runtime.frame(kFrame);
  }

  float heading() const {
    const fw::Vec3 f = bus->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  fw::Vec3 position() const { return bus->transform().position(); }

  // Keeps to a walking pace's pedals for kmh, steering as steer() says,
  // until done() or the seconds run out; false if they ran out.
  bool drive(float kmh, const std::function<float()>& steer, const std::function<bool()>& done,
             double seconds) {
    for (int i = 0; i * kFrame < seconds; ++i) {
      if (done()) return true;
      const float error = kmh - car->speedKmh();
      car->setInput(
          {std::clamp(error * 0.4f, 0.0f, 1.0f), std::clamp(-error * 0.2f, 0.0f, 1.0f), steer(), false});
      runtime.frame(kFrame);
      slowest = std::min(slowest, car->speedKmh());
      everReversed = everReversed || car->status().reversing;
      lowestWheel = std::min(lowestWheel, wheelHeight(false));
      highestWheel = std::max(highestWheel, wheelHeight(true));
    }
    return done();
  }

  // The lowest or highest wheel centre, above the road.
  float wheelHeight(bool highest) const {
    float h = highest ? -1e9f : 1e9f;
    for (int i = 0; i < car->wheelCount(); ++i) {
      h = highest ? std::max(h, car->wheelPosition(i).y) : std::min(h, car->wheelPosition(i).y);
    }
    return h;
  }
  void resetRecords() {
    slowest = 1e9f;
    everReversed = false;
    lowestWheel = 1e9f;
    highestWheel = -1e9f;
    bumps->met.clear();
  }

  fw::Runtime runtime;
  fw::GameObject* bus = nullptr;
  fw::CarController* car = nullptr;
  fw::Rigidbody* body = nullptr;
  Bumps* bumps = nullptr;
  float slowest = 1e9f;
  bool everReversed = false;
  float lowestWheel = 1e9f;
  float highestWheel = -1e9f;
};

constexpr float kWheelRadius = 0.5f;
// Metres: z beside the frontage along the west side of the block at
// (50, -50), on the line x = 11 between the open squares of its corners.
constexpr float kBesideAFacade = -72.0f;
constexpr float kPavement = 0.12f;  // metres: the kerb's height

class KerbApproach : public TownDriving, public ::testing::WithParamInterface<float> {};

// Driven at the kerb at 15 km/h, the bus climbs onto the pavement with its
// front wheels and rolls on; steered back, it comes down onto the road again.
TEST_P(KerbApproach, TheBusMountsTheKerbAndComesBackDown) {
  const float angle = GetParam();
  place(5.0f, -95.0f, angle, 15.0f);
  resetRecords();
  const auto frontWheelsUp = [&] {
    return std::min(car->wheelPosition(0).y, car->wheelPosition(1).y) > kWheelRadius + kPavement - 0.03f;
  };
  ASSERT_TRUE(drive(
      15.0f, [] { return 0.0f; }, frontWheelsUp, 10.0));
  EXPECT_GT(slowest, 10.0f) << "the kerb held the bus back";
  ASSERT_TRUE(drive(
      15.0f, [&] { return heading() > -angle ? -1.0f : 0.0f; },
      [&] { return position().x < town::kRoadHalfWidth - 2.5f; }, 10.0));
  ASSERT_TRUE(drive(
      15.0f, [] { return 0.0f; }, [&] { return wheelHeight(true) < kWheelRadius + 0.03f; }, 5.0));
  EXPECT_GT(highestWheel, kWheelRadius + kPavement - 0.03f);
  EXPECT_GT(slowest, 10.0f);
  EXPECT_FALSE(everReversed);
  EXPECT_TRUE(bumps->met.empty()) << "bumped into " << bumps->met.front();
}

INSTANTIATE_TEST_SUITE_P(Degrees, KerbApproach, ::testing::Values(5.0f, 10.0f, 15.0f, 30.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

// Run along the kerb with the left wheels on the road and the right ones on
// the pavement, the bus keeps its speed for the length of a block.
TEST_F(TownDriving, TheBusRunsAlongTheKerbWithTwoWheelsUp) {
  place(town::kRoadHalfWidth - 0.4f, -95.0f, 0.0f, 20.0f);
  resetRecords();
  ASSERT_TRUE(drive(
      20.0f, [&] { return std::clamp((town::kRoadHalfWidth - 0.3f - position().x) * 0.5f, -1.0f, 1.0f); },
      [&] { return position().z > -20.0f; }, 30.0));
  EXPECT_GT(slowest, 0.0f);
  EXPECT_NEAR(car->speedKmh(), 20.0f, 2.0f);
  EXPECT_GT(highestWheel, kWheelRadius + kPavement - 0.03f) << "no wheel was up on the pavement";
  EXPECT_LT(lowestWheel, kWheelRadius + 0.03f) << "no wheel stayed on the road";
  EXPECT_TRUE(bumps->met.empty()) << "bumped into " << bumps->met.front();
}

// Stopped with its nose at the kerb, at an angle, the bus climbs it from
// rest at walking pace.
TEST_F(TownDriving, TheBusClimbsTheKerbFromRest) {
  for (const float yaw : {20.0f, 45.0f, 70.0f}) {
    SCOPED_TRACE(yaw);
    place(town::kRoadHalfWidth - 6.5f * std::sin(glm::radians(yaw)) - 0.3f, -60.0f, yaw, 0.0f);
    resetRecords();
    const auto frontWheelsUp = [&] {
      return std::min(car->wheelPosition(0).y, car->wheelPosition(1).y) > kWheelRadius + kPavement - 0.03f;
    };
    EXPECT_TRUE(drive(
        8.0f, [] { return 0.0f; }, frontWheelsUp, 6.0))
        << "stuck at " << position().x << ", " << position().z << " at " << car->speedKmh() << " km/h";
  }
}

// Up on the pavement with its side against a facade, steered away from it,
// the bus pulls off the wall (its rear swinging into the wall as it turns
// slides along it) instead of sticking there.
TEST_F(TownDriving, TheBusPullsAwayFromAFacadeItStandsAgainst) {
  const float facade = town::kRoadHalfWidth + town::kSidewalk;
  place(facade - bus_frame::kWidth * 0.5f - 0.05f, kBesideAFacade, 0.0f, 0.0f);
  resetRecords();
  const float start = position().z;
  drive(
      8.0f, [] { return -1.0f; }, [&] { return position().x < facade - 4.0f; }, 6.0);
  EXPECT_LT(position().x, facade - 4.0f) << "the bus stuck to the wall";
  EXPECT_GT(position().z - start, 3.0f);
}

TEST_F(TownDriving, TheBusRunsOnAlongAFacadeItLeansOn) {
  const float facade = town::kRoadHalfWidth + town::kSidewalk;
  place(facade - bus_frame::kWidth * 0.5f - 0.05f, kBesideAFacade, 2.0f, 10.0f);
  resetRecords();
  const float start = position().z;
  drive(
      10.0f, [] { return 0.15f; }, [] { return false; }, 4.0);
  EXPECT_GT(position().z - start, 8.0f) << "the bus stuck to the wall " << position().x;
  EXPECT_GT(slowest, 3.0f);
}

struct CornerCut {
  const char* name;
  fw::Vec2 at;  // where the bus stands, metres
  float yaw;    // degrees
  float kmh;
};

void PrintTo(const CornerCut& c, std::ostream* os) { *os << c.name; }

class FarCorner : public TownDriving, public ::testing::WithParamInterface<CornerCut> {};

// Cutting a left turn wide at a crossing, a new player's bus runs its front
// over the pavement corner of the block on the far side at walking pace,
// with the gas held and the steering at full lock: it carries on round the
// corner instead of meeting a building that stands at it.
TEST_P(FarCorner, TheBusCutsOverItAndComesRound) {
  const CornerCut& c = GetParam();
  place(c.at.x, c.at.y, c.yaw, c.kmh);
  resetRecords();
  const float start = heading();
  for (int i = 0; i * kFrame < 4.0; ++i) {
    car->setInput({1.0f, 0.0f, -1.0f, false});
    runtime.frame(kFrame);
    if (i * kFrame > 0.5) slowest = std::min(slowest, car->speedKmh());
  }
  EXPECT_TRUE(bumps->met.empty()) << "bumped into " << bumps->met.front() << " at " << position().x << ", "
                                  << position().z;
  EXPECT_GT(slowest, 5.0f) << "the bus stopped at " << position().x << ", " << position().z;
  EXPECT_LT(heading(), start - 30.0f) << "the bus did not come round";
}

// Past the middle of the crossing at x = 100, heading north-east out of the
// street z = 0: as a recorded drive had it, then a little earlier and later.
INSTANTIATE_TEST_SUITE_P(Cuts, FarCorner,
                         ::testing::Values(CornerCut{"recorded", {105.13f, 4.99f}, 57.6f, 8.3f},
                                           CornerCut{"steeper", {104.0f, 4.0f}, 45.0f, 8.0f},
                                           CornerCut{"flatter", {104.0f, 3.0f}, 70.0f, 10.0f},
                                           CornerCut{"deeper", {106.0f, 5.5f}, 50.0f, 6.0f},
                                           CornerCut{"faster", {104.5f, 4.0f}, 60.0f, 12.0f},
                                           CornerCut{"wider", {106.0f, 3.5f}, 65.0f, 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CornerCase {
  const char* name;
  float turnAtFront;  // metres past the near kerb line of the cross street where full lock goes on
  float steer;        // +1 right, -1 left
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

class TownCorner : public TownDriving, public ::testing::WithParamInterface<CornerCase> {};

// The corner of level 1's route at the town centre, taken from the bus's
// lane at walking pace with the keyboard's full lock, turned early or late:
// the bus comes round into the cross street without stopping, without
// reversing and without touching a building or a tree.
TEST_P(TownCorner, TheBusTurnsAtWalkingPaceWithoutReversing) {
  const CornerCase& c = GetParam();
  place(town::kLaneOffset, -40.0f, 0.0f, 6.0f);
  resetRecords();
  const float kerb = -town::kRoadHalfWidth;  // the cross street's near kerb line
  const auto front = [&] { return position().z + 6.0f; };
  ASSERT_TRUE(drive(
      6.0f, [] { return 0.0f; }, [&] { return front() >= kerb + c.turnAtFront; }, 30.0));
  const float target = c.steer > 0.0f ? 90.0f : -90.0f;
  ASSERT_TRUE(drive(
      6.0f, [&] { return c.steer; }, [&] { return std::fabs(heading() - target) < 8.0f; }, 30.0))
      << "still heading " << heading();
  // Then on along the cross street, straightening up.
  ASSERT_TRUE(drive(
      6.0f, [&] { return std::clamp((heading() - target) / -10.0f, -1.0f, 1.0f); },
      [&] { return std::fabs(position().x) > 30.0f; }, 30.0));
  EXPECT_GT(slowest, 3.0f) << "the bus came to a stop";
  EXPECT_FALSE(everReversed);
  EXPECT_TRUE(bumps->met.empty()) << "bumped into " << bumps->met.front();
  // In the cross street, between its kerbs (or just up on one).
  EXPECT_LT(std::fabs(position().z), town::kRoadHalfWidth + 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Turns, TownCorner,
                         ::testing::Values(CornerCase{"rightAtTheKerbLine", 0.0f, 1.0f},
                                           CornerCase{"rightMidCrossing", 5.0f, 1.0f},
                                           CornerCase{"rightLate", 11.0f, 1.0f},
                                           CornerCase{"leftAtTheKerbLine", 0.0f, -1.0f},
                                           CornerCase{"leftLate", 10.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stopped with its back a metre from a building, the bus is not seen from
// inside: the camera rises over it instead.
TEST_F(TownDriving, BackedUpToABuildingTheCameraRisesOverTheBus) {
  auto* follow = TruckLoad::Instance->Cam->getComponent<fw::FollowCamera>();
  ASSERT_NE(follow, nullptr);
  // Facing north from the building fronts of the block south of the street z = 0.
  const float wall = -(town::kRoadHalfWidth + town::kSidewalk);
  place(50.0f, wall + 7.0f, 0.0f, 0.0f);
  for (int i = 0; i < 60; ++i) runtime.frame(kFrame);
  const fw::Vec3 eye = follow->renderingCamera()->transform().position();
  const fw::Vec3 inBus = bus->transform().inverseTransformPoint(eye);
  EXPECT_FALSE(std::fabs(inBus.x) < 1.5f && inBus.y < 3.6f && std::fabs(inBus.z) < 6.5f) << "inside the bus";
  EXPECT_GT(eye.y, 6.0f);
  EXPECT_GT(eye.z, wall);
  EXPECT_FALSE(runtime.module<fw::PhysicsWorld>()->sphereTouches(eye, 0.05f, fw::CollisionMask::Sight, body));
}

// A careless drive round the town centre, onto pavements, into walls and
// trees and backing out again, in both views: at no frame does the camera
// stand inside a building, a trunk or a crown.
TEST_F(TownDriving, TheCameraNeverStandsInsideABuildingOrATree) {
  auto* physics = runtime.module<fw::PhysicsWorld>();
  auto* follow = TruckLoad::Instance->Cam->getComponent<fw::FollowCamera>();
  ASSERT_NE(follow, nullptr);
  fw::Camera* camera = follow->renderingCamera();
  ASSERT_NE(camera, nullptr);
  place(town::kLaneOffset, -60.0f, 0.0f, 0.0f);
  int near = 0;
  for (int i = 0; i < 60 * 90; ++i) {
    const double t = i / 60.0;
    const int phase = static_cast<int>(t / 3.0);
    // Full lock one way or the other, now and then backing away.
    const float steer = phase % 3 == 0 ? 0.0f : (phase % 2 == 0 ? 1.0f : -1.0f);
    const bool back = phase % 5 == 4;
    const float error = (back ? -10.0f : 18.0f) - car->speedKmh();
    car->setInput({back ? 0.0f : std::clamp(error * 0.4f, 0.0f, 1.0f),
                   back ? 1.0f : std::clamp(-error * 0.2f, 0.0f, 1.0f), steer, false});
    if (i % (60 * 7) == 0) follow->switchView();
    runtime.frame(kFrame);
    const fw::Vec3 eye = camera->transform().position();
    ASSERT_FALSE(physics->sphereTouches(eye, 0.05f, fw::CollisionMask::Sight, body))
        << "the camera inside something at " << t << " s: " << eye.x << ", " << eye.y << ", " << eye.z;
    // Nor in the bus itself, backed up to a wall as it may be.
    const fw::Vec3 inBus = bus->transform().inverseTransformPoint(eye);
    ASSERT_FALSE(std::fabs(inBus.x) < 1.5f && inBus.y < 3.6f && std::fabs(inBus.z) < 6.5f)
        << "the camera inside the bus at " << t << " s";
    if (physics->sphereTouches(eye, 2.0f, fw::CollisionMask::Sight, body)) ++near;
  }
  // The drive took the camera close to things, often.
  EXPECT_GT(near, 60 * 5);
  EXPECT_GT(glm::length(position() - fw::Vec3(town::kLaneOffset, 0.0f, -60.0f)), 20.0f);
}

}  // namespace
}  // namespace fareway
