#pragma once

#include "engine/core/math.hpp"

namespace fw {

// A rectangle on the screen in pixels, origin at the top left, y growing down
// (the same space as pointer positions).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Left and top edges inside, right and bottom edges outside, so that two
  // rects sharing an edge never both contain a point on it.
  bool contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

// Where a UI object lies on the screen, and how many screen pixels one
// reference pixel of its layout takes (the canvas scale times the local scales).
struct UiPlacement {
  Rect rect;
  Vec2 scale{1.0f};
};

}  // namespace fw
