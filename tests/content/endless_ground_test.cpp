#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "automation/endless_autopilot.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/button.hpp"
#include "frame_step.hpp"
#include "game/guide/back_on_road.hpp"
#include "game/guide/chunk_route.hpp"
#include "game/level/game_play.hpp"
#include "game/level/truck_load.hpp"
#include "gameplay_loading.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/mobile_buttons.hpp"

namespace fareway {
namespace {

float headingOf(const fw::Vec3& v) { return glm::degrees(std::atan2(v.x, v.z)); }
float wrap(float degrees) { return std::remainder(degrees, 360.0f); }

// The endless road with its engine started and the bus at the start,
// driven by a test's pedals and steering.
class EndlessGround : public ::testing::Test {
 protected:
  void start(int seed) {
    runtime.random().seed(static_cast<std::uint64_t>(seed));
    ASSERT_TRUE(test::loadGameplay(runtime, 3, 1, 1));
    for (int i = 0; i < 30; ++i) runtime.frame(kFrame);
    GamePlay* game = GamePlay::Instance.get();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->EngineBtn->getComponent<fw::Button>()->press());
    runtime.frame(kFrame);
    // The test drives, not the keyboard.
    game->gameObject().getComponent<fw::MobileButtons>()->setEnabled(false);
    // The ground is under test, not the guide's putting a bus off the road back on it.
    BackOnRoad* putBack = nullptr;
    for (auto& root : runtime.activeScene()->roots())
      if (putBack == nullptr) putBack = root->getComponentInChildren<BackOnRoad>(true);
    ASSERT_NE(putBack, nullptr);
    putBack->setEnabled(false);
    bus = TruckLoad::Instance->Truck1.get();
    car = bus->getComponent<fw::CarController>();
    body = bus->getComponent<fw::Rigidbody>();
    ASSERT_FALSE(body->isKinematic());
  }

  // Frames at these pedals until done() or the seconds run out; false when
  // they ran out. Keeps the lowest the bus came.
  bool drive(const std::function<fw::DriverInput()>& input, const std::function<bool()>& done,
             double seconds) {
    for (int i = 0; i * kFrame < seconds; ++i) {
      if (done()) return true;
      car->setInput(input());
      runtime.frame(kFrame);
      lowest = std::min(lowest, bus->transform().position().y);
    }
    return done();
  }
  // Pedals for a steady speed, steering along the road's lane ahead.
  fw::DriverInput alongTheRoad(float kmh) {
    const fw::Vec3 p = bus->transform().position();
    const std::vector<fw::Vec3> lane = ChunkRoute::laneAhead(*runtime.activeScene(), p);
    fw::Vec3 aim = lane.empty() ? p + bus->transform().forward() : lane.back();
    float along = 0.0f;
    for (std::size_t i = 1; i < lane.size(); ++i) {
      along += glm::distance(lane[i - 1], lane[i]);
      if (along > 12.0f) {
        aim = lane[i];
        break;
      }
    }
    const float error = kmh - car->speedKmh();
    const float steer =
        std::clamp(wrap(headingOf(aim - p) - headingOf(bus->transform().forward())) / 25.0f, -1.0f, 1.0f);
    return {std::clamp(error * 0.4f, 0.0f, 1.0f), std::clamp(-error * 0.2f, 0.0f, 1.0f), steer, false};
  }
  // How many degrees the lane turns between 20 and 30 metres ahead of the bus.
  float turnAhead() {
    const std::vector<fw::Vec3> lane =
        ChunkRoute::laneAhead(*runtime.activeScene(), bus->transform().position());
    float along = 0.0f;
    for (std::size_t i = 1; i + 1 < lane.size(); ++i) {
      along += glm::distance(lane[i - 1], lane[i]);
      if (along > 25.0f)
        return wrap(headingOf(lane[i + 1] - lane[i]) - headingOf(bus->transform().forward()));
    }
    return 0.0f;
  }

  fw::Runtime runtime;
  fw::GameObject* bus = nullptr;
  fw::CarController* car = nullptr;
  fw::Rigidbody* body = nullptr;
  float lowest = 1e9f;
};

// Off the asphalt the bus drives on solid grass, as in the town, however far
// from the road it goes.
TEST_F(EndlessGround, TheGroundBesideTheRoadIsSolid) {
  start(4);
  const fw::Vec3 at = bus->transform().position();
  const fw::Quat east = fw::quatFromEuler({0.0f, 90.0f, 0.0f});
  bus->transform().setPositionAndRotation(at + fw::Vec3(60.0f, 0.0f, 0.0f), east);
  body->setVelocity(fw::Vec3(0.0f));
  ASSERT_FALSE(drive([] { return fw::DriverInput{}; }, [] { return false; }, 2.0));
  EXPECT_EQ(car->status().wheelsOnGround, 4);
  EXPECT_NEAR(bus->transform().position().y, 0.0f, 0.05f);
  // On across the fields for a minute at 40 km/h.
  ASSERT_FALSE(drive(
      [&] {
        const float error = 40.0f - car->speedKmh();
        return fw::DriverInput{std::clamp(error * 0.4f, 0.0f, 1.0f), 0.0f, 0.1f, false};
      },
      [] { return false; }, 60.0));
  EXPECT_GT(glm::distance(bus->transform().position(), at), 100.0f);
  EXPECT_GT(lowest, -0.1f);
  EXPECT_EQ(car->status().wheelsOnGround, 4);
  EXPECT_GT(car->speedKmh(), 30.0f);
}

// Through the first chunk's exit, then backing up into it: the passed chunk
// is not switched off under the bus, however long it stays; once the bus is
// off it, it goes.
TEST_F(EndlessGround, APassedChunkStaysWhileTheBusStandsOnIt) {
  start(4);
  fw::GameObject* first = runtime.activeScene()->find("EndlessStart");
  ASSERT_NE(first, nullptr);
  const float exitZ = first->transform().position().z + 80.0f;  // the first chunk runs 80 m north
  ASSERT_TRUE(drive([&] { return alongTheRoad(20.0f); },
                    [&] { return bus->transform().position().z > exitZ + 6.5f; }, 30.0));
  // Hard on the brake: it stops, then reverses, back well into the first chunk.
  ASSERT_TRUE(drive(
      [] {
        return fw::DriverInput{0.0f, 1.0f, 0.0f, false};
      },
      [&] { return bus->transform().position().z < exitZ - 25.0f; }, 20.0));
  // In reverse the gas pedal brakes: it stands there.
  ASSERT_TRUE(drive(
      [] {
        return fw::DriverInput{1.0f, 0.0f, 0.0f, false};
      },
      [&] { return car->speedKmh() > -0.5f; }, 5.0));
  ASSERT_FALSE(drive([] { return fw::DriverInput{}; }, [] { return false; }, 8.0));
  ASSERT_LT(bus->transform().position().z, exitZ - 15.0f);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_GT(lowest, -0.1f);
  // On again, off it: it goes once the delay is up.
  ASSERT_TRUE(drive([&] { return alongTheRoad(30.0f); },
                    [&] { return bus->transform().position().z > exitZ + 12.0f; }, 30.0));
  ASSERT_TRUE(drive([&] { return alongTheRoad(30.0f); }, [&] { return !first->activeSelf(); }, 3.0));
  EXPECT_GT(lowest, -0.1f);
}

struct BendCase {
  const char* name;
  int seed;
  float brakeSeconds;  // then full gas, still steering into the bend
};

void PrintTo(const BendCase& c, std::ostream* os) { *os << c.name; }

class SharpBend : public EndlessGround, public ::testing::WithParamInterface<BendCase> {};

// At the first sharp bend, hard on the brake with full lock into it (which
// stops the bus and backs it up), then on the gas still at full lock, round
// and round: the bus never drops through the road or the ground.
TEST_P(SharpBend, NoFallWhileBrakingAndSteering) {
  const BendCase& c = GetParam();
  start(c.seed);
  float bend = 0.0f;
  ASSERT_TRUE(drive([&] { return alongTheRoad(40.0f); },
                    [&] {
                      bend = turnAhead();
                      return std::fabs(bend) > 40.0f;
                    },
                    60.0))
      << "no bend on this road";
  const float into = bend > 0.0f ? 1.0f : -1.0f;
  ASSERT_FALSE(drive(
      [&] {
        return fw::DriverInput{0.0f, 1.0f, into, false};
      },
      [] { return false; }, c.brakeSeconds));
  ASSERT_FALSE(drive([&] { return fw::DriverInput{1.0f, 0.0f, into, false}; }, [] { return false; }, 30.0));
  EXPECT_GT(lowest, -0.1f);
  EXPECT_FALSE(GamePlay::Instance->levelFailPanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Roads, SharpBend,
                         ::testing::Values(BendCase{"seed2BrakeBriefly", 2, 1.5f},
                                           BendCase{"seed2BackUp", 2, 6.0f}, BendCase{"seed7BackUp", 7, 6.0f},
                                           BendCase{"seed12BrakeBriefly", 12, 1.5f},
                                           BendCase{"seed18BackUp", 18, 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fareway
