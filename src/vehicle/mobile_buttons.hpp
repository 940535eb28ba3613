#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/driver_input.hpp"
#include "vehicle/steering_mode.hpp"

namespace fw {

class GameObject;

// The player's driving controls: the on-screen gas, brake, handbrake, left
// and right buttons and the steering wheel, together with the keyboard
// (arrows or WASD, space for the brake) and a gamepad. Every frame it hands
// the car what they ask for.
//
// Enabled, it shows the on-screen controls of the steering mode and feeds the
// car; disabled, it hides them, lets go of everything held and leaves the
// car with its pedals up.
//
// The on-screen controls call the operations below by name: a button's press
// calls gasDown and its release gasUp, and so on; the steering wheel calls
// wheelGrab, wheelDrag with its angle while dragged, and wheelRelease.
class MobileButtons : public Behaviour {
  FW_COMPONENT(MobileButtons)

 public:
  // The car these controls drive; when empty, the first car controller of
  // the loaded scenes, in scene order.
  Ref<CarController> car;
  // Shown while enabled: the group of every on-screen driving control, and
  // within it the arrow buttons (arrows mode) and the wheel (wheel mode).
  Ref<GameObject> controls;
  Ref<GameObject> arrowControls;
  Ref<GameObject> steeringWheelControls;

  float steeringWheelLock = 270.0f;         // degrees the on-screen wheel turns to full lock
  float steeringWheelReturnSpeed = 600.0f;  // degrees per second the let-go wheel turns back to centre
  bool keyboard = true;                     // the keyboard drives too
  bool gamepad = true;                      // a gamepad drives too
  float gamepadDeadZone = 0.08f;            // share of an axis's travel that counts as centred

  SteeringMode steeringMode() const { return mode_; }
  void setSteeringMode(SteeringMode mode);
  // The mode by its number, 0 arrows or 2 steering wheel; any other number is
  // refused with an error line and the mode stays.
  void setControlType(int number);

  void gasDown() { gas_ = true; }
  void gasUp() { gas_ = false; }
  void brakeDown() { brake_ = true; }
  void brakeUp() { brake_ = false; }
  void handbrakeDown() { handbrake_ = true; }
  void handbrakeUp() { handbrake_ = false; }
  void leftDown() { left_ = true; }
  void leftUp() { left_ = false; }
  void rightDown() { right_ = true; }
  void rightUp() { right_ = false; }
  void wheelGrab() { wheelHeld_ = true; }
  // The wheel's angle in degrees, + clockwise (to the right).
  void wheelDrag(float degrees);
  void wheelRelease() { wheelHeld_ = false; }
  float wheelAngle() const { return wheelAngle_; }
  // Degrees the on-screen wheel shows for the steering asked in the last
  // frame, from whichever device steered: the wheel's own angle while a
  // finger holds it, else the steering times the wheel's lock.
  float shownWheelAngle() const { return wheelHeld_ ? wheelAngle_ : input_.steer * steeringWheelLock; }
  bool wheelHeld() const { return wheelHeld_; }

  // What the controls asked of the car in the last frame.
  const DriverInput& driverInput() const { return input_; }

  // Starts in the run-wide mode of VehicleSettings, when the game has one.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void reflect(Reflection& r) override;

 private:
  CarController* findCar();
  void showControls(bool show);
  void releaseAll();
  DriverInput read(double seconds);

  void applyMode();

  // Reflected as "controlType", so a scenario may write any number; Update
  // refuses one that names no mode.
  SteeringMode mode_ = SteeringMode::SteeringWheel;
  SteeringMode shownMode_ = SteeringMode::SteeringWheel;  // the mode the shown controls belong to
  bool gas_ = false;
  bool brake_ = false;
  bool handbrake_ = false;
  bool left_ = false;
  bool right_ = false;
  bool wheelHeld_ = false;
  float wheelAngle_ = 0.0f;  // degrees
  DriverInput input_;
};

}  // namespace fw
