/*
 * Fills SDL events by hand and checks what translateEvent turns them into, so no window or event
 * queue is needed. The result is an optional variant: key, pointer, focus, resize, quit or
 * controller, and empty for input that is to be ignored. Mouse and finger tests also pass a
 * PointerSpace, which turns SDL's coordinates into framebuffer pixels; the others pass an empty
 * one because their events have no position. Tables cover the key names, finger phases and window
 * changes.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/window_events.hpp"

namespace fw::test {
namespace {

// SDL_Event is a union and its type tells which member is valid, so this helper and the ones below
// set the type together with the matching member.
SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

struct KeyCase {
  const char* name;
  SDL_Keycode key;
  const char* expected;
};

class KeyNames : public ::testing::TestWithParam<KeyCase> {};

// Multi-word names keep their space: SDL's "Left Shift" is expected as "left shift". Code that
// compares key names depends on this exact spelling.
TEST_P(KeyNames, AreSdlNamesInLowerCase) {
  const auto e = translateEvent(keyEvent(GetParam().key, true), {});
  ASSERT_TRUE(e.has_value());
  const auto* key = std::get_if<KeyEvent>(&*e);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->key, GetParam().expected);
  EXPECT_TRUE(key->down);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyNames,
                         ::testing::Values(KeyCase{"escape", SDLK_ESCAPE, "escape"}, KeyCase{"space", SDLK_SPACE, "space"},
                                           KeyCase{"left", SDLK_LEFT, "left"}, KeyCase{"up", SDLK_UP, "up"},
                                           KeyCase{"w", SDLK_w, "w"}, KeyCase{"d", SDLK_d, "d"},
                                           KeyCase{"f11", SDLK_F11, "f11"},
                                           KeyCase{"leftShift", SDLK_LSHIFT, "left shift"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowEvents, KeyRepeatsAreNotNewPressesAndReleasesArrive) {
  // A held key makes SDL send further key downs marked as repeats. They must give nothing, so that
  // one press counts once however long it lasts.
  EXPECT_FALSE(translateEvent(keyEvent(SDLK_a, true, true), {}).has_value());
  const auto up = translateEvent(keyEvent(SDLK_a, false), {});
  ASSERT_TRUE(up.has_value());
  EXPECT_FALSE(std::get<KeyEvent>(*up).down);
}

// Unwraps a result that should be a pointer event. It uses EXPECT because ASSERT can't be used in
// a function that returns a value; on a mismatch it records the failure and returns a default
// event, so the caller can go on without touching an empty optional.
PointerInputEvent pointerOf(const std::optional<WindowEvent>& e) {
  EXPECT_TRUE(e.has_value());
  const auto* p = e ? std::get_if<PointerInputEvent>(&*e) : nullptr;
  EXPECT_NE(p, nullptr);
  return p != nullptr ? *p : PointerInputEvent{};
}

SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Takes a mask of the buttons held during the motion, such as SDL_BUTTON_LMASK, and not a button
// number as mouseButton does.
SDL_Event mouseMotion(int x, int y, Uint32 buttons) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = buttons;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's window
// coordinates.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Two framebuffer pixels per window unit on each axis, then the framebuffer's size. Mouse
// positions use the scale, so (100, 50) becomes (200, 100).
const PointerSpace kHiDpi{2.0f, 2.0f, 2560.0f, 1440.0f};

TEST(WindowEvents, TheMainMouseButtonIsAPointerInFramebufferPixels) {
  const PointerInputEvent down = pointerOf(translateEvent(mouseButton(true, 100, 50), kHiDpi));
  EXPECT_EQ(down.pointer, Input::kMouse);
  EXPECT_EQ(down.phase, PointerPhase::Down);
  EXPECT_EQ(down.position, Vec2(200.0f, 100.0f));

  // Motion counts as a drag because the left button is in the mask; the same event with an empty
  // mask is expected to give nothing.
  const PointerInputEvent drag = pointerOf(translateEvent(mouseMotion(110, 60, SDL_BUTTON_LMASK), kHiDpi));
  EXPECT_EQ(drag.pointer, Input::kMouse);
  EXPECT_EQ(drag.phase, PointerPhase::Move);
  EXPECT_EQ(drag.position, Vec2(220.0f, 120.0f));

  const PointerInputEvent up = pointerOf(translateEvent(mouseButton(false, 120, 70), kHiDpi));
  EXPECT_EQ(up.pointer, Input::kMouse);
  EXPECT_EQ(up.phase, PointerPhase::Up);
  EXPECT_EQ(up.position, Vec2(240.0f, 140.0f));
}

TEST(WindowEvents, OtherMouseEventsAreNoPointer) {
  EXPECT_FALSE(translateEvent(mouseButton(true, 1, 1, SDL_BUTTON_RIGHT), kHiDpi).has_value()) << "only the main button";
  EXPECT_FALSE(translateEvent(mouseButton(false, 1, 1, SDL_BUTTON_MIDDLE), kHiDpi).has_value());
  EXPECT_FALSE(translateEvent(mouseMotion(5, 5, 0), kHiDpi).has_value()) << "hovering is no drag";
  EXPECT_FALSE(translateEvent(mouseMotion(5, 5, SDL_BUTTON_RMASK), kHiDpi).has_value());
  // SDL makes mouse events up from touches too; a touch arrives once, as a touch.
  SDL_Event fromTouch = mouseButton(true, 1, 1);
  // SDL marks a mouse event made from a touch with this id. Letting it through would report one
  // touch twice, once as a finger and once as the mouse. Down, up and motion are each tried, as a
  // stray one of them would be enough to disturb the mouse pointer.
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(translateEvent(fromTouch, kHiDpi).has_value());
  fromTouch.type = SDL_MOUSEBUTTONUP;
  EXPECT_FALSE(translateEvent(fromTouch, kHiDpi).has_value());
  SDL_Event moveFromTouch = mouseMotion(5, 5, SDL_BUTTON_LMASK);
  moveFromTouch.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(translateEvent(moveFromTouch, kHiDpi).has_value());
}

struct FingerCase {
  const char* name;
  Uint32 type;
  PointerPhase phase;
};

class Fingers : public ::testing::TestWithParam<FingerCase> {};

TEST_P(Fingers, AreEachTheirOwnPointerInFramebufferPixels) {
  // Fingers are multiplied by the framebuffer size: 0.25 of 1280 is 320 and 0.5 of 720 is 360. The
  // far edge, 1.0, gives 720 itself, one past the last pixel row.
  const PointerSpace space{1.0f, 1.0f, 1280.0f, 720.0f};
  const PointerInputEvent first = pointerOf(translateEvent(finger(GetParam().type, 0, 0.25f, 0.5f), space));
  const PointerInputEvent second = pointerOf(translateEvent(finger(GetParam().type, 1, 0.75f, 1.0f), space));
  EXPECT_EQ(first.phase, GetParam().phase);
  EXPECT_EQ(first.position, Vec2(320.0f, 360.0f));
  EXPECT_EQ(second.position, Vec2(960.0f, 720.0f));
  EXPECT_NE(first.pointer, second.pointer);
  // The mouse and whole-press pointers have ids of their own, and a finger sharing one would be
  // mixed up with them.
  for (PointerId id : {first.pointer, second.pointer}) {
    EXPECT_NE(id, Input::kMouse);
    EXPECT_NE(id, Input::kTap);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Fingers,
                         ::testing::Values(FingerCase{"down", SDL_FINGERDOWN, PointerPhase::Down},
                                           FingerCase{"motion", SDL_FINGERMOTION, PointerPhase::Move},
                                           FingerCase{"up", SDL_FINGERUP, PointerPhase::Up}),
                         [](const auto& info) { return std::string(info.param.name); });

// SDL finger ids are signed 64-bit numbers chosen by the platform. Small ones pass through
// unchanged, while negative and extreme ones must still avoid the two reserved pointers and each
// other.
TEST(WindowEvents, FingerIdsNeverTakeTheMousesOrAWholePresssPointer) {
  EXPECT_EQ(fingerPointer(0), 0);
  EXPECT_EQ(fingerPointer(41), 41);
  std::vector<PointerId> seen;
  // The two limits catch a plain cut to 32 bits, which would turn the largest id into -1 and so
  // make it clash with the first one here.
  for (std::int64_t id : {std::int64_t{-1}, std::int64_t{-2}, std::int64_t{-3}, std::numeric_limits<std::int64_t>::min(),
                          std::numeric_limits<std::int64_t>::max()}) {
    const PointerId p = fingerPointer(id);
    EXPECT_NE(p, Input::kMouse) << id;
    EXPECT_NE(p, Input::kTap) << id;
    // Looks among the earlier pointers before adding this one, so each pair is compared once and a
    // pointer never meets itself.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), p), 0) << id << " shares a pointer";
    seen.push_back(p);
  }
}

// One window event and its expected outcome. The resize flag counts only when focused is empty,
// and with neither set the event must be ignored.
struct WindowCase {
  const char* name;
  SDL_WindowEventID event;
  std::optional<bool> focused;  // a focus event with this value; nothing when empty
  bool resize;
};

class WindowChanges : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowChanges, BecomeFocusAndResizeEvents) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  // SDL keeps the window event's id in a single byte, hence the cast from the enum.
  e.window.event = static_cast<Uint8>(GetParam().event);
  const auto out = translateEvent(e, {});
  // Asks whether a focus event is expected at all, not whether it is true: a lost focus holds
  // false and still takes this branch.
  if (GetParam().focused) {
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(std::get<FocusEvent>(*out).focused, *GetParam().focused);
  } else if (GetParam().resize) {
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(std::holds_alternative<ResizeEvent>(*out));
  } else {
    EXPECT_FALSE(out.has_value());
  }
}

// Minimising counts as losing focus and restoring as gaining it, so either way of leaving the
// window looks the same to the receiver. A move changes neither focus nor size and gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowChanges,
    ::testing::Values(WindowCase{"focusLost", SDL_WINDOWEVENT_FOCUS_LOST, false, false},
                      WindowCase{"minimised", SDL_WINDOWEVENT_MINIMIZED, false, false},
                      WindowCase{"focusGained", SDL_WINDOWEVENT_FOCUS_GAINED, true, false},
                      WindowCase{"restored", SDL_WINDOWEVENT_RESTORED, true, false},
                      WindowCase{"resized", SDL_WINDOWEVENT_SIZE_CHANGED, std::nullopt, true},
                      WindowCase{"moved", SDL_WINDOWEVENT_MOVED, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowEvents, ClosingTheWindowQuitsAndControllersComeAndGo) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Checked before the next line dereferences the result, which would be undefined on an empty
  // optional.
  ASSERT_TRUE(translateEvent(quit, {}).has_value());
  EXPECT_TRUE(std::holds_alternative<QuitEvent>(*translateEvent(quit, {})));

  SDL_Event pad{};
  pad.type = SDL_CONTROLLERDEVICEREMOVED;
  // On removal SDL puts the controller's instance id here, whereas on arrival the same field holds
  // a device index. The number must come through unchanged, so 7 in is 7 out.
  pad.cdevice.which = 7;
  const auto removed = translateEvent(pad, {});
  ASSERT_TRUE(removed.has_value());
  EXPECT_EQ(std::get<ControllerEvent>(*removed).device, 7);
  EXPECT_FALSE(std::get<ControllerEvent>(*removed).added);
}

}  // namespace
}  // namespace fw::test
