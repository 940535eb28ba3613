/*
 * Checks how driver input from keys, gamepad axes and reflected on-screen operations reaches the
 * car through a MobileButtons component. Controls builds a driving world with a canvas whose
 * groups the component switches, and the test fixtures inherit from it. A typical test sets some
 * input, steps the world so that the component passes it on, then compares the car's driverInput()
 * with the expected value. Mode changes are checked through steeringMode() and the active flags of
 * the groups. The last test builds its world by hand, because its settings module has to be in
 * place before the controls are.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/reflection.hpp"
#include "vehicle/mobile_buttons.hpp"
#include "vehicle/vehicle_settings.hpp"
#include "vehicle_fixture.hpp"

namespace fw::test {
namespace {

// The driving controls on a canvas object of their own, as the game has them,
// with the groups they switch.
class Controls : public DrivingWorld {
 public:
  Controls() {
    auto canvas = std::make_unique<GameObject>("Canvas");
    GameObject& group = canvas->createChild("ControlBtns");
    buttons = &canvas->addComponent<MobileButtons>();
    // The groups are wired up before instantiate, so the component has them from its first frame.
    // The car is deliberately not set here: the component has to find it by itself, which the
    // first test checks.
    buttons->controls.reset(&group);
    buttons->arrowControls.reset(&group.createChild("Arrows"));
    buttons->steeringWheelControls.reset(&group.createChild("Wheel"));
    runtime.instantiate(std::move(canvas));
    step();
  }

  // Calls an operation by name as an on-screen control does.
  void call(const std::string& operation, const Value* argument = nullptr) {
    // Going through reflection means a renamed or unregistered operation fails the test, which a
    // direct method call would not notice. The ASSERTs return from this helper only; the calling
    // test runs on after a failure.
    Reflection r(buttons);
    buttons->reflect(r);
    const Operation* op = r.findOperation(operation);
    ASSERT_NE(op, nullptr) << operation;
    std::string error;
    ASSERT_TRUE((*op)(argument, &error)) << error;
  }
  // activeSelf() is the object's own flag, regardless of its parents, so a hidden ControlBtns does
  // not by itself make ControlBtns/Wheel count as hidden. The path must exist, as the result of
  // find is dereferenced.
  bool shown(const char* path) { return buttons->gameObject().find(path)->activeSelf(); }

  MobileButtons* buttons = nullptr;
};

class MobileButtonsTest : public ::testing::Test, public Controls {};

TEST_F(MobileButtonsTest, FindsTheCarAndStartsInTheSteeringWheelMode) {
  EXPECT_EQ(buttons->car.get(), car);
  EXPECT_EQ(buttons->steeringMode(), SteeringMode::SteeringWheel);
  EXPECT_TRUE(shown("ControlBtns"));
  EXPECT_TRUE(shown("ControlBtns/Wheel"));
  EXPECT_FALSE(shown("ControlBtns/Arrows"));
}

// The key doubles as the test's name, and GoogleTest allows only letters, digits and underscores
// there, so a key such as "pad-a" cannot be a row of this table.
struct KeyCase {
  const char* key;
  // In order: gas, brake, steer (negative is left) and handbrake.
  DriverInput expected;
};

class Keys : public ::testing::TestWithParam<KeyCase>, public Controls {};

TEST_P(Keys, FeedTheCarAsTheOnScreenControlsDo) {
  runtime.input().reportKeyDown(GetParam().key);
  step();
  // Comparing the whole input also proves that the key moves nothing but its own control.
  EXPECT_EQ(car->driverInput(), GetParam().expected);
  runtime.input().reportKeyUp(GetParam().key);
  step();
  EXPECT_EQ(car->driverInput(), DriverInput{});
}

INSTANTIATE_TEST_SUITE_P(Table, Keys,
                         ::testing::Values(KeyCase{"up", {1.0f, 0.0f, 0.0f, false}},
                                           KeyCase{"w", {1.0f, 0.0f, 0.0f, false}},
                                           KeyCase{"down", {0.0f, 1.0f, 0.0f, false}},
                                           KeyCase{"s", {0.0f, 1.0f, 0.0f, false}},
                                           KeyCase{"left", {0.0f, 0.0f, -1.0f, false}},
                                           KeyCase{"a", {0.0f, 0.0f, -1.0f, false}},
                                           KeyCase{"right", {0.0f, 0.0f, 1.0f, false}},
                                           KeyCase{"d", {0.0f, 0.0f, 1.0f, false}},
                                           KeyCase{"space", {0.0f, 0.0f, 0.0f, true}}),
                         [](const auto& info) { return std::string(info.param.key); });

struct AxisCase {
  // A name apart from the axis, since several rows share an axis and test names must be unique.
  const char* name;
  const char* axis;
  float value;
  DriverInput expected;
};

class GamepadAxes : public ::testing::TestWithParam<AxisCase>, public Controls {};

TEST_P(GamepadAxes, FeedTheCarThroughTheirDeadZone) {
  runtime.input().setAxis(GetParam().axis, GetParam().value);
  step();
  EXPECT_EQ(car->driverInput(), GetParam().expected);
}

// Beyond the dead zone the value passes unscaled: 0.6 arrives as 0.6, not stretched to make up for
// the zone. 0.05 becomes 0, and 1.7 is clamped to 1.
INSTANTIATE_TEST_SUITE_P(Table, GamepadAxes,
                         ::testing::Values(AxisCase{"throttle", "throttle", 0.6f, {0.6f, 0.0f, 0.0f, false}},
                                           AxisCase{"brake", "brake", 0.5f, {0.0f, 0.5f, 0.0f, false}},
                                           AxisCase{"steerLeft", "steer", -0.4f, {0.0f, 0.0f, -0.4f, false}},
                                           AxisCase{"steerPastTheEnd", "steer", 1.7f, {0.0f, 0.0f, 1.0f, false}},
                                           AxisCase{"throttleInTheDeadZone", "throttle", 0.05f, {}},
                                           AxisCase{"steerInTheDeadZone", "steer", -0.05f, {}},
                                           // The throttle axis has no reverse half; the brake reverses.
                                           AxisCase{"negativeThrottle", "throttle", -0.8f, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pad's A button reaches the input as a key of its own, so that letting
// go of it leaves the keyboard's space (the same handbrake) held.
TEST_F(MobileButtonsTest, ThePadsAIsTheHandbrakeUnderItsOwnName) {
  runtime.input().reportKeyDown("space");
  runtime.input().reportKeyDown("pad-a");
  step();
  EXPECT_TRUE(car->driverInput().handbrake);
  runtime.input().reportKeyUp("pad-a");
  step();
  EXPECT_TRUE(car->driverInput().handbrake) << "the space bar is still down";
  runtime.input().reportKeyUp("space");
  step();
  EXPECT_FALSE(car->driverInput().handbrake);

  buttons->gamepad = false;
  runtime.input().reportKeyDown("pad-a");
  step();
  EXPECT_FALSE(car->driverInput().handbrake) << "the pad does not drive when switched off";
  buttons->gamepad = true;
  // pad-a is still down from the step before, so switching the gamepad back on is enough to bring
  // the handbrake back.
  buttons->keyboard = false;
  step();
  EXPECT_TRUE(car->driverInput().handbrake) << "nor is it a keyboard key";
}

TEST_F(MobileButtonsTest, OnScreenPedalsAreHeldFromDownToUp) {
  call("gasDown");
  // One gasDown lasts over several frames; the operation is not repeated while the pedal is held.
  step(3);
  EXPECT_EQ(car->driverInput().gas, 1.0f);
  call("gasUp");
  call("brakeDown");
  step();
  EXPECT_EQ(car->driverInput().gas, 0.0f);
  EXPECT_EQ(car->driverInput().brake, 1.0f);
  call("brakeUp");
  call("handbrakeDown");
  step();
  EXPECT_EQ(car->driverInput(), (DriverInput{0.0f, 0.0f, 0.0f, true}));
}

TEST_F(MobileButtonsTest, TheSteeringWheelSteersByItsAngleAndTurnsBackWhenLetGo) {
  // Degrees: with a lock of 270, 135 is half way and steers 0.5.
  const Value angle(135.0);
  call("wheelGrab");
  call("wheelDrag", &angle);
  step();
  EXPECT_FLOAT_EQ(car->driverInput().steer, 0.5f);
  // Arrows do nothing in this mode.
  call("leftDown");
  step();
  EXPECT_FLOAT_EQ(car->driverInput().steer, 0.5f);
  call("leftUp");

  const Value far(-1000.0);
  // The wheel is still grabbed, so no new wheelGrab is needed. The angle stops at the lock, which
  // gives full left.
  call("wheelDrag", &far);
  step();
  EXPECT_FLOAT_EQ(buttons->wheelAngle(), -buttons->steeringWheelLock);
  EXPECT_FLOAT_EQ(car->driverInput().steer, -1.0f);

  call("wheelRelease");
  step(15);  // 0.25 s at 600 degrees a second
  EXPECT_NEAR(buttons->wheelAngle(), -buttons->steeringWheelLock + 150.0f, 1.0f);
  // From -270 the first 15 frames lead to -120, and the remaining 120 degrees take 0.2 s, so the
  // wheel comes to rest at exactly 0 without swinging past it.
  step(15);
  EXPECT_EQ(buttons->wheelAngle(), 0.0f);
  EXPECT_EQ(car->driverInput().steer, 0.0f);
}

TEST_F(MobileButtonsTest, TheArrowsModeShowsTheArrowsAndSteersWithThem) {
  // The groups switch within the call; no step is needed before looking at them.
  buttons->setControlType(0);
  EXPECT_EQ(buttons->steeringMode(), SteeringMode::Arrows);
  EXPECT_TRUE(shown("ControlBtns/Arrows"));
  EXPECT_FALSE(shown("ControlBtns/Wheel"));

  call("rightDown");
  step();
  EXPECT_EQ(car->driverInput().steer, 1.0f);
  call("leftDown");
  step();
  EXPECT_EQ(car->driverInput().steer, 0.0f) << "both arrows cancel";
  call("rightUp");
  step();
  EXPECT_EQ(car->driverInput().steer, -1.0f);

  // The wheel does nothing in this mode.
  call("leftUp");
  const Value angle(200.0);
  call("wheelDrag", &angle);
  step();
  EXPECT_EQ(car->driverInput().steer, 0.0f);

  // Back to the wheel: the held arrow is let go.
  call("leftDown");
  buttons->setControlType(2);
  step();
  EXPECT_EQ(car->driverInput().steer, 0.0f);
  EXPECT_TRUE(shown("ControlBtns/Wheel"));
  EXPECT_FALSE(shown("ControlBtns/Arrows"));
}

struct BadModeCase {
  const char* name;
  bool throughTheField;
};

class BadSteeringMode : public ::testing::TestWithParam<BadModeCase>, public Controls {};

TEST_P(BadSteeringMode, IsRefusedWithAnErrorAndTheModeStays) {
  // Starts from arrows rather than the default wheel, so that keeping the mode can be told apart
  // from falling back to the default.
  buttons->setControlType(0);
  if (GetParam().throughTheField) {
    Reflection r(buttons);
    buttons->reflect(r);
    // Writing the field succeeds even for a mode that does not exist; the refusal shows only in
    // the unchanged mode and the log.
    ASSERT_TRUE(r.findField("controlType")->set(Value(std::int64_t{1})));
  } else {
    buttons->setControlType(1);
  }
  step();
  EXPECT_EQ(buttons->steeringMode(), SteeringMode::Arrows);
  EXPECT_TRUE(shown("ControlBtns/Arrows"));
  EXPECT_TRUE(runtime.log().contains(
      "MobileButtons on /Canvas: steering mode 1 does not exist (0 arrows, 2 steering wheel); it stays 0"));
}

INSTANTIATE_TEST_SUITE_P(Table, BadSteeringMode,
                         ::testing::Values(BadModeCase{"operation", false}, BadModeCase{"field", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MobileButtonsTest, TheModeIsAFieldByNumber) {
  Reflection r(buttons);
  buttons->reflect(r);
  const Field* field = r.findField("controlType");
  ASSERT_NE(field, nullptr);
  // The field holds an integer Value, 2 being the steering wheel.
  EXPECT_EQ(field->get(), Value(std::int64_t{2}));
  ASSERT_TRUE(field->set(Value(std::int64_t{0})));
  step();
  EXPECT_TRUE(shown("ControlBtns/Arrows"));
}

TEST_F(MobileButtonsTest, DisabledTheyHideTheControlsAndLeaveThePedalsUp) {
  call("gasDown");
  runtime.input().reportKeyDown("left");
  step();
  // On-screen gas and keyboard steering combine into one input.
  ASSERT_EQ(car->driverInput(), (DriverInput{1.0f, 0.0f, -1.0f, false}));

  buttons->setEnabled(false);
  EXPECT_FALSE(shown("ControlBtns"));
  EXPECT_FALSE(shown("ControlBtns/Wheel"));
  // No step in between: disabling has to clear the car's input itself, or the bus would drive on
  // with the last one.
  EXPECT_EQ(car->driverInput(), DriverInput{});
  step(10);
  EXPECT_EQ(car->driverInput(), DriverInput{}) << "keys held while disabled do not drive";

  // Enabled again: the on-screen gas was let go; the key still held drives.
  buttons->setEnabled(true);
  EXPECT_TRUE(shown("ControlBtns"));
  EXPECT_TRUE(shown("ControlBtns/Wheel"));
  step();
  EXPECT_EQ(car->driverInput(), (DriverInput{0.0f, 0.0f, -1.0f, false}));
}

TEST_F(MobileButtonsTest, TheKeyboardDrivesTheBus) {
  // The bus comes to rest first, so the speed measured afterwards comes from the key alone.
  settle();
  runtime.input().reportKeyDown("w");
  seconds(4.0);
  EXPECT_GT(speedKmh(), 10.0f);
  runtime.input().reportKeyUp("w");
  runtime.input().reportKeyDown("space");
  seconds(6.0);
  EXPECT_NEAR(speedKmh(), 0.0f, 0.5f);
}

TEST_F(MobileButtonsTest, KeyboardAndGamepadCanBeSwitchedOff) {
  buttons->keyboard = false;
  buttons->gamepad = false;
  runtime.input().reportKeyDown("up");
  runtime.input().setAxis("steer", 1.0f);
  step();
  EXPECT_EQ(car->driverInput(), DriverInput{});
}

}  // namespace
}  // namespace fw::test

namespace fw::test {
namespace {

// The run-wide setting: a mode chosen where no controls exist (the menu)
// is the mode the next controls start in, and a change on the controls is
// remembered for the ones after them.
TEST(VehicleSettingsTest, NewControlsStartInTheRunWideModeAndWriteItBack) {
  DrivingWorld world;
  // Added before the controls exist, so that they find the run-wide mode when they start. Arrows
  // differs from the mode they otherwise start in, so the check cannot pass by default.
  VehicleSettings& settings = world.runtime.addModule<VehicleSettings>();
  settings.mobileSteering = SteeringMode::Arrows;

  auto canvas = std::make_unique<GameObject>("Canvas");
  // No control groups are set here; choosing and changing the mode has to work without them.
  MobileButtons& buttons = canvas->addComponent<MobileButtons>();
  world.runtime.instantiate(std::move(canvas));
  world.step();
  EXPECT_EQ(buttons.steeringMode(), SteeringMode::Arrows);

  buttons.setControlType(2);
  // The change is written back within the call, without a step.
  EXPECT_EQ(settings.mobileSteering, SteeringMode::SteeringWheel);
}

}  // namespace
}  // namespace fw::test
