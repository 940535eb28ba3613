/*
 * Follows pad input from raw axis numbers to the game's named axes and keys. The first tests feed
 * the conversions and hand-made states straight in; the last attaches a virtual SDL pad, so device
 * events, reading and unplugging run through SDL itself. Throughout, a state is applied to the
 * input and beginFrame is called before anything is read back.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/input.hpp"
#include "platform/gamepads.hpp"

namespace fw::test {
namespace {

// One raw axis value with what it must give when read as a stick and as a trigger.
struct AxisCase {
  const char* name;
  int raw;
  float stick;
  float trigger;
};

class RawAxes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(RawAxes, HaveADeadZoneAndReachFullTravel) {
  EXPECT_NEAR(Gamepads::stick(GetParam().raw), GetParam().stick, 1e-3f);
  EXPECT_NEAR(Gamepads::trigger(GetParam().raw), GetParam().trigger, 1e-3f);
}

// The expected values cut off the dead zone and stretch the rest to full travel. Raw 4000 is about
// 0.122: under the stick's 0.15, so 0, but over the trigger's 0.05, so (0.122 - 0.05) / 0.95,
// about 0.076. Negative values give a trigger 0.
INSTANTIATE_TEST_SUITE_P(Table, RawAxes,
                         ::testing::Values(AxisCase{"centre", 0, 0.0f, 0.0f},
                                           AxisCase{"insideTheDeadZone", 4000, 0.0f, (4000.0f / 32767 - 0.05f) / 0.95f},
                                           AxisCase{"fullRight", 32767, 1.0f, 1.0f},
                                           AxisCase{"fullLeft", -32768, -1.0f, 0.0f},
                                           AxisCase{"halfLeft", -16384, -(0.5f - 0.15f) / 0.85f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GamepadInput, DrivesTheAxesAndHoldsKeysUntilReleased) {
  Gamepads pads;
  Input input;
  GamepadState pushing;
  pushing.steer = -0.5f;
  pushing.throttle = 0.8f;
  pushing.keys = {"escape"};
  pads.apply(pushing, input);
  input.beginFrame();
  EXPECT_FLOAT_EQ(input.axis("steer"), -0.5f);
  EXPECT_FLOAT_EQ(input.axis("throttle"), 0.8f);
  EXPECT_FLOAT_EQ(input.axis("brake"), 0.0f);
  EXPECT_TRUE(input.getKeyDown("escape"));

  // Unplugged: nothing is read any more, and everything it held goes to zero.
  pads.apply(GamepadState{}, input);
  input.beginFrame();
  EXPECT_FLOAT_EQ(input.axis("steer"), 0.0f);
  EXPECT_FLOAT_EQ(input.axis("throttle"), 0.0f);
  EXPECT_FALSE(input.getKey("escape"));
}

TEST(GamepadInput, LettingGoOfAPadButtonLeavesTheKeyboardsKeysHeld) {
  Gamepads pads;
  Input input;
  input.reportKeyDown("space");  // the keyboard's handbrake
  GamepadState a;
  a.keys = {"pad-a"};
  pads.apply(a, input);
  input.beginFrame();
  EXPECT_TRUE(input.getKey("pad-a"));
  // The empty state does not name pad-a, so its release has to come from what was held before; a
  // key the pad never pressed must stay down.
  pads.apply(GamepadState{}, input);
  input.beginFrame();
  EXPECT_FALSE(input.getKey("pad-a"));
  EXPECT_TRUE(input.getKey("space"));
}

// A pad made by SDL itself, plugged in and out while the game runs.
class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    // Started before the pad is attached, so the pad arrives as a device added while running.
    ASSERT_TRUE(pads.start());
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    pump();
  }
  void TearDown() override {
    // The test may have detached the pad already while device keeps its old index, hence the
    // check. After a failed attach device is negative and nothing is detached.
    if (device >= 0 && SDL_JoystickIsVirtual(device)) SDL_JoystickDetachVirtual(device);
  }
  // Passes SDL's device events on as the runner does.
  void pump() {
    // Values set on a virtual pad take effect only at SDL's next update, so a test must pump after
    // setting them.
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      // The two events carry different numbers in which: a device index when added, an instance id
      // when removed.
      if (e.type == SDL_CONTROLLERDEVICEADDED) pads.deviceAdded(e.cdevice.which);
      if (e.type == SDL_CONTROLLERDEVICEREMOVED) pads.deviceRemoved(e.cdevice.which);
    }
  }
  // SDL finds a joystick by instance id only while it is open, so this gives null until the pad
  // has been opened.
  SDL_Joystick* joystick() { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device)); }

  Gamepads pads;
  int device = -1;
};

TEST_F(VirtualPad, ItsSticksTriggersAndButtonsReachTheInputAndGoToZeroWhenUnplugged) {
  ASSERT_EQ(pads.connected(), 1);
  SDL_Joystick* j = joystick();
  ASSERT_NE(j, nullptr);
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
  pump();
  Input input;
  pads.apply(input);
  input.beginFrame();
  EXPECT_FLOAT_EQ(input.axis("steer"), 1.0f);
  EXPECT_FLOAT_EQ(input.axis("throttle"), 1.0f);
  EXPECT_TRUE(input.getKey("pad-a"));
  EXPECT_FALSE(input.getKey("space")) << "the pad's A has a name of its own";

  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  pump();
  EXPECT_EQ(pads.connected(), 0);
  pads.apply(input);
  input.beginFrame();
  EXPECT_FLOAT_EQ(input.axis("steer"), 0.0f);
  EXPECT_FLOAT_EQ(input.axis("throttle"), 0.0f);
  EXPECT_FALSE(input.getKey("pad-a"));
}

}  // namespace
}  // namespace fw::test
