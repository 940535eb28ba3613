// The vehicle's own share of a physics step: the bus's controls, wheel rays,
// suspension, tyre forces and assists, measured inside the step, apart from
// Bullet's own integration and collision work. The target is under 5 us.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "vehicle/car_controller.hpp"

namespace fw {
namespace {

using Clock = std::chrono::steady_clock;

// A town's worth of static boxes around a large flat square, a bus driving
// round a wide circle on it, and a stopwatch around the bus's callbacks.
class Town {
 public:
  explicit Town(int buildings) : physics(runtime.addModule<PhysicsWorld>(runtime)) {
    // Stopwatches subscribed before and after the bus's own callbacks, which
    // it subscribes when it wakes: its forces in the step, its read-back after.
    physics.substep().subscribe([this](double) { started = Clock::now(); });
    physics.stepped().subscribe([this](double) { started = Clock::now(); });
    auto road = std::make_unique<GameObject>("Road");
    road->addComponent<BoxCollider>(Vec3(3000.0f, 1.0f, 3000.0f), Vec3(0.0f, -0.5f, 0.0f));
    runtime.instantiate(std::move(road));
    for (int i = 0; i < buildings; ++i) {
      auto house = std::make_unique<GameObject>("House");
      const float angle = static_cast<float>(i) * 2.399f;
      const float radius = 400.0f + static_cast<float>(i % 37) * 20.0f;
      house->transform().setLocalPosition(Vec3(std::cos(angle) * radius, 5.0f, std::sin(angle) * radius));
      house->addComponent<BoxCollider>(Vec3(12.0f, 10.0f, 12.0f));
      runtime.instantiate(std::move(house));
    }

    auto bus = std::make_unique<GameObject>("Bus");
    Rigidbody& body = bus->addComponent<Rigidbody>();
    body.setMass(11000.0f);
    bus->addComponent<BoxCollider>(Vec3(2.5f, 3.0f, 12.0f), Vec3(0.0f, 1.85f, 0.0f));
    car = &bus->addComponent<CarController>();
    car->steeringAssistStrength = 0.02f;
    runtime.instantiate(std::move(bus));

    physics.substep().subscribe([this](double) { vehicleTime += Clock::now() - started; });
    physics.stepped().subscribe([this](double) { vehicleTime += Clock::now() - started; });
    for (int i = 0; i < 120; ++i) runtime.frame(PhysicsWorld::fixedStep);
    for (int i = 0; i < 600; ++i) {
      drive();
      runtime.frame(PhysicsWorld::fixedStep);
    }
  }

  // Round a circle of about 60 m at 40 km/h, clear of the houses.
  void drive() {
    const float error = 40.0f - car->speedKmh();
    car->setInput({std::clamp(error * 0.4f, 0.0f, 1.0f), std::clamp(-error * 0.2f, 0.0f, 1.0f), 0.5f, false});
  }

  Runtime runtime;
  PhysicsWorld& physics;
  CarController* car = nullptr;
  Clock::time_point started;
  Clock::duration vehicleTime{};
};

// Manual time: only the bus's callback inside the step counts.
void BM_VehicleShareOfPhysicsStep(benchmark::State& state) {
  Town town(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    town.drive();
    town.vehicleTime = {};
    town.physics.step();
    state.SetIterationTime(std::chrono::duration<double>(town.vehicleTime).count());
  }
  benchmark::DoNotOptimize(town.car->speedKmh());
  state.counters["speedKmh"] = town.car->speedKmh();
}
BENCHMARK(BM_VehicleShareOfPhysicsStep)->Arg(0)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole physics step with the bus in it, for scale.
void BM_PhysicsStepWithBus(benchmark::State& state) {
  Town town(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    town.drive();
    town.physics.step();
  }
  benchmark::DoNotOptimize(town.car->speedKmh());
}
BENCHMARK(BM_PhysicsStepWithBus)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fw
