#include <gtest/gtest.h>

#include <algorithm>

#include "vehicle_fixture.hpp"

namespace fw::test {
namespace {

// The speed cap a bus gets as it nears its stop, on the flat road.
class SpeedCap : public ::testing::Test, public DrivingWorld {
 protected:
  void SetUp() override { settle(); }

  void accelerateTo(float kmh) {
    drive(1.0f);
    ASSERT_GE(until([&] { return speedKmh() >= kmh; }, 60.0), 0.0) << "never reached " << kmh << " km/h";
  }
};

TEST_F(SpeedCap, EasesAFastBusDownToTheCapWithTheGasHeld) {
  accelerateTo(50.0f);
  car->speedCapKmh = 15.0f;
  // The driver keeps the gas down all the while; the cap wins.
  float hardest = 0.0f;  // m/s^2
  float before = speedKmh();
  const double took = until(
      [&] {
        const float now = speedKmh();
        hardest = std::max(hardest, (before - now) / 3.6f / static_cast<float>(kFrame));
        before = now;
        return now <= 15.5f;
      },
      20.0);
  ASSERT_GE(took, 0.0) << "still at " << speedKmh() << " km/h";
  // Firm but no stamp on the pedal: a full brake stops this bus at over 5 m/s^2.
  EXPECT_LT(hardest, 3.5f);
  EXPECT_GT(took, 2.0);
  // Then it keeps to the cap with the gas still down, and does not stop.
  seconds(5.0);
  EXPECT_LE(speedKmh(), 15.5f);
  EXPECT_GE(speedKmh(), 11.0f);
}

TEST_F(SpeedCap, ACapAboveTheSpeedLeavesTheDriveAlone) {
  car->speedCapKmh = 30.0f;
  accelerateTo(25.0f);
  seconds(10.0);
  // The drive fades out at the cap instead of braking against it.
  EXPECT_NEAR(speedKmh(), 30.0f, 1.5f);
  EXPECT_EQ(car->driverInput().brake, 0.0f);

  car->speedCapKmh.reset();
  accelerateTo(45.0f);
}

TEST_F(SpeedCap, ReverseIsNotBrakedByACap) {
  car->speedCapKmh = 0.0f;
  drive(0.0f, 1.0f);
  seconds(4.0);
  EXPECT_TRUE(car->status().reversing);
  EXPECT_LT(speedKmh(), -5.0f);
}

}  // namespace
}  // namespace fw::test
