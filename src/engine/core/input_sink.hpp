#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/math.hpp"

namespace fw {

// Which pointer an event is about: the mouse, a finger (the touch screen's
// own id), or the whole presses that Input::reportPointerPress makes.
using PointerId = std::int64_t;

// Where a backend reports what the devices did: the runtime's input itself,
// or something standing in front of it (the recording of a run, which hands
// everything on).
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void reportKeyDown(std::string_view key) = 0;
  virtual void reportKeyUp(std::string_view key) = 0;
  virtual void reportPointerDown(PointerId pointer, const Vec2& position) = 0;
  virtual void reportPointerMove(PointerId pointer, const Vec2& position) = 0;
  virtual void reportPointerUp(PointerId pointer, const Vec2& position) = 0;
  virtual void setAxis(std::string_view name, float value) = 0;
};

}  // namespace fw
