#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"

union SDL_Event;

namespace fw {

// The window's events as the runtime wants them.
struct KeyEvent {
  std::string key;  // lower-case key name: "escape", "space", "left", "w", "f11"
  bool down = true;
};
// The mouse's main button or a finger going down, moving while down, or up.
struct PointerInputEvent {
  PointerId pointer = 0;  // Input::kMouse for the mouse, the finger's own id for a touch
  PointerPhase phase = PointerPhase::Down;
  Vec2 position;  // framebuffer pixels, origin top left
};
struct ResizeEvent {};  // the framebuffer's size changed; ask the window for it
struct FocusEvent {
  bool focused = true;  // false: the application went to the background (focus lost, minimised)
};
struct QuitEvent {};
struct ControllerEvent {
  int device = 0;  // device index when added, instance id when removed
  bool added = true;
};
using WindowEvent = std::variant<KeyEvent, PointerInputEvent, ResizeEvent, FocusEvent, QuitEvent, ControllerEvent>;

// Where pointer positions land: framebuffer pixels per window coordinate and
// the framebuffer's size (touch positions come as fractions of it).
struct PointerSpace {
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float width = 1.0f;   // framebuffer pixels
  float height = 1.0f;  // framebuffer pixels
};

// The runtime's name of an SDL key: SDL's own name in lower case ("left
// shift", "keypad 4"); empty for a key without a name.
std::string keyName(int sdlKeycode);

// The input's pointer for a finger of a touch screen: its own id, clear of
// the ids the input keeps for the mouse and for whole presses.
PointerId fingerPointer(std::int64_t fingerId);

// One SDL event turned into what the game sees; nothing for events it does
// not care about (key repeats, other mouse buttons, the mouse moving with its
// main button up, the mouse events SDL makes up from touches, which arrive as
// touches).
std::optional<WindowEvent> translateEvent(const SDL_Event& event, const PointerSpace& space);

}  // namespace fw
