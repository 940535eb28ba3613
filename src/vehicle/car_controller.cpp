/*
 * Ties the car to the fixed physics steps: two subscriptions made in OnEnable call physicsStep and
 * afterStep, and OnDisable takes them back. physicsStep finds the body, builds the dynamics when
 * they are missing or out of date, and hands them the input and settings of the moment. afterStep
 * has them read the body again. Both copy the result into status_, which other code reads between
 * steps. New input or a rebuild request is only stored until the next step.
 */
#include "vehicle/car_controller.hpp"

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/value.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/collision_group.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "vehicle/bullet/vehicle_dynamics.hpp"

namespace fw {

// The car's hold on the physics world while it is enabled.
struct CarController::Drive {
  PhysicsWorld* world = nullptr;
  Signal<double>::Id substep = 0;
  Signal<double>::Id stepped = 0;
  Ref<Rigidbody> body;
  std::unique_ptr<VehicleDynamics> dynamics;
  Vec3 builtScale{0.0f};  // the object's scale the wheels were placed for
  bool rebuild = true;    // place the wheels again before the next step
  bool reported = false;  // the reason the car cannot drive was logged
};

CarController::CarController() : drive_(std::make_unique<Drive>()) {}

CarController::~CarController() = default;

void CarController::applyTuning() { drive_->rebuild = true; }

int CarController::wheelCount() const { return drive_->dynamics ? drive_->dynamics->wheelCount() : 0; }

Vec3 CarController::wheelPosition(int wheel) const {
  // An index out of range, or a car not built yet, gives the world origin, so callers should stay
  // below wheelCount().
  if (!drive_->dynamics || wheel < 0 || wheel >= drive_->dynamics->wheelCount()) return Vec3(0.0f);
  return toVec3(drive_->dynamics->wheelTransform(wheel).getOrigin());
}

Quat CarController::wheelRotation(int wheel) const {
  if (!drive_->dynamics || wheel < 0 || wheel >= drive_->dynamics->wheelCount())
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
  return toQuat(drive_->dynamics->wheelTransform(wheel).getRotation());
}

void CarController::OnEnable() {
  Drive& d = *drive_;
  d.world = runtime().module<PhysicsWorld>();
  if (d.world == nullptr) {
    report("the runtime has no physics world");
    return;
  }
  // Puts the body in its collision group ahead of the first step; if there is no body yet,
  // physicsStep looks again.
  findBody();
  Ref<CarController> self(this);
  d.substep = d.world->substep().subscribe([self](double seconds) {
    if (CarController* car = self.get()) car->physicsStep(seconds);
  });
  d.stepped = d.world->stepped().subscribe([self](double) {
    if (CarController* car = self.get()) car->afterStep();
  });
}

void CarController::OnDisable() {
  Drive& d = *drive_;
  if (d.world != nullptr) {
    if (d.substep != 0) d.world->substep().unsubscribe(d.substep);
    if (d.stepped != 0) d.world->stepped().unsubscribe(d.stepped);
  }
  // Cleared ids keep a second OnDisable from unsubscribing again. The dynamics stay, so a car
  // enabled again goes on with the same wheels.
  d.substep = d.stepped = 0;
}

void CarController::OnDestroy() { drive_->dynamics.reset(); }

Rigidbody* CarController::findBody() {
  Drive& d = *drive_;
  if (!d.body) {
    d.body.reset(gameObject().getComponent<Rigidbody>());
    // The chassis is left out of every wheel ray, its own and other cars'.
    if (d.body) d.body->setCollisionGroup(CollisionGroup::Vehicle);
  }
  return d.body.get();
}

void CarController::physicsStep(double seconds) {
  Drive& d = *drive_;
  Rigidbody* body = findBody();
  if (body == nullptr) {
    report("it needs a Rigidbody on the same object");
    return;
  }
  const Vec3 scale = transform().lossyScale();
  // The wheels are placed for one scale, so any change of it builds new dynamics. These start
  // afresh: gear, steering angle and the reverse selection are not carried over.
  if (!d.dynamics || d.rebuild || scale != d.builtScale) {
    if (const std::string problem = tuning.problem(); !problem.empty()) {
      report("its tuning is wrong: " + problem);
      // Without dynamics the tuning is checked again in every step, so the car drives once it is
      // valid, with no applyTuning() call needed.
      d.dynamics.reset();
      return;
    }
    // Comes before the construction below, which reads the centre of mass back from the body. The
    // tuning's value is unscaled: a height of 0.5 at scale 2 becomes 1.
    if (tuning.placeCenterOfMass) body->setCenterOfMass(tuning.centerOfMass * scale);
    d.dynamics = std::make_unique<VehicleDynamics>(d.world->bullet(), *body->bulletBody(), tuning,
                                                   toBt(scale), toBt(body->centerOfMass()),
                                                   CollisionGroup::Query, CollisionMask::WheelRay);
    d.builtScale = scale;
    d.rebuild = false;
    // Lets a later problem be logged again.
    d.reported = false;
  }

  DriveCommand command;
  command.input = input_;
  command.engineRunning = engineRunning;
  command.assistStrength = steeringAssistStrength;
  command.speedCapKmh = speedCapKmh;
  d.dynamics->step(seconds, command);
  status_ = d.dynamics->status();
}

void CarController::report(const std::string& problem) {
  if (drive_->reported) return;
  drive_->reported = true;
  log().error("CarController on " + describe(Ref<GameObject>(&gameObject())) + " cannot drive: " + problem);
}

void CarController::afterStep() {
  if (!drive_->dynamics) return;
  drive_->dynamics->observe(engineRunning);
  status_ = drive_->dynamics->status();
}

void CarController::reflect(Reflection& r) {
  // The dynamics work on a copy, so an edit here waits for the next rebuild, while engineRunning,
  // the assist strength and the cap are read in every step.
  r.field("tuning", tuning);
  r.field("engineRunning", engineRunning);
  r.field("steeringAssistStrength", steeringAssistStrength);
  r.field("speedCapKmh", speedCapKmh);
  r.field("gasInput", input_.gas);
  r.field("brakeInput", input_.brake);
  r.field("steerInput", input_.steer);
  r.field("handbrakeInput", input_.handbrake);
  r.field("speedKmh", status_.speedKmh);
  r.field("gear", status_.gear);
  r.field("engineRpm", status_.engineRpm);
  r.field("throttle", status_.throttle);
  r.field("lateralAccel", status_.lateralAccel);
  r.field("wheelSlip", status_.wheelSlip);
  r.field("steerAngle", status_.steerAngle);
  r.field("wheelsOnGround", status_.wheelsOnGround);
  r.field("held", status_.held);
  r.field("reversing", status_.reversing);
  r.operation("startEngine", &CarController::startEngine);
  r.operation("killEngine", &CarController::killEngine);
  r.operation("applyTuning", &CarController::applyTuning);
}

}  // namespace fw
