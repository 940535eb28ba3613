#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "vehicle_fixture.hpp"

namespace fw::test {
namespace {

// Everything that says where the bus is and how it moves, as raw bits.
struct BusState {
  std::vector<float> values;

  static BusState of(DrivingWorld& world) {
    BusState s;
    auto add = [&](const Vec3& v) { s.values.insert(s.values.end(), {v.x, v.y, v.z}); };
    add(world.position());
    const Quat q = world.rotation();
    s.values.insert(s.values.end(), {q.w, q.x, q.y, q.z});
    add(world.rigidbody->velocity());
    add(world.rigidbody->angularVelocity());
    for (int i = 0; i < world.car->wheelCount(); ++i) add(world.car->wheelPosition(i));
    s.values.push_back(world.car->status().speedKmh);
    s.values.push_back(world.car->status().steerAngle);
    return s;
  }
  std::size_t firstDifference(const BusState& o) const {
    std::size_t i = 0;
    while (i < values.size() && i < o.values.size() && std::memcmp(&values[i], &o.values[i], sizeof(float)) == 0) ++i;
    return i;
  }
  bool operator==(const BusState& o) const {
    return values.size() == o.values.size() &&
           std::memcmp(values.data(), o.values.data(), values.size() * sizeof(float)) == 0;
  }
};

// A drive with everything in it: pulling away, weaving, braking to a stop,
// reversing, the engine off and on again, and the steering assist.
DriverInput traceAt(int frame) {
  const double t = frame / 60.0;
  DriverInput in;
  if (t < 12.0) {
    in.gas = 1.0f;
    in.steer = static_cast<float>(0.6 * std::sin(t * 0.9));
  } else if (t < 16.0) {
    in.brake = 1.0f;
    in.steer = -0.4f;
  } else if (t < 22.0) {
    in.brake = 1.0f;  // reverse
    in.steer = 0.8f;
  } else {
    in.gas = 0.7f;
    in.handbrake = t > 27.0 && t < 28.0;
  }
  return in;
}

std::vector<BusState> run() {
  DrivingWorld world;
  world.car->steeringAssistStrength = 0.02f;
  std::vector<BusState> states;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    world.car->setInput(traceAt(frame));
    if (frame == 60 * 24) world.car->killEngine();
    if (frame == 60 * 26) world.car->startEngine();
    world.step();
    if (frame % 30 == 0) states.push_back(BusState::of(world));
  }
  return states;
}

TEST(Determinism, TheSameInputTraceGivesABitIdenticalBus) {
  const std::vector<BusState> first = run();
  const std::vector<BusState> second = run();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    ASSERT_TRUE(first[i] == second[i]) << "the runs part at " << i * 0.5 << " s, in value "
                                        << first[i].firstDifference(second[i]);
  }
  // The trace really drove: the bus ended somewhere else, facing elsewhere.
  EXPECT_GT(std::fabs(first.back().values[2]) + std::fabs(first.back().values[0]), 20.0f);
}

}  // namespace
}  // namespace fw::test
