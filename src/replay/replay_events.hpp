#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"

namespace fareway::replay {

// What the game takes from outside, one value at a time, in the order it
// came. The first seven come in between frames, from the devices, the window
// and the headless autopilot; the rest while a frame runs, from the ad
// network's and the analytics service's side of the boundary and from the
// real clock that paces a background load.
struct Key {
  std::string key;  // the input's key name ("left", "w", "escape")
  bool down = true;
};
struct Pointer {
  fw::PointerId pointer = 0;
  fw::PointerPhase phase = fw::PointerPhase::Down;
  fw::Vec2 position{0.0f};  // window pixels, origin top left
};
struct Axis {
  std::string axis;    // "steer", "throttle", "brake"
  float value = 0.0f;  // -1 to 1
};
// The window gained or lost the focus (or was minimised or restored).
struct Focus {
  bool focused = true;
};
// The window's drawable size and its pixels per window unit.
struct Screen {
  int width = 0;   // pixels
  int height = 0;  // pixels
  float density = 1.0f;
};
// The window was closed.
struct Quit {};
// A control pressed directly, wherever it is on the screen, as the headless
// autopilot presses them: the object that holds it, as the build index of its
// scene (-1 for the objects that survive scene loads) and the sibling index
// of each object on the way down from the scene's root.
struct Press {
  int scene = 0;
  std::vector<int> path;
};
// A read of the device's date and time.
struct ClockRead {
  std::int64_t nanoseconds = 0;  // since 1970-01-01 UTC
};
// The ad network or the analytics service handed the game an answer.
struct Delivery {
  std::string queue;         // which of them: "ads", "analytics"
  std::uint64_t ticket = 0;  // which of its scheduled answers
};

// A background scene load built that many steps in the frame: as many as its
// budget of real time allowed.
struct LoadSteps {
  int steps = 0;
};

using Event = std::variant<Key, Pointer, Axis, Focus, Screen, Quit, Press, ClockRead, Delivery, LoadSteps>;

// Taken after a frame once each second of the run: the bus's pose and the
// saved progress, hashed, so that a playback can say where it went its own way.
struct Checkpoint {
  std::int64_t second = 0;  // whole seconds of the run's real time
  std::uint32_t pose = 0;
  std::uint32_t store = 0;
  bool operator==(const Checkpoint&) const = default;
};

// One frame of a recording.
struct Frame {
  std::int64_t ticks = 0;  // its length, in the recording's ticks
  std::vector<Event> events;
  std::optional<Checkpoint> checkpoint;
};

}  // namespace fareway::replay
