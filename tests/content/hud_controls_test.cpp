/*
 * Sends pointer, key and axis reports to the runtime's input, runs frames, and reads what reaches
 * MobileButtons, the CarController and the knob on the steering wheel. SetUp must first get
 * through the briefing and start the engine, because the controls are shown only after that. The
 * tests run a frame after their reports before they look at the outcome. Holding is a pointer down
 * without its matching up, so a control stays held over as many frames as the test steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/gameplay/hud_wheel_marker.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/drag_dial.hpp"
#include "engine/ui/hold_button.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/ui_module.hpp"
#include "frame_step.hpp"
#include "game/level/game_play.hpp"
#include "gameplay_loading.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/mobile_buttons.hpp"

namespace fareway {
namespace {

// Outdoor level 1 as the game builds it, driven the way a player does: the
// engine button tapped, then the HUD's controls held with fingers.
class HudControls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::loadGameplay(runtime, 1, 1, 1));
    ui = runtime.module<fw::UiModule>();
    ASSERT_NE(ui, nullptr);
    // The briefing releases the bus and shows the engine button.
    GamePlay* game = nullptr;
    // Waits up to 720 frames but stops at the first one that shows the button. Instance is read
    // anew each time, and the asserts after the loop tell a missing GamePlay from a button that
    // never appeared.
    for (int i = 0; i < 12 * 60; ++i) {
      step();
      game = GamePlay::Instance.get();
      if (game != nullptr && game->EngineBtn && game->EngineBtn->activeInHierarchy()) break;
    }
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->EngineBtn && game->EngineBtn->activeInHierarchy())
        << "no engine button after the briefing";
    runtime.input().reportPointerPress(middleOf(*game->EngineBtn));
    step();
    ASSERT_TRUE(game->ControlBtns && game->ControlBtns->activeInHierarchy());
    controls = game->ControlBtns.get();
    buttons = game->gameObject().getComponent<fw::MobileButtons>();
    ASSERT_NE(buttons, nullptr);
    car = buttons->car.get();
    ASSERT_NE(car, nullptr);
    step(30);  // the bus settles on its wheels
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.frame(kFrame);
  }
  // Worked out from the current layout and screen size, so the fingers still land on a control
  // that has been moved or resized.
  fw::Vec2 middleOf(const fw::GameObject& o) const {
    return fw::RectLayout::placementOf(o, ui->screenSize()).rect.center();
  }
  // The path is relative to the controls group and must exist there. ASSERT_NE works only in
  // functions returning void, so this one, which returns a reference, uses EXPECT_NE.
  fw::GameObject& control(const char* path) {
    fw::GameObject* o = controls->find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  fw::Runtime runtime;
  fw::UiModule* ui = nullptr;
  fw::GameObject* controls = nullptr;
  fw::MobileButtons* buttons = nullptr;
  fw::CarController* car = nullptr;
};

TEST_F(HudControls, TheGasHeldForTwoSecondsDrivesTheBusAndLetGoStopsPushing) {
  fw::GameObject& gas = control("Gas");
  ASSERT_NE(gas.getComponent<fw::HoldButton>(), nullptr);
  const fw::Vec3 start = car->gameObject().transform().position();
  const float startSpeed = car->speedKmh();

  runtime.input().reportPointerDown(1, middleOf(gas));
  for (int i = 0; i < 120; ++i) {
    step();
    // Checked on every frame, since a hold that dropped out briefly and came back would not show
    // in the final speed.
    ASSERT_EQ(car->driverInput().gas, 1.0f) << "let go after " << i << " frames";
  }
  const float speed = car->speedKmh();
  EXPECT_GT(speed, startSpeed + 5.0f);
  EXPECT_GT(glm::distance(car->gameObject().transform().position(), start), 2.0f);

  runtime.input().reportPointerUp(1, middleOf(gas));
  step();
  EXPECT_EQ(buttons->driverInput().gas, 0.0f);
  EXPECT_EQ(car->driverInput().gas, 0.0f);
  step(60);
  EXPECT_EQ(car->driverInput().gas, 0.0f);
  // The bus may roll on and slow down, but it must not gain speed; the 0.5 km/h is tolerance.
  EXPECT_LE(car->speedKmh(), speed + 0.5f) << "nothing pushes it on";
}

TEST_F(HudControls, TheBrakeHeldWithTheGasLetsGoOfNeitherAndATapOfTheGasLeavesNothingHeld) {
  runtime.input().reportPointerDown(1, middleOf(control("Gas")));
  // Different pointer ids stand for two fingers, so lifting finger 2 below must free the brake and
  // leave the gas held by finger 1.
  runtime.input().reportPointerDown(2, middleOf(control("Brake")));
  step();
  EXPECT_EQ(buttons->driverInput().gas, 1.0f);
  EXPECT_EQ(buttons->driverInput().brake, 1.0f);
  runtime.input().reportPointerUp(2, middleOf(control("Brake")));
  step();
  EXPECT_EQ(buttons->driverInput().gas, 1.0f);
  EXPECT_EQ(buttons->driverInput().brake, 0.0f);
  runtime.input().reportPointerUp(1, middleOf(control("Gas")));
  // The lift and a complete tap reach the same frame. The tap's own release has to count too, or
  // the gas would stay on with no finger down.
  runtime.input().reportPointerPress(middleOf(control("Gas")));
  step();
  EXPECT_EQ(buttons->driverInput().gas, 0.0f);
}

TEST_F(HudControls, TheWheelDraggedSteersAndLetGoTurnsBack) {
  buttons->setSteeringMode(fw::SteeringMode::SteeringWheel);
  fw::GameObject& wheel = control("SteeringWheel");
  ASSERT_NE(wheel.getComponent<fw::DragDial>(), nullptr);
  const fw::Rect rect = fw::RectLayout::placementOf(wheel, ui->screenSize()).rect;
  const fw::Vec2 middle = rect.center();
  // Four fifths of the half-width, which keeps the finger inside the wheel: at a width of 300 it
  // is 120 out of 150.
  const float r = rect.width * 0.4f;
  // Top of the wheel, dragged a quarter round to its right side: 90 degrees clockwise.
  runtime.input().reportPointerDown(5, middle + fw::Vec2(0.0f, -r));
  step();
  // Halfway round: 0.7071 is the sine and cosine of 45 degrees, so the finger stays on the circle
  // and the quarter turn arrives as two steps of 45.
  runtime.input().reportPointerMove(5, middle + fw::Vec2(r * 0.7071f, -r * 0.7071f));
  step();
  runtime.input().reportPointerMove(5, middle + fw::Vec2(r, 0.0f));
  step();
  EXPECT_NEAR(buttons->wheelAngle(), 90.0f, 0.5f);
  // Steering is the wheel's angle as a share of its lock; a lock of 180 would give 0.5 here.
  EXPECT_NEAR(car->driverInput().steer, 90.0f / buttons->steeringWheelLock, 0.01f);
  step(30);
  EXPECT_NEAR(buttons->wheelAngle(), 90.0f, 0.5f) << "held, it stays where it was turned";
  // The knob on the rim shows the turn: from twelve o'clock round to three.
  const auto* knob = wheel.find("Knob")->getComponent<fw::RectLayout>();
  ASSERT_NE(knob, nullptr);
  EXPECT_GT(knob->offset.x, 100.0f);
  EXPECT_NEAR(knob->offset.y, 0.0f, 3.0f);
  runtime.input().reportPointerUp(5, middle + fw::Vec2(r, 0.0f));
  step(30);
  // Exactly zero: the wheel must come to rest in the middle, not merely get close to it.
  EXPECT_EQ(buttons->wheelAngle(), 0.0f);
  EXPECT_EQ(car->driverInput().steer, 0.0f);
  EXPECT_NEAR(knob->offset.x, 0.0f, 1e-3f);
  EXPECT_LT(knob->offset.y, -100.0f);
}

TEST_F(HudControls, TheWheelsKnobTurnsWithTheKeyboardAndAGamepadAndBackWhenLetGo) {
  buttons->setSteeringMode(fw::SteeringMode::SteeringWheel);
  fw::GameObject& knob = *control("SteeringWheel").find("Knob");
  auto* marker = knob.getComponent<HudWheelMarker>();
  ASSERT_NE(marker, nullptr);
  const auto* layout = knob.getComponent<fw::RectLayout>();
  const float lock = marker->keyLock;
  // At 180 degrees the knob would be at the bottom, neither left nor right, and beyond that a
  // right turn would show it on the left.
  ASSERT_LT(lock, 180.0f);
  EXPECT_EQ(marker->angle(), 0.0f);

  runtime.input().reportKeyDown("right");
  step();
  EXPECT_GT(marker->angle(), 0.0f);
  EXPECT_LT(marker->angle(), lock) << "it swings round, it does not jump";
  step(60);
  EXPECT_FLOAT_EQ(marker->angle(), lock) << "full lock with the key held";
  EXPECT_NEAR(car->driverInput().steer, 1.0f, 1e-3f);
  // Right of the middle, so it reads as a right turn.
  EXPECT_NEAR(layout->offset.x, marker->radius * std::sin(glm::radians(lock)), 1e-3f);
  // Screen y grows downwards, hence the minus: at angle 0 the knob is at (0, -radius), the top,
  // and at 90 degrees at (radius, 0).
  EXPECT_NEAR(layout->offset.y, -marker->radius * std::cos(glm::radians(lock)), 1e-3f);
  runtime.input().reportKeyUp("right");
  step(60);
  EXPECT_EQ(marker->angle(), 0.0f);

  runtime.input().setAxis("steer", -0.5f);
  // The same swing as with the key, but towards a part of the lock: with a lock of 120, the knob
  // ends at -60.
  step(60);
  EXPECT_NEAR(marker->angle(), -0.5f * lock, 1e-3f) << "half left on the stick, half a lock to the left";
  EXPECT_NEAR(car->driverInput().steer, -0.5f, 1e-3f);
  runtime.input().setAxis("steer", 0.0f);
  step(60);
  EXPECT_EQ(marker->angle(), 0.0f);
}

}  // namespace
}  // namespace fareway
