#pragma once

#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"

namespace fw {

class GameObject;

// Places a UI object inside its parent's rect. Positions are in reference
// pixels of the canvas, x right and y down; anchors and pivot are fractions
// of a rect, (0, 0) its top left and (1, 1) its bottom right.
//
// The rect's corners start at the anchors in the parent's rect; size is
// added to that span (with both anchors at one point it is the whole size),
// and offset moves the pivot away from the anchors' point. So a stretched
// rect has anchorMin (0, 0), anchorMax (1, 1), size (0, 0); a 200 x 80 box
// 40 px from the bottom-right corner has both anchors and the pivot at
// (1, 1), size (200, 80), offset (-40, -40).
//
// A UI object without a RectLayout fills its parent's rect. The object's
// local scale (x, y) scales its rect about its pivot, and everything below it.
//
// Two things adapt a layout to the screen it is on. One kept inside the safe
// area lays itself out in the part of its parent's rect that lies in the
// screen's safe area (clear of ad banners), so its top row sits below a top
// banner and its bottom row above a bottom one. And on a portrait screen a
// layout that has a portrait form takes it in place of its own values.
class RectLayout : public Component {
  FW_COMPONENT(RectLayout)

 public:
  RectLayout() = default;
  RectLayout(const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot, const Vec2& size,
             const Vec2& offset)
      : anchorMin(anchorMin), anchorMax(anchorMax), pivot(pivot), size(size), offset(offset) {}

  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 size{100.0f};  // reference pixels added to the span between the anchors
  Vec2 offset{0.0f};  // reference pixels from the anchors' point to the pivot
  bool insideSafeArea = false;

  // The values a layout takes on a portrait screen.
  struct Form {
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 size{100.0f};
    Vec2 offset{0.0f};
  };
  std::optional<Form> portrait;

  // Makes the rect fill the parent's rect exactly, less inset reference pixels on every side.
  RectLayout& stretch(float inset = 0.0f);
  // A box of that size with both anchors and the pivot at the same fraction
  // of the parent (e.g. (1, 1): the bottom-right corner), moved by offset.
  RectLayout& box(const Vec2& anchor, const Vec2& boxSize, const Vec2& boxOffset = Vec2(0.0f));
  // On a portrait screen, a box as box() makes it.
  RectLayout& portraitBox(const Vec2& anchor, const Vec2& boxSize, const Vec2& boxOffset = Vec2(0.0f));

  // This layout inside a parent placed as given (before the object's local scale).
  UiPlacement placeIn(const UiPlacement& parent) const;

  // The object's rect on the screen now, through its parents up to the canvas.
  Rect screenRect() const;

  // Where any object lies on that screen: through its parents up to the
  // nearest canvas, whose rect is the whole screen. Without a canvas above,
  // it is laid out as if a default canvas held its root.
  static UiPlacement placementOf(const GameObject& object, const UiScreen& screen);
  // The same on a screen of that size that is safe all over.
  static UiPlacement placementOf(const GameObject& object, const Vec2& screenSize) {
    return placementOf(object, UiScreen::of(screenSize));
  }
  // The placement of a child given its parent's, with the child's layout (if
  // any) and local scale applied.
  static UiPlacement placeChild(const GameObject& child, const UiPlacement& parent);
};

}  // namespace fw
