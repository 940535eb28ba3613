/*
 * Turns SDL events into the runtime's own event types, or into nothing when the game has no use
 * for them. translateEvent() chooses by event type and keeps no state, so the caller must pass a
 * PointerSpace that matches the window's present size. Mouse and finger positions arrive in
 * different units and both leave as framebuffer pixels.
 */
#include "platform/window_events.hpp"

#include <SDL2/SDL.h>

#include <cctype>
#include <cstdint>

namespace fw {

std::string keyName(int sdlKeycode) {
  std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
  // tolower() is undefined for negative values, which a plain char may hold for bytes outside
  // ASCII.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

namespace {

Vec2 mousePosition(int x, int y, const PointerSpace& space) {
  return {static_cast<float>(x) * space.scaleX, static_cast<float>(y) * space.scaleY};
}

}  // namespace

// Ids from zero up pass unchanged. With a signed 64-bit PointerId, -1 becomes -3 and -2 becomes
// -4, so neither -1 nor -2 comes out.
PointerId fingerPointer(std::int64_t fingerId) {
  // Finger ids are the touch screen's own and may be any number; those below
  // zero step past the two that the input keeps for itself (wrapping, not
  // overflowing, at the very bottom).
  return fingerId >= 0 ? fingerId : static_cast<PointerId>(static_cast<std::uint64_t>(fingerId) - 2u);
}

std::optional<WindowEvent> translateEvent(const SDL_Event& event, const PointerSpace& space) {
  switch (event.type) {
    case SDL_QUIT:
      return QuitEvent{};
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat != 0) return std::nullopt;
      std::string name = keyName(event.key.keysym.sym);
      if (name.empty()) return std::nullopt;
      return KeyEvent{std::move(name), event.type == SDL_KEYDOWN};
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return PointerInputEvent{Input::kMouse,
                               event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                               mousePosition(event.button.x, event.button.y, space)};
    case SDL_MOUSEMOTION:
      // For motion, state is a mask of the buttons held, not the single button of a press.
      if (event.motion.which == SDL_TOUCH_MOUSEID || (event.motion.state & SDL_BUTTON_LMASK) == 0) return std::nullopt;
      return PointerInputEvent{Input::kMouse, PointerPhase::Move, mousePosition(event.motion.x, event.motion.y, space)};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const PointerPhase phase = event.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                 : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                              : PointerPhase::Move;
      // Touch coordinates run from 0 to 1, so they take the framebuffer's size and not the scale:
      // 0.5 on a width of 1920 is pixel 960.
      return PointerInputEvent{fingerPointer(event.tfinger.fingerId), phase,
                               Vec2(event.tfinger.x * space.width, event.tfinger.y * space.height)};
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        // SDL can send both of these for one resize, so the receiver may get two ResizeEvents in a
        // row.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          return ResizeEvent{};
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          return FocusEvent{false};
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          return FocusEvent{true};
        default:
          return std::nullopt;
      }
    case SDL_CONTROLLERDEVICEADDED:
      // This index cannot be matched with the id of a later removal; opening the controller gives
      // the instance id that removal reports.
      return ControllerEvent{event.cdevice.which, true};
    case SDL_CONTROLLERDEVICEREMOVED:
      return ControllerEvent{event.cdevice.which, false};
    default:
      return std::nullopt;
  }
}

}  // namespace fw
