#pragma once

#include <algorithm>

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
  bool overlaps(const Rect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  // The part that lies in both; an empty rect inside this one when they do not meet.
  Rect intersection(const Rect& o) const {
    const float left = std::clamp(o.x, x, x + width);
    const float top = std::clamp(o.y, y, y + height);
    const float right = std::clamp(o.x + o.width, left, x + width);
    const float bottom = std::clamp(o.y + o.height, top, y + height);
    return {left, top, right - left, bottom - top};
  }
  bool operator==(const Rect&) const = default;
};

// Pixels kept clear along each edge of the screen.
struct Insets {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  bool operator==(const Insets&) const = default;
};

// The screen a UI is laid out on: its size, and the safe area, the part of
// it that the game's own controls may use (clear of what is drawn over the
// game, such as ad banners). A screen taller than wide is a portrait one.
struct UiScreen {
  Vec2 size{1920.0f, 1080.0f};  // pixels
  Rect safeArea{0.0f, 0.0f, 1920.0f, 1080.0f};

  // A screen of that size whose safe area leaves the insets clear (never less than nothing).
  static UiScreen of(const Vec2& size, const Insets& insets = {}) {
    const float left = std::clamp(insets.left, 0.0f, size.x);
    const float top = std::clamp(insets.top, 0.0f, size.y);
    const float right = std::clamp(size.x - insets.right, left, size.x);
    const float bottom = std::clamp(size.y - insets.bottom, top, size.y);
    return {size, {left, top, right - left, bottom - top}};
  }
  bool portrait() const { return size.y > size.x; }
  bool operator==(const UiScreen&) const = default;
};

// Where a UI object lies on the screen, and how many screen pixels one
// reference pixel of its layout takes (the canvas scale times the local
// scales); with the screen it was laid out on.
struct UiPlacement {
  Rect rect;
  Vec2 scale{1.0f};
  UiScreen screen;
};

}  // namespace fw
