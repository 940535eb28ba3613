#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "vehicle_fixture.hpp"

namespace fw::test {
namespace {

// The bus on its default tuning, from standstill on the flat road.
class Driving : public ::testing::Test, public DrivingWorld {
 protected:
  void SetUp() override { settle(); }

  // Full gas until the speed is reached; fails the test if it never is.
  void accelerateTo(float kmh) {
    drive(1.0f);
    ASSERT_GE(until([&] { return speedKmh() >= kmh; }, 60.0), 0.0) << "never reached " << kmh << " km/h";
  }
};

TEST_F(Driving, SuspensionCarriesTheBusOnAllWheelsAtItsRideHeight) {
  EXPECT_EQ(car->status().wheelsOnGround, 4);
  EXPECT_EQ(car->wheelCount(), 4);
  // The object's origin is the road under the bus: sitting on it, not sunk
  // onto the body's collider (0.35 m of clearance) nor floating.
  EXPECT_NEAR(position().y, 0.0f, 0.03f);
  // The air suspension keeps it level although the rear axle carries more.
  EXPECT_LT(tiltDegrees(), 0.1f);
  // Every wheel centre hangs one radius above the road.
  for (int i = 0; i < car->wheelCount(); ++i) EXPECT_NEAR(car->wheelPosition(i).y, 0.5f, 0.01f) << "wheel " << i;
}

TEST_F(Driving, ReachesSixtyWithinFifteenSecondsOfFullThrottle) {
  drive(1.0f);
  const double seconds = until([&] { return speedKmh() >= 60.0f; }, 30.0);
  ASSERT_GE(seconds, 0.0) << "never reached 60 km/h; " << speedKmh() << " km/h after 30 s";
  EXPECT_LT(seconds, 15.0);
  // A bus, not a sports car.
  EXPECT_GT(seconds, 8.0);
  EXPECT_GT(car->status().gear, 3);
  // Straight on: no drift sideways, no wheel off the road.
  EXPECT_NEAR(position().x, 0.0f, 0.2f);
  EXPECT_EQ(car->status().wheelsOnGround, 4);
}

TEST_F(Driving, TheGovernorKeepsTheTopSpeed) {
  drive(1.0f);
  seconds(60.0);
  EXPECT_NEAR(speedKmh(), car->tuning.maxSpeedKmh, 2.0f);
}

TEST_F(Driving, StopsFromFiftyWithinFortyMetres) {
  accelerateTo(50.0f);
  const float start = position().z;
  drive(0.0f, 1.0f);
  ASSERT_GE(until([&] { return speedKmh() < 0.5f; }, 20.0), 0.0);
  const float distance = position().z - start;
  EXPECT_LT(distance, 40.0f);
  // Brakes of a heavy bus, not a wall.
  EXPECT_GT(distance, 12.0f);
  EXPECT_NEAR(position().x, 0.0f, 0.2f);
  EXPECT_LT(tiltDegrees(), 3.0f);
}

TEST_F(Driving, SteeringRightTurnsRightAndLeftTurnsLeft) {
  accelerateTo(20.0f);
  const float before = heading();
  drive(0.3f, 0.0f, 1.0f);
  seconds(1.5);
  EXPECT_GT(heading() - before, 10.0f);
  EXPECT_GT(position().x, 0.5f);
  // The front wheels point further right than the bus, the rear ones along
  // it. The axle tells, whatever the wheel has rolled.
  const auto wheelHeading = [&](int i) {
    const Vec3 axle = car->wheelRotation(i) * Vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(-axle.z, axle.x)) - heading();
  };
  EXPECT_NEAR(wheelHeading(0), car->status().steerAngle, 0.5f);
  EXPECT_GT(wheelHeading(0), 10.0f);
  EXPECT_NEAR(wheelHeading(2), 0.0f, 0.5f);
  drive(0.3f, 0.0f, -1.0f);
  seconds(4.0);
  EXPECT_LT(heading() - before, -10.0f);
}

struct CornerCase {
  const char* name;
  std::vector<Axle> axles;
};

class Cornering : public ::testing::TestWithParam<CornerCase> {};

// A steady right-hand circle of 15 m radius at 20 km/h: the bus keeps all its
// wheels on the road and leans only a little.
TEST_P(Cornering, TakesAFifteenMetreCornerAtTwentyWithoutTipping) {
  CarTuning tuning;
  tuning.axles = GetParam().axles;
  DrivingWorld world(tuning);
  world.settle();

  float steer = 0.0f;
  float worstTilt = 0.0f;
  int fewestWheels = 99;
  double radiusSum = 0.0;
  int samples = 0;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    // Steer for the yaw rate of a 15 m circle at the speed driven.
    const float v = world.speedKmh() / 3.6f;
    const float yawRate = world.rigidbody->angularVelocity().y;
    if (frame > 120) steer = std::clamp(steer + (v / 15.0f - yawRate) * 0.05f, -1.0f, 1.0f);
    world.holdSpeed(20.0f, steer);
    world.step();
    if (frame > 60 * 15) {
      worstTilt = std::max(worstTilt, world.tiltDegrees());
      fewestWheels = std::min(fewestWheels, world.car->status().wheelsOnGround);
      radiusSum += v / std::max(std::fabs(yawRate), 1e-3f);
      ++samples;
    }
  }
  EXPECT_NEAR(world.speedKmh(), 20.0f, 1.5f);
  EXPECT_NEAR(radiusSum / samples, 15.0, 1.0);
  EXPECT_EQ(fewestWheels, world.car->wheelCount());
  EXPECT_LT(worstTilt, 4.0f);
  EXPECT_GT(steer, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, Cornering,
                         ::testing::Values(CornerCase{"twoAxles", CarTuning{}.axles},
                                           CornerCase{"threeAxles",
                                                      {{3.4f, 1.05f, 1.0f, false, false},
                                                       {-2.0f, 1.0f, 0.0f, true, true},
                                                       {-3.4f, 1.0f, -0.3f, false, true}}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StandingCase {
  const char* name;
  float slope;
  bool engineRunning;
  float arriveFromKmh;  // 0: placed at rest; else driven up to this speed and braked to a stop
  float steer = 0.0f;   // the driver turns the wheel while standing, which keeps the bus awake
};

class StandingStill : public ::testing::TestWithParam<StandingCase> {};

// With nobody at the pedals the bus neither slides nor jitters: not on the
// flat, not on a slope, not with the engine off, not just after a stop.
TEST_P(StandingStill, NeitherSlidesNorJitters) {
  const StandingCase& c = GetParam();
  DrivingWorld world({}, c.slope);
  world.settle();
  if (c.arriveFromKmh > 0.0f) {
    world.drive(1.0f);
    ASSERT_GE(world.until([&] { return world.speedKmh() >= c.arriveFromKmh; }, 30.0), 0.0);
    world.drive(0.0f, 1.0f);
    ASSERT_GE(world.until([&] { return world.speedKmh() < 0.5f; }, 20.0), 0.0);
    // Let go of the brake before it selects reverse.
    world.drive(0.0f);
  }
  if (!c.engineRunning) world.car->killEngine();
  world.drive(0.0f, 0.0f, c.steer);
  world.seconds(3.0);

  const Vec3 p0 = world.position();
  const Quat q0 = world.rotation();
  float drift = 0.0f;
  float turn = 0.0f;
  for (int frame = 0; frame < 600; ++frame) {
    world.step();
    drift = std::max(drift, glm::length(world.position() - p0));
    turn = std::max(turn, angleBetween(world.rotation(), q0));
  }
  EXPECT_LT(drift, 0.001f) << "metres moved in 10 s";
  EXPECT_LT(turn, 0.01f) << "degrees turned in 10 s";
  EXPECT_TRUE(world.car->status().held);
  EXPECT_NEAR(world.speedKmh(), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StandingStill,
    ::testing::Values(StandingCase{"flat", 0.0f, true, 0.0f}, StandingCase{"flatEngineOff", 0.0f, false, 0.0f},
                      StandingCase{"uphill8Percent", 0.08f, true, 0.0f},
                      StandingCase{"uphill8PercentEngineOff", 0.08f, false, 0.0f},
                      StandingCase{"downhill12Percent", -0.12f, true, 0.0f},
                      StandingCase{"afterStoppingFromThirty", 0.0f, true, 30.0f},
                      StandingCase{"afterStoppingOnASlope", 0.08f, true, 30.0f},
                      StandingCase{"afterStoppingFromFiftyDownhill", -0.08f, true, 50.0f},
                      StandingCase{"flatSteering", 0.0f, true, 0.0f, 1.0f},
                      StandingCase{"uphill8PercentSteering", 0.08f, true, 0.0f, -1.0f},
                      StandingCase{"downhill12PercentSteeringEngineOff", -0.12f, false, 0.0f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Driving, AKilledEngineGivesNoDriveForce) {
  car->killEngine();
  EXPECT_FALSE(car->engineRunning);
  drive(1.0f);
  seconds(5.0);
  EXPECT_LT(travelled(), 0.01f);
  EXPECT_EQ(car->status().gear, 0);
  EXPECT_EQ(car->status().engineRpm, 0.0f);

  car->startEngine();
  seconds(3.0);
  EXPECT_GT(speedKmh(), 5.0f);
  EXPECT_GT(position().z, 2.0f);
}

TEST_F(Driving, KillingTheEngineLetsTheBusRollToAStop) {
  accelerateTo(40.0f);
  car->killEngine();
  // The pedal stays down: it no longer drives.
  drive(1.0f);
  seconds(2.0);
  // Rolling on, slowing down.
  EXPECT_GT(speedKmh(), 30.0f);
  EXPECT_LT(speedKmh(), 40.0f);
  const float start = position().z;
  const double stopped = until([&] { return speedKmh() < 0.1f; }, 180.0);
  ASSERT_GE(stopped, 0.0) << "still rolling at " << speedKmh() << " km/h";
  EXPECT_GT(position().z - start, 100.0f);
  seconds(2.0);
  EXPECT_TRUE(car->status().held);
  EXPECT_NEAR(speedKmh(), 0.0f, 0.01f);
}

TEST_F(Driving, TheBrakesWorkWithTheEngineOff) {
  accelerateTo(40.0f);
  car->killEngine();
  const float start = position().z;
  drive(0.0f, 1.0f);
  ASSERT_GE(until([&] { return speedKmh() < 0.5f; }, 20.0), 0.0);
  EXPECT_LT(position().z - start, 30.0f);
}

TEST_F(Driving, HoldingTheBrakeAtAStandstillReversesAndTheGasPedalReturnsToForward) {
  drive(0.0f, 1.0f);
  seconds(0.2);
  // Not at once: a driver braking to a stop does not roll back.
  EXPECT_FALSE(car->status().reversing);
  seconds(5.0);
  EXPECT_TRUE(car->status().reversing);
  EXPECT_EQ(car->status().gear, -1);
  EXPECT_LT(position().z, -2.0f);
  seconds(5.0);
  EXPECT_NEAR(speedKmh(), -car->tuning.maxReverseSpeedKmh, 1.5f);
  EXPECT_NEAR(position().x, 0.0f, 0.2f);

  // In reverse the gas pedal brakes, then selects forward.
  drive(1.0f);
  ASSERT_GE(until([&] { return speedKmh() > -0.5f; }, 5.0), 0.0);
  seconds(3.0);
  EXPECT_FALSE(car->status().reversing);
  EXPECT_GT(speedKmh(), 3.0f);
}

// Backing out of a misjudged corner: from a standstill, the brake pedal held
// down has the bus reversing at 20 km/h within 2 s, and straight back.
TEST_F(Driving, ReverseReachesTwentyWithinTwoSecondsOfHoldingTheBrake) {
  drive(0.0f, 1.0f);
  const double seconds = until([&] { return speedKmh() <= -20.0f; }, 10.0);
  ASSERT_GE(seconds, 0.0) << "only " << speedKmh() << " km/h after 10 s";
  EXPECT_LT(seconds, 2.0);
  EXPECT_EQ(car->status().gear, -1);
  EXPECT_NEAR(position().x, 0.0f, 0.2f);
  EXPECT_EQ(car->status().wheelsOnGround, 4);
  // And it stops again within a bus length from there, on the gas pedal.
  const float start = position().z;
  drive(1.0f);
  ASSERT_GE(until([&] { return speedKmh() > -0.5f; }, 5.0), 0.0);
  EXPECT_GT(position().z - start, -12.0f);
}

// A wall met at a glancing angle: the bus's body slides along it and the bus
// drives on, instead of being held against it.
TEST_F(Driving, AGlancingBlowAgainstAWallSlidesTheBusAlongIt) {
  auto wall = std::make_unique<GameObject>("Wall");
  wall->transform().setLocalPosition(Vec3(4.0f, 2.0f, 100.0f));
  wall->addComponent<BoxCollider>(Vec3(1.0f, 4.0f, 200.0f));
  runtime.instantiate(std::move(wall));
  bus->transform().setLocalEulerAngles(Vec3(0.0f, 8.0f, 0.0f));
  settle();
  accelerateTo(25.0f);
  // Wheels straight: it is the wall that turns it.
  const double hit = until([&] { return position().x > 1.5f; }, 20.0);
  ASSERT_GE(hit, 0.0);
  float slowest = speedKmh();
  for (int i = 0; i < 60 * 4; ++i) {
    holdSpeed(25.0f);
    step();
    slowest = std::min(slowest, speedKmh());
  }
  EXPECT_GT(slowest, 12.0f) << "the wall held the bus back";
  EXPECT_GT(speedKmh(), 20.0f);
  EXPECT_LT(position().x, 2.3f) << "through the wall";
  EXPECT_LT(std::fabs(heading()), 4.0f) << "not turned along the wall";
}

TEST_F(Driving, TheHandbrakeNeverSelectsReverse) {
  drive(0.0f, 0.0f, 0.0f, true);
  seconds(3.0);
  EXPECT_FALSE(car->status().reversing);
  EXPECT_LT(travelled(), 0.01f);
}

TEST_F(Driving, AKinematicBusIsLeftAlone) {
  rigidbody->setKinematic(true);
  drive(1.0f, 0.0f, 1.0f);
  seconds(3.0);
  EXPECT_LT(travelled(), 0.01f);
  EXPECT_EQ(car->status().wheelsOnGround, 0);

  rigidbody->setKinematic(false);
  seconds(3.0);
  EXPECT_GT(speedKmh(), 5.0f);
}

TEST_F(Driving, ADisabledControllerDoesNotDrive) {
  car->setEnabled(false);
  drive(1.0f);
  seconds(3.0);
  EXPECT_LT(travelled(), 0.05f);

  car->setEnabled(true);
  seconds(3.0);
  EXPECT_GT(speedKmh(), 5.0f);
}

TEST(DrivingScaled, AShrunkBusStandsOnShrunkWheelsAndDrives) {
  DrivingWorld world;
  world.bus->transform().setLocalScale(Vec3(0.6f));
  world.settle();
  EXPECT_EQ(world.car->status().wheelsOnGround, 4);
  EXPECT_NEAR(world.position().y, 0.0f, 0.03f);
  EXPECT_LT(world.tiltDegrees(), 0.1f);
  for (int i = 0; i < world.car->wheelCount(); ++i) EXPECT_NEAR(world.car->wheelPosition(i).y, 0.3f, 0.01f);
  // The wheels sit under the shrunk body: the front axle 0.6 x 3.4 m ahead.
  EXPECT_NEAR(world.car->wheelPosition(0).z - world.position().z, 0.6f * 3.4f, 0.01f);
  world.drive(1.0f);
  world.seconds(5.0);
  EXPECT_GT(world.speedKmh(), 20.0f);
  EXPECT_NEAR(world.position().x, 0.0f, 0.2f);
}

TEST(DrivingTuning, BadTuningIsReportedOnceAndTheBusDoesNotDrive) {
  CarTuning tuning;
  tuning.axles.clear();
  DrivingWorld world(tuning);
  world.drive(1.0f);
  world.seconds(1.0);
  int lines = 0;
  for (const auto& line : world.runtime.log().lines()) {
    if (line.level == Log::Level::Error &&
        line.text == "CarController on /Bus cannot drive: its tuning is wrong: it has no axles") {
      ++lines;
    }
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(world.car->wheelCount(), 0);

  // Mended and applied, it drives.
  world.car->tuning = CarTuning{};
  world.car->applyTuning();
  world.seconds(4.0);
  EXPECT_GT(world.speedKmh(), 5.0f);
}

TEST(DrivingTuning, ABusWithoutARigidbodyIsReported) {
  Runtime runtime;
  runtime.addModule<PhysicsWorld>(runtime);
  auto bus = std::make_unique<GameObject>("Lonely");
  bus->addComponent<CarController>();
  runtime.instantiate(std::move(bus));
  runtime.frame(kFrame);
  runtime.frame(kFrame);
  EXPECT_TRUE(runtime.log().contains("CarController on /Lonely cannot drive: it needs a Rigidbody on the same object"));
}

}  // namespace
}  // namespace fw::test
