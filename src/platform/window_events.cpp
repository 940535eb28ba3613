#include "platform/window_events.hpp"

#include <SDL2/SDL.h>

#include <cctype>

namespace fw {

std::string keyName(int sdlKeycode) {
  std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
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
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return PointerPressEvent{Vec2(static_cast<float>(event.button.x) * space.scaleX,
                                    static_cast<float>(event.button.y) * space.scaleY)};
    case SDL_FINGERDOWN:
      return PointerPressEvent{Vec2(event.tfinger.x * space.width, event.tfinger.y * space.height)};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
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
      return ControllerEvent{event.cdevice.which, true};
    case SDL_CONTROLLERDEVICEREMOVED:
      return ControllerEvent{event.cdevice.which, false};
    default:
      return std::nullopt;
  }
}

}  // namespace fw
