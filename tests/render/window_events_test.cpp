#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/window_events.hpp"

namespace fw::test {
namespace {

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
  EXPECT_FALSE(translateEvent(keyEvent(SDLK_a, true, true), {}).has_value());
  const auto up = translateEvent(keyEvent(SDLK_a, false), {});
  ASSERT_TRUE(up.has_value());
  EXPECT_FALSE(std::get<KeyEvent>(*up).down);
}

TEST(WindowEvents, MousePressesLandInFramebufferPixels) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 50;
  const PointerSpace hiDpi{2.0f, 2.0f, 2560.0f, 1440.0f};
  const auto press = translateEvent(e, hiDpi);
  ASSERT_TRUE(press.has_value());
  EXPECT_EQ(std::get<PointerPressEvent>(*press).position, Vec2(200.0f, 100.0f));

  e.button.button = SDL_BUTTON_RIGHT;
  EXPECT_FALSE(translateEvent(e, hiDpi).has_value()) << "only the main button presses";
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(translateEvent(e, hiDpi).has_value()) << "a touch arrives once, as a touch";
}

TEST(WindowEvents, TouchesLandInFramebufferPixels) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.5f;
  const auto press = translateEvent(e, {1.0f, 1.0f, 1280.0f, 720.0f});
  ASSERT_TRUE(press.has_value());
  EXPECT_EQ(std::get<PointerPressEvent>(*press).position, Vec2(320.0f, 360.0f));
}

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
  e.window.event = static_cast<Uint8>(GetParam().event);
  const auto out = translateEvent(e, {});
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
  ASSERT_TRUE(translateEvent(quit, {}).has_value());
  EXPECT_TRUE(std::holds_alternative<QuitEvent>(*translateEvent(quit, {})));

  SDL_Event pad{};
  pad.type = SDL_CONTROLLERDEVICEREMOVED;
  pad.cdevice.which = 7;
  const auto removed = translateEvent(pad, {});
  ASSERT_TRUE(removed.has_value());
  EXPECT_EQ(std::get<ControllerEvent>(*removed).device, 7);
  EXPECT_FALSE(std::get<ControllerEvent>(*removed).added);
}

}  // namespace
}  // namespace fw::test
