/*
 * Exposes the car's tuning values by name through reflection and checks whether they describe a
 * car that can be driven. The two jobs are separate: reflect() passes the values on without
 * testing them, so a caller has to ask problem() before relying on them. The check only reads the
 * members and changes nothing.
 */
#include "vehicle/car_tuning.hpp"

#include "engine/core/reflection.hpp"

namespace fw {

void Axle::reflect(Reflection& r) {
  r.field("z", z);
  r.field("halfTrack", halfTrack);
  r.field("steering", steering);
  r.field("driven", driven);
  r.field("handbrake", handbrake);
}

// Stops at the first problem found and returns its text, so a later one shows up only once the
// earlier ones are gone. Values without a test here, such as brakeForce or tyreGrip, are accepted
// whatever they hold.
std::string CarTuning::problem() const {
  if (axles.empty()) return "it has no axles";
  bool driven = false;
  for (const Axle& axle : axles) {
    if (axle.halfTrack <= 0.0f) return "an axle's halfTrack is not positive";
    driven = driven || axle.driven;
  }
  if (!driven) return "no axle is driven";
  if (wheelRadius <= 0.0f) return "wheelRadius is not positive";
  if (suspensionRestLength <= 0.0f) return "suspensionRestLength is not positive";
  // Zero is accepted here, unlike for the lengths above: such a suspension has no travel past
  // rest.
  if (suspensionTravel < 0.0f) return "suspensionTravel is negative";
  if (suspensionStiffness <= 0.0f) return "suspensionStiffness is not positive";
  if (maxSuspensionForce <= 0.0f) return "maxSuspensionForce is not positive";
  // Starts at the second entry, so an empty or one-entry list passes. Equal neighbours are refused
  // too: 14, 26, 26 fails at i = 2.
  for (std::size_t i = 1; i < upshiftKmh.size(); ++i) {
    if (upshiftKmh[i] <= upshiftKmh[i - 1]) return "upshiftKmh is not rising";
  }
  return {};
}

void CarTuning::reflect(Reflection& r) {
  r.field("axles", axles);
  r.field("placeCenterOfMass", placeCenterOfMass);
  r.field("centerOfMass", centerOfMass);
  r.field("wheelRadius", wheelRadius);
  r.field("mountHeight", mountHeight);
  r.field("suspensionRestLength", suspensionRestLength);
  r.field("suspensionTravel", suspensionTravel);
  r.field("suspensionStiffness", suspensionStiffness);
  r.field("compressionDamping", compressionDamping);
  r.field("reboundDamping", reboundDamping);
  r.field("maxSuspensionForce", maxSuspensionForce);
  r.field("levelRide", levelRide);
  r.field("tyreGrip", tyreGrip);
  r.field("rollInfluence", rollInfluence);
  r.field("enginePower", enginePower);
  r.field("maxDriveForce", maxDriveForce);
  r.field("maxSpeedKmh", maxSpeedKmh);
  r.field("reverseForce", reverseForce);
  r.field("maxReverseSpeedKmh", maxReverseSpeedKmh);
  r.field("engineBrakeForce", engineBrakeForce);
  r.field("upshiftKmh", upshiftKmh);
  r.field("idleRpm", idleRpm);
  r.field("maxRpm", maxRpm);
  r.field("brakeForce", brakeForce);
  r.field("handbrakeForce", handbrakeForce);
  r.field("holdForce", holdForce);
  r.field("holdSpeedKmh", holdSpeedKmh);
  r.field("reverseDelay", reverseDelay);
  r.field("rollingResistance", rollingResistance);
  r.field("dragArea", dragArea);
  r.field("maxSteerAngle", maxSteerAngle);
  r.field("steerSpeed", steerSpeed);
  r.field("maxCorneringAccel", maxCorneringAccel);
  r.field("minSteerAngle", minSteerAngle);
}

}  // namespace fw
