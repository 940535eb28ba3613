#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "vehicle/car_controller.hpp"

namespace fw::test {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kBusMass = 11000.0f;  // kilograms

// A headless runtime with a physics world, a long flat road and a bus on it.
// The road is a box 200 m wide and 4 km long along +Z whose top is at y = 0 (tilted by
// slope, a rise over run along +Z, when asked); the bus stands at the origin
// facing +Z.
class DrivingWorld {
 public:
  explicit DrivingWorld(CarTuning tuning = {}, float slope = 0.0f)
      : physics(runtime.addModule<PhysicsWorld>(runtime)) {
    auto road = std::make_unique<GameObject>("Road");
    road->addComponent<BoxCollider>(Vec3(200.0f, 1.0f, 4000.0f), Vec3(0.0f, -0.5f, 0.0f));
    road->transform().setLocalEulerAngles(Vec3(-glm::degrees(std::atan(slope)), 0.0f, 0.0f));
    runtime.instantiate(std::move(road));

    auto bus = std::make_unique<GameObject>("Bus");
    bus->setTag("Player");
    // Slightly above the road, so it settles onto its suspension.
    bus->transform().setLocalPosition(Vec3(0.0f, 0.1f, 0.0f));
    bus->transform().setLocalEulerAngles(Vec3(-glm::degrees(std::atan(slope)), 0.0f, 0.0f));
    Rigidbody& body = bus->addComponent<Rigidbody>();
    body.setMass(kBusMass);
    // The body from 0.35 m above the road to the roof at 3.35 m.
    bus->addComponent<BoxCollider>(Vec3(2.5f, 3.0f, 12.0f), Vec3(0.0f, 1.85f, 0.0f));
    CarController& controller = bus->addComponent<CarController>();
    controller.tuning = std::move(tuning);
    this->bus = &runtime.instantiate(std::move(bus));
    car = this->bus->getComponent<CarController>();
    rigidbody = this->bus->getComponent<Rigidbody>();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.frame(kFrame);
  }
  void seconds(double s) { step(static_cast<int>(std::lround(s / kFrame))); }
  // Frames until done() holds or limit seconds passed; the seconds it took, or -1.
  double until(const std::function<bool()>& done, double limit) {
    for (int i = 0; i * kFrame < limit; ++i) {
      if (done()) return i * kFrame;
      step();
    }
    return done() ? limit : -1.0;
  }

  void drive(float gas, float brake = 0.0f, float steer = 0.0f, bool handbrake = false) {
    car->setInput({gas, brake, steer, handbrake});
  }
  // Pedals for a steady speed, a plain proportional driver.
  void holdSpeed(float kmh, float steer = 0.0f) {
    const float error = kmh - car->speedKmh();
    drive(std::clamp(error * 0.4f, 0.0f, 1.0f), std::clamp(-error * 0.2f, 0.0f, 1.0f), steer);
  }
  // Settles the bus onto its wheels.
  void settle() {
    seconds(2.0);
    settledAt = position();
  }
  // Metres the bus moved over the road since it settled.
  float travelled() const {
    const Vec3 d = position() - settledAt;
    return std::sqrt(d.x * d.x + d.z * d.z);
  }

  float speedKmh() const { return car->speedKmh(); }
  Vec3 position() const { return bus->transform().position(); }
  Quat rotation() const { return bus->transform().rotation(); }
  float heading() const {
    const Vec3 f = bus->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  float tiltDegrees() const {
    return glm::degrees(std::acos(std::clamp(bus->transform().up().y, -1.0f, 1.0f)));
  }

  Runtime runtime;
  PhysicsWorld& physics;
  GameObject* bus = nullptr;
  CarController* car = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vec3 settledAt{0.0f};
};

inline float angleBetween(const Quat& a, const Quat& b) {
  return glm::degrees(2.0f * std::acos(std::clamp(std::fabs(glm::dot(a, b)), 0.0f, 1.0f)));
}

}  // namespace fw::test
