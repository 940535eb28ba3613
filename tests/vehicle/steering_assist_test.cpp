#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/reflection.hpp"
#include "vehicle_fixture.hpp"

namespace fw::test {
namespace {

// On a slippery road the bus is set spinning while it drives straight on:
// the yaw rate left after half a second, for an assist strength.
float spinLeftAfterKick(float strength) {
  CarTuning tuning;
  tuning.tyreGrip = 0.35f;
  DrivingWorld world(tuning);
  world.car->steeringAssistStrength = strength;
  world.settle();
  world.drive(1.0f);
  world.until([&] { return world.speedKmh() >= 40.0f; }, 30.0);
  world.drive(0.3f);
  world.rigidbody->setAngularVelocity(Vec3(0.0f, 0.6f, 0.0f));
  world.seconds(0.5);
  return std::fabs(world.rigidbody->angularVelocity().y);
}

TEST(SteeringAssist, DampsYawThatTheSteeringDoesNotAskFor) {
  const float off = spinLeftAfterKick(0.0f);
  const float gentle = spinLeftAfterKick(0.02f);
  const float firm = spinLeftAfterKick(0.3f);
  // Without the assist the slippery tyres leave most of the spin.
  EXPECT_GT(off, 0.2f);
  EXPECT_LT(gentle, off * 0.8f);
  EXPECT_LT(firm, off * 0.1f);
}

// The yaw rate of a steady corner at 20 km/h with that assist strength.
float cornerYawRate(float strength) {
  DrivingWorld world;
  world.car->steeringAssistStrength = strength;
  world.settle();
  for (int frame = 0; frame < 60 * 12; ++frame) {
    world.holdSpeed(20.0f, 0.5f);
    world.step();
  }
  return world.rigidbody->angularVelocity().y;
}

TEST(SteeringAssist, LeavesTheTurnTheSteeringAsksForAlone) {
  const float off = cornerYawRate(0.0f);
  const float full = cornerYawRate(1.0f);
  ASSERT_GT(off, 0.2f) << "the bus should be turning right";
  EXPECT_NEAR(full, off, off * 0.05f);
}

TEST(SteeringAssist, TheStrengthIsAFieldTheGameSetsByName) {
  DrivingWorld world;
  Reflection r(world.car);
  world.car->reflect(r);
  const Field* field = r.findField("steeringAssistStrength");
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->set(Value(0.02)));
  EXPECT_FLOAT_EQ(world.car->steeringAssistStrength, 0.02f);
}

}  // namespace
}  // namespace fw::test
