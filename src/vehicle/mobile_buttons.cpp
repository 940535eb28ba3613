/*
 * Merges the on-screen controls, keyboard and gamepad into one DriverInput per frame and hands it
 * to the car. What is held on screen is kept as flags and a wheel angle, which Update() turns into
 * input through read(). The steering mode has two copies, the one asked for and the one shown;
 * applyMode() brings them together and drops held steering when they differ. Enabling and
 * disabling both clear whatever was held.
 */
#include "vehicle/mobile_buttons.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/core/value.hpp"
#include "vehicle/car_lookup.hpp"
#include "vehicle/vehicle_settings.hpp"

namespace fw {
namespace {

// A key or on-screen button counts as a full pedal. The axis is passed on unscaled once beyond the
// dead zone: with a dead zone of 0.2, an axis at 0.2 gives 0 and one at 0.3 gives 0.3.
float pedal(bool onScreen, bool key, float axis, float deadZone) {
  float value = onScreen || key ? 1.0f : 0.0f;
  if (axis > deadZone) value = std::max(value, std::min(axis, 1.0f));
  return value;
}

}  // namespace

void MobileButtons::setSteeringMode(SteeringMode mode) {
  mode_ = mode;
  // Also kept in the settings, where Awake() reads it back in place of the component's own value.
  // Without a runtime or settings only this component takes the mode.
  if (Runtime* r = runtimePtr()) {
    if (VehicleSettings* settings = VehicleSettings::of(*r)) settings->mobileSteering = mode;
  }
  applyMode();
}

void MobileButtons::Awake() {
  if (VehicleSettings* settings = VehicleSettings::of(runtime())) {
    mode_ = settings->mobileSteering;
    applyMode();
  }
}

void MobileButtons::setControlType(int number) {
  // An unknown number changes neither the mode nor the settings.
  if (auto mode = steeringModeFromNumber(number)) {
    setSteeringMode(*mode);
    return;
  }
  log().error("MobileButtons on " + describe(Ref<GameObject>(&gameObject())) + ": steering mode " +
              std::to_string(number) + " does not exist (0 arrows, 2 steering wheel); it stays " +
              std::to_string(static_cast<int>(mode_)));
}

void MobileButtons::wheelDrag(float degrees) {
  wheelHeld_ = true;
  // Bounded by the lock so that read(), which divides by it, gets a steer within -1..1.
  wheelAngle_ = std::clamp(degrees, -steeringWheelLock, steeringWheelLock);
}

CarController* MobileButtons::findCar() {
  if (!car) car.reset(firstCarController(runtime()));
  return car.get();
}

void MobileButtons::applyMode() {
  if (!steeringModeFromNumber(static_cast<int>(mode_))) {
    log().error("MobileButtons on " + describe(Ref<GameObject>(&gameObject())) + ": steering mode " +
                std::to_string(static_cast<int>(mode_)) + " does not exist (0 arrows, 2 steering wheel); it stays " +
                std::to_string(static_cast<int>(shownMode_)));
    // Falls back to the mode on show, so the comparison below finds no change and held controls
    // stay held.
    mode_ = shownMode_;
  }
  if (mode_ != shownMode_) {
    // A control that is put away lets go of whatever it held.
    left_ = right_ = wheelHeld_ = false;
    wheelAngle_ = 0.0f;
    shownMode_ = mode_;
  }
  // Left alone while disabled; OnEnable() calls applyMode() again and shows the controls then.
  if (isActiveAndEnabled()) showControls(true);
}

void MobileButtons::showControls(bool show) {
  if (controls) controls->setActive(show);
  if (arrowControls) arrowControls->setActive(show && mode_ == SteeringMode::Arrows);
  if (steeringWheelControls) steeringWheelControls->setActive(show && mode_ == SteeringMode::SteeringWheel);
}

void MobileButtons::releaseAll() {
  gas_ = brake_ = handbrake_ = left_ = right_ = wheelHeld_ = false;
  wheelAngle_ = 0.0f;
  input_ = {};
}

void MobileButtons::OnEnable() {
  // Cleared before the controls appear, so that an earlier press cannot carry over.
  releaseAll();
  applyMode();
}

void MobileButtons::OnDisable() {
  releaseAll();
  showControls(false);
  // Sends a neutral input, because Update() no longer runs to report the pedals let go.
  if (car) car->setInput({});
}

DriverInput MobileButtons::read(double seconds) {
  const Input& in = input();
  const bool keys = keyboard;
  const auto key = [&](const char* a, const char* b) { return keys && (in.getKey(a) || in.getKey(b)); };
  const float padGas = gamepad ? in.axis("throttle") : 0.0f;
  const float padBrake = gamepad ? in.axis("brake") : 0.0f;
  const float padSteer = gamepad ? in.axis("steer") : 0.0f;

  DriverInput out;
  out.gas = pedal(gas_, key("up", "w"), padGas, gamepadDeadZone);
  out.brake = pedal(brake_, key("down", "s"), padBrake, gamepadDeadZone);
  // The pad's A button has a name of its own: the keyboard's space may be held while it is let go.
  out.handbrake = handbrake_ || (keys && in.getKey("space")) || (gamepad && in.getKey("pad-a"));

  // The let-go wheel turns back to centre.
  if (!wheelHeld_ && wheelAngle_ != 0.0f) {
    const float back = steeringWheelReturnSpeed * static_cast<float>(seconds);
    // Snaps to zero within one step of centre, or it would swing past it: at 10 degrees a step, 25
    // goes to 15, then 5, then 0.
    wheelAngle_ = std::fabs(wheelAngle_) <= back ? 0.0f : wheelAngle_ - std::copysign(back, wheelAngle_);
  }
  float screen = 0.0f;
  if (mode_ == SteeringMode::Arrows) {
    screen = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
  } else if (steeringWheelLock > 0.0f) {
    // With a lock of zero this is skipped, which avoids the division and leaves the wheel steering
    // straight ahead.
    screen = wheelAngle_ / steeringWheelLock;
  }
  // Opposite keys held together cancel out.
  const float keySteer = (key("right", "d") ? 1.0f : 0.0f) - (key("left", "a") ? 1.0f : 0.0f);
  const float pad = std::fabs(padSteer) > gamepadDeadZone ? std::clamp(padSteer, -1.0f, 1.0f) : 0.0f;
  // The source that turns furthest steers.
  out.steer = screen;
  // The comparisons are strict, so a tie keeps the earlier source. Screen 0.4, keys -1 and pad 0.8
  // steer -1.
  if (std::fabs(keySteer) > std::fabs(out.steer)) out.steer = keySteer;
  if (std::fabs(pad) > std::fabs(out.steer)) out.steer = pad;
  return out;
}

void MobileButtons::Update() {
  // Catches a mode_ that was changed without a call to applyMode().
  if (mode_ != shownMode_ || !steeringModeFromNumber(static_cast<int>(mode_))) applyMode();
  input_ = read(time().deltaTime());
  if (CarController* target = findCar()) target->setInput(input_);
}

void MobileButtons::reflect(Reflection& r) {
  r.field("car", car);
  r.field("controls", controls);
  r.field("arrowControls", arrowControls);
  r.field("steeringWheelControls", steeringWheelControls);
  r.field("controlType", mode_);
  r.field("steeringWheelLock", steeringWheelLock);
  r.field("steeringWheelReturnSpeed", steeringWheelReturnSpeed);
  r.field("keyboard", keyboard);
  r.field("gamepad", gamepad);
  r.field("gamepadDeadZone", gamepadDeadZone);
  r.field("wheelAngle", wheelAngle_);
  // These four mirror the last read(); Update() replaces them each time it runs, so a value set
  // here would not last.
  r.field("gas", input_.gas);
  r.field("brake", input_.brake);
  r.field("steer", input_.steer);
  r.field("handbrake", input_.handbrake);
  r.operation("setControlType", &MobileButtons::setControlType);
  r.operation("gasDown", &MobileButtons::gasDown);
  r.operation("gasUp", &MobileButtons::gasUp);
  r.operation("brakeDown", &MobileButtons::brakeDown);
  r.operation("brakeUp", &MobileButtons::brakeUp);
  r.operation("handbrakeDown", &MobileButtons::handbrakeDown);
  r.operation("handbrakeUp", &MobileButtons::handbrakeUp);
  r.operation("leftDown", &MobileButtons::leftDown);
  r.operation("leftUp", &MobileButtons::leftUp);
  r.operation("rightDown", &MobileButtons::rightDown);
  r.operation("rightUp", &MobileButtons::rightUp);
  r.operation("wheelGrab", &MobileButtons::wheelGrab);
  r.operation("wheelDrag", &MobileButtons::wheelDrag);
  r.operation("wheelRelease", &MobileButtons::wheelRelease);
}

}  // namespace fw
