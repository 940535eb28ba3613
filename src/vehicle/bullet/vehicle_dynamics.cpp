#include "vehicle/bullet/vehicle_dynamics.hpp"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace fw {
namespace {

constexpr float kKmhPerMs = 3.6f;
constexpr float kAirDensity = 1.2f;              // kg/m^3
constexpr float kGovernorBandKmh = 3.0f;         // the drive force fades out over the last km/h below a limit
constexpr float kAssistReferenceRate = 60.0f;    // steps per second the assist strength is given for
constexpr float kMinPowerSpeed = 0.5f;           // m/s: below this the drive force is not power limited
constexpr double kMinSpringShare = 0.2;         // no axle's springs go softer than this share of the average
constexpr float kHoldReleaseFactor = 4.0f;       // a held car pushed past this many times the hold speed rolls
constexpr float kCapBrakePerKmh = 0.3f;          // brake pedal per km/h above a speed cap
constexpr float kCapBrakeMost = 0.5f;            // the most brake pedal a speed cap applies

float radians(float degrees) { return degrees * SIMD_PI / 180.0f; }
float degrees(float radians) { return radians * 180.0f / SIMD_PI; }

}  // namespace

struct VehicleDynamics::Plan {
  float drive = 0.0f;        // newtons along the heading, all driven wheels together
  float brakePedal = 0.0f;   // 0..1
  bool handbrake = false;
  bool held = false;
  bool engineBraking = false;
  float throttle = 0.0f;     // 0..1: the drive pedal as the engine takes it, after the governor
};

VehicleDynamics::VehicleDynamics(btDynamicsWorld& world, btRigidBody& chassis, const CarTuning& tuning,
                                 const btVector3& scale, const btVector3& centerOfMass, int rayGroup, int rayMask)
    : chassis_(&chassis),
      tuning_(tuning),
      raycaster_(world, chassis, rayGroup, rayMask),
      gearbox_(tuning.upshiftKmh, tuning.idleRpm, tuning.maxRpm) {
  // A car scaled down keeps its ride in proportion: the springs compress
  // by the same share of their length and stay as damped.
  const float sy = std::max(std::fabs(scale.y()), 1e-3f);
  btRaycastVehicle::btVehicleTuning wheelTuning;
  wheelTuning.m_suspensionStiffness = tuning_.suspensionStiffness / sy;
  wheelTuning.m_suspensionCompression = tuning_.compressionDamping / std::sqrt(sy);
  wheelTuning.m_suspensionDamping = tuning_.reboundDamping / std::sqrt(sy);
  wheelTuning.m_maxSuspensionTravelCm = tuning_.suspensionTravel * sy * 100.0f;
  wheelTuning.m_frictionSlip = tuning_.tyreGrip;
  wheelTuning.m_maxSuspensionForce = tuning_.maxSuspensionForce;

  vehicle_ = std::make_unique<btRaycastVehicle>(wheelTuning, chassis_, &raycaster_);
  // The car's frame is the runtime's: x right, y up, z forward.
  vehicle_->setCoordinateSystem(0, 1, 2);
  const btVector3 down(0, -1, 0);
  const btVector3 axleDirection(-1, 0, 0);
  const std::vector<float> springShare = axleSpringShares(scale, centerOfMass);
  for (std::size_t a = 0; a < tuning_.axles.size(); ++a) {
    const Axle& axle = tuning_.axles[a];
    for (float side : {-1.0f, 1.0f}) {
      const btVector3 mount =
          btVector3(side * axle.halfTrack, tuning_.mountHeight, axle.z) * scale.absolute() - centerOfMass;
      btWheelInfo& wheel = vehicle_->addWheel(mount, down, axleDirection, tuning_.suspensionRestLength * sy,
                                              tuning_.wheelRadius * sy, wheelTuning, axle.steering != 0.0f);
      wheel.m_rollInfluence = tuning_.rollInfluence;
      wheel.m_suspensionStiffness *= springShare[a];
      wheel.m_wheelsDampingCompression *= springShare[a];
      wheel.m_wheelsDampingRelaxation *= springShare[a];
    }
  }

  // Wheels at rest length until the first step finds the road.
  vehicle_->resetSuspension();
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->updateWheelTransform(i, false);

  // Wheelbase for the yaw rate the steering asks for: from the steered axle
  // to the middle of the fixed ones.
  float front = -1e9f;
  float fixedSum = 0.0f;
  int fixedCount = 0;
  float rearmost = 1e9f;
  for (const Axle& axle : tuning_.axles) {
    if (axle.steering != 0.0f) front = std::max(front, axle.z);
    if (axle.steering == 0.0f) {
      fixedSum += axle.z;
      ++fixedCount;
    }
    rearmost = std::min(rearmost, axle.z);
  }
  if (front < -1e8f) front = tuning_.axles.empty() ? 0.0f : tuning_.axles.front().z;
  const float rear = fixedCount > 0 ? fixedSum / static_cast<float>(fixedCount) : rearmost;
  wheelbase_ = std::max((front - rear) * std::fabs(scale.z()), 0.5f);
}

VehicleDynamics::~VehicleDynamics() = default;

std::vector<float> VehicleDynamics::axleSpringShares(const btVector3& scale, const btVector3& centerOfMass) const {
  std::vector<float> shares(tuning_.axles.size(), 1.0f);
  if (!tuning_.levelRide || shares.size() < 2) return shares;
  // Springs that grow linearly along the car, 1 + b z, with b chosen so the
  // weight balances about the centre of mass with every spring compressed
  // alike: the body sits level.
  double sumZ = 0.0;
  double sumZ2 = 0.0;
  for (const Axle& axle : tuning_.axles) {
    const double z = axle.z * std::fabs(scale.z()) - centerOfMass.z();
    sumZ += z;
    sumZ2 += z * z;
  }
  if (sumZ2 < 1e-9) return shares;
  const double slope = -sumZ / sumZ2;
  double total = 0.0;
  for (std::size_t a = 0; a < shares.size(); ++a) {
    const double z = tuning_.axles[a].z * std::fabs(scale.z()) - centerOfMass.z();
    // A centre of mass beyond the last axle cannot be balanced by springs alone.
    shares[a] = static_cast<float>(std::max(1.0 + slope * z, kMinSpringShare));
    total += shares[a];
  }
  for (float& share : shares) share = static_cast<float>(share * static_cast<double>(shares.size()) / total);
  return shares;
}

btTransform VehicleDynamics::wheelTransform(int wheel) const { return vehicle_->getWheelTransformWS(wheel); }

float VehicleDynamics::speedLimitedLock(float forwardSpeed) const {
  const float fullLock = radians(tuning_.maxSteerAngle);
  const float v2 = forwardSpeed * forwardSpeed;
  if (v2 < 1e-3f) return fullLock;
  const float lock = std::atan(wheelbase_ * tuning_.maxCorneringAccel / v2);
  return std::clamp(lock, std::min(radians(tuning_.minSteerAngle), fullLock), fullLock);
}

VehicleDynamics::Plan VehicleDynamics::plan(double seconds, const DriveCommand& command, float forwardSpeed) {
  const float gas = std::clamp(command.input.gas, 0.0f, 1.0f);
  const float brake = std::clamp(command.input.brake, 0.0f, 1.0f);
  const bool standing = std::fabs(forwardSpeed) * kKmhPerMs < tuning_.holdSpeedKmh;

  // The brake pedal held at a standstill selects reverse, the gas pedal
  // selects forward again; only a running engine shifts.
  if (!command.engineRunning) {
    reverse_ = false;
    standingOnPedal_ = 0.0;
  } else if (standing && !command.input.handbrake &&
             (reverse_ ? gas > 0.0f && brake == 0.0f : brake > 0.0f && gas == 0.0f)) {
    standingOnPedal_ += seconds;
    if (standingOnPedal_ >= tuning_.reverseDelay) {
      reverse_ = !reverse_;
      standingOnPedal_ = 0.0;
    }
  } else {
    standingOnPedal_ = 0.0;
  }

  Plan p;
  p.brakePedal = reverse_ ? gas : brake;
  p.handbrake = command.input.handbrake;
  float drivePedal = command.engineRunning ? (reverse_ ? brake : gas) : 0.0f;
  // Above a speed cap the brakes ease the car down, whatever the pedals ask.
  if (const float overCap = forwardSpeed * kKmhPerMs - command.speedCapKmh.value_or(INFINITY);
      !reverse_ && overCap > 0.0f) {
    p.brakePedal = std::max(p.brakePedal, std::min(overCap * kCapBrakePerKmh, kCapBrakeMost));
  }
  if (p.brakePedal > 0.0f) drivePedal = 0.0f;

  if (drivePedal > 0.0f) {
    if (!reverse_) {
      const float limit = std::min(tuning_.maxSpeedKmh, command.speedCapKmh.value_or(tuning_.maxSpeedKmh)) / kKmhPerMs;
      const float force = std::min(tuning_.maxDriveForce,
                                   tuning_.enginePower / std::max(std::fabs(forwardSpeed), kMinPowerSpeed));
      const float governor = std::clamp((limit - forwardSpeed) * kKmhPerMs / kGovernorBandKmh, 0.0f, 1.0f);
      p.throttle = governor * drivePedal;
      p.drive = force * p.throttle;
    } else {
      const float limit = tuning_.maxReverseSpeedKmh / kKmhPerMs;
      const float governor = std::clamp((limit + forwardSpeed) * kKmhPerMs / kGovernorBandKmh, 0.0f, 1.0f);
      p.throttle = governor * drivePedal;
      p.drive = -tuning_.reverseForce * p.throttle;
    }
  }
  // Once held, the car stays held until the driver asks to move, or until
  // something pushes it harder than the brakes can hold.
  if (drivePedal > 0.0f || std::fabs(forwardSpeed) * kKmhPerMs > kHoldReleaseFactor * tuning_.holdSpeedKmh) {
    held_ = false;
  } else if (standing) {
    held_ = true;
  }
  p.held = held_;
  p.engineBraking = command.engineRunning && drivePedal == 0.0f && !standing;
  return p;
}

void VehicleDynamics::updateSteering(double seconds, float request, float forwardSpeed) {
  const float target = std::clamp(request, -1.0f, 1.0f) * speedLimitedLock(forwardSpeed);
  const float maxTurn = tuning_.steerSpeed * radians(tuning_.maxSteerAngle) * static_cast<float>(seconds);
  steerAngle_ += std::clamp(target - steerAngle_, -maxTurn, maxTurn);
  for (int i = 0; i < wheelCount(); ++i) {
    vehicle_->setSteeringValue(steerAngle_ * tuning_.axles[static_cast<std::size_t>(i / 2)].steering, i);
  }
}

void VehicleDynamics::applyToWheels(const Plan& p, double seconds) {
  const float dt = static_cast<float>(seconds);
  const int wheels = wheelCount();
  int driven = 0;
  int handbraked = 0;
  for (int i = 0; i < wheels; ++i) {
    const Axle& axle = tuning_.axles[static_cast<std::size_t>(i / 2)];
    driven += axle.driven ? 1 : 0;
    handbraked += axle.handbrake ? 1 : 0;
  }
  for (int i = 0; i < wheels; ++i) {
    const Axle& axle = tuning_.axles[static_cast<std::size_t>(i / 2)];
    float brakeForce = p.brakePedal * tuning_.brakeForce / static_cast<float>(wheels);
    if (p.handbrake && axle.handbrake) brakeForce += tuning_.handbrakeForce / static_cast<float>(handbraked);
    if (p.held) brakeForce += tuning_.holdForce / static_cast<float>(wheels);
    // A braked wheel is not driven; the raycast vehicle ignores its brake otherwise.
    const float engineForce = axle.driven && brakeForce == 0.0f ? p.drive / static_cast<float>(driven) : 0.0f;
    vehicle_->applyEngineForce(engineForce, i);
    // The raycast vehicle takes the brake as the largest impulse a wheel may
    // use in one step to stop rolling.
    vehicle_->setBrake(brakeForce * dt, i);
  }
}

void VehicleDynamics::step(double seconds, const DriveCommand& command) {
  if (seconds <= 0.0) return;
  if (!chassis_->isInWorld() || chassis_->isStaticOrKinematicObject() || wheelCount() == 0) {
    status_.held = false;
    status_.wheelsOnGround = 0;
    return;
  }

  const btTransform& pose = chassis_->getCenterOfMassTransform();
  const btVector3 forward = pose.getBasis().getColumn(2);
  const float forwardSpeed = chassis_->getLinearVelocity().dot(forward);
  const Plan p = plan(seconds, command, forwardSpeed);

  // A car standing still with nobody at the pedals may fall asleep; anything
  // else keeps it awake, since the wheels act through impulses only.
  if (!(p.held && command.input.idle())) chassis_->activate();
  if (chassis_->getActivationState() != ISLAND_SLEEPING) {
    updateSteering(seconds, command.input.steer, forwardSpeed);

    applyToWheels(p, seconds);

    vehicle_->updateVehicle(static_cast<btScalar>(seconds));

    status_.wheelsOnGround = 0;
    float grip = 1.0f;  // the raycast vehicle's share of each tyre's impulse that its grip allowed
    for (int i = 0; i < wheelCount(); ++i) {
      const btWheelInfo& wheel = vehicle_->getWheelInfo(i);
      if (!wheel.m_raycastInfo.m_isInContact) continue;
      ++status_.wheelsOnGround;
      grip = std::min(grip, wheel.m_skidInfo);
    }
    status_.wheelSlip = std::clamp(1.0f - grip, 0.0f, 1.0f);
    if (p.held) {
      holdStill(seconds);
    } else {
      applyResistance(seconds, forwardSpeed, p.engineBraking);
    }
    assistYaw(seconds, command.assistStrength, forwardSpeed);
  }

  status_.held = p.held;
  status_.throttle = p.throttle;
  status_.reversing = reverse_;
  status_.steerAngle = degrees(steerAngle_);
}

void VehicleDynamics::observe(bool engineRunning) {
  // The wheels go where the body went in the step.
  for (int i = 0; i < wheelCount(); ++i) vehicle_->updateWheelTransform(i, false);
  const bool moving = chassis_->isInWorld() && !chassis_->isStaticOrKinematicObject();
  const btMatrix3x3& basis = chassis_->getCenterOfMassTransform().getBasis();
  const float forwardSpeed = moving ? chassis_->getLinearVelocity().dot(basis.getColumn(2)) : 0.0f;
  const float speedKmh = forwardSpeed * kKmhPerMs;
  status_.speedKmh = speedKmh;
  // A yaw to the right is a turn about the up axis by a positive angle.
  status_.lateralAccel = moving ? forwardSpeed * chassis_->getAngularVelocity().dot(basis.getColumn(1)) : 0.0f;
  if (!moving) {
    status_.throttle = 0.0f;
    status_.wheelSlip = 0.0f;
  }
  gearbox_.update(speedKmh, reverse_ && engineRunning, engineRunning);
  status_.gear = gearbox_.gear();
  status_.engineRpm = gearbox_.rpm();
}

void VehicleDynamics::applyResistance(double seconds, float forwardSpeed, bool engineBraking) {
  const float dt = static_cast<float>(seconds);
  const float mass = 1.0f / chassis_->getInvMass();
  const btVector3 forward = chassis_->getCenterOfMassTransform().getBasis().getColumn(2);
  btVector3 impulse(0, 0, 0);

  if (status_.wheelsOnGround > 0) {
    float force = tuning_.rollingResistance * mass * chassis_->getGravity().length();
    if (engineBraking) force += tuning_.engineBrakeForce;
    // Resistance slows the car down; it never pushes it the other way.
    const float amount = std::min(force * dt, mass * std::fabs(forwardSpeed));
    impulse -= forward * std::copysign(amount, forwardSpeed);
  }
  const btVector3 velocity = chassis_->getLinearVelocity();
  const float speed = velocity.length();
  if (speed > 1e-3f) {
    const float drag = std::min(0.5f * kAirDensity * tuning_.dragArea * speed * speed * dt, mass * speed);
    impulse -= velocity * (drag / speed);
  }
  chassis_->applyCentralImpulse(impulse);
}

void VehicleDynamics::holdStill(double seconds) {
  // The brakes stop the wheels rolling, but gravity along a sloping road
  // would still creep the car downhill a little every step; the tyres' static
  // grip takes that share of the weight, once every wheel stands on the road.
  if (status_.wheelsOnGround < wheelCount()) return;
  btVector3 normal(0, 0, 0);
  for (int i = 0; i < wheelCount(); ++i) {
    const btWheelInfo& wheel = vehicle_->getWheelInfo(i);
    if (wheel.m_raycastInfo.m_isInContact) normal += wheel.m_raycastInfo.m_contactNormalWS;
  }
  if (normal.length2() < 1e-6f) return;
  normal.normalize();
  const btVector3 gravity = chassis_->getGravity();
  const btVector3 alongRoad = gravity - normal * gravity.dot(normal);
  if (alongRoad.length() > tuning_.tyreGrip * gravity.length()) return;
  chassis_->applyCentralImpulse(-alongRoad * (static_cast<float>(seconds) / chassis_->getInvMass()));
}

void VehicleDynamics::assistYaw(double seconds, float strength, float forwardSpeed) {
  strength = std::clamp(strength, 0.0f, 1.0f);
  if (strength == 0.0f || status_.wheelsOnGround * 2 < wheelCount()) return;
  const btVector3 up = chassis_->getCenterOfMassTransform().getBasis().getColumn(1);
  btVector3 spin = chassis_->getAngularVelocity();
  const float yawRate = spin.dot(up);
  const float asked = forwardSpeed * std::tan(steerAngle_) / wheelbase_;
  // Turning between straight on and the rate the steering asks for is left
  // alone; anything beyond it is the car sliding round, and is damped.
  const float excess = yawRate - std::clamp(yawRate, std::min(0.0f, asked), std::max(0.0f, asked));
  if (excess == 0.0f) return;
  const float share = 1.0f - std::pow(1.0f - strength, static_cast<float>(seconds) * kAssistReferenceRate);
  spin -= up * (excess * share);
  chassis_->setAngularVelocity(spin);
}

}  // namespace fw
