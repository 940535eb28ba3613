/*
 * Turns anchors, pivot, size and offset into pixel rects on the screen. placementOf climbs from an
 * object to its nearest canvas, then walks back down, handing each level's placement to
 * placeChild, which applies the layout through placeIn and then the local scale. Nothing is
 * cached: screenRect works the chain out again on each call.
 */
#include "engine/ui/rect_layout.hpp"

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_module.hpp"

namespace fw {

RectLayout& RectLayout::stretch(float inset) {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  pivot = Vec2(0.5f);
  // With inset 10 the size is -20, which the centred pivot splits into 10 on each side.
  size = Vec2(-2.0f * inset);
  offset = Vec2(0.0f);
  return *this;
}

RectLayout& RectLayout::box(const Vec2& anchor, const Vec2& boxSize, const Vec2& boxOffset) {
  anchorMin = anchor;
  anchorMax = anchor;
  pivot = anchor;
  size = boxSize;
  offset = boxOffset;
  return *this;
}

RectLayout& RectLayout::portraitBox(const Vec2& anchor, const Vec2& boxSize, const Vec2& boxOffset) {
  portrait = Form{anchor, anchor, anchor, boxSize, boxOffset};
  return *this;
}

// In a 1920 x 1080 parent at scale 1, a box at anchor (1, 1) with size (200, 80) and offset (-40,
// -40) has its pivot at (1880, 1040) and its top left at (1680, 960).
UiPlacement RectLayout::placeIn(const UiPlacement& parent) const {
  const Form form =
      parent.screen.portrait() && portrait ? *portrait : Form{anchorMin, anchorMax, pivot, size, offset};
  const Rect area = insideSafeArea ? parent.rect.intersection(parent.screen.safeArea) : parent.rect;
  const Vec2 origin = area.min();
  const Vec2 span = area.size();
  const Vec2 lo = origin + form.anchorMin * span;
  const Vec2 hi = origin + form.anchorMax * span;
  const Vec2 extent = (hi - lo) + form.size * parent.scale;
  const Vec2 pivotAt = lo + (hi - lo) * form.pivot + form.offset * parent.scale;
  const Vec2 topLeft = pivotAt - form.pivot * extent;
  return {Rect{topLeft.x, topLeft.y, extent.x, extent.y}, parent.scale, parent.screen};
}

UiPlacement RectLayout::placeChild(const GameObject& child, const UiPlacement& parent) {
  UiPlacement placed = parent;
  Vec2 pivot(0.5f);
  if (const auto* layout = child.getComponent<RectLayout>()) {
    placed = layout->placeIn(parent);
    // The pivot must come from the same form placeIn chose, or the scaling below would work about
    // the wrong point.
    pivot = parent.screen.portrait() && layout->portrait ? layout->portrait->pivot : layout->pivot;
  }
  const Vec3& local = child.transform().localScale();
  if (local.x != 1.0f || local.y != 1.0f) {
    const Vec2 factor(local.x, local.y);
    // The pivot point stays still: a rect 200 wide at x 100, with pivot 0.5 and scale 0.5, becomes
    // 100 wide at x 150.
    const Vec2 pivotAt = placed.rect.min() + pivot * placed.rect.size();
    const Vec2 extent = placed.rect.size() * factor;
    const Vec2 topLeft = pivotAt - pivot * extent;
    placed.rect = Rect{topLeft.x, topLeft.y, extent.x, extent.y};
    placed.scale *= factor;
  }
  return placed;
}

UiPlacement RectLayout::placementOf(const GameObject& object, const UiScreen& screen) {
  std::vector<const GameObject*> chain;  // object first, up to (not including) the canvas
  const Canvas* canvas = nullptr;
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    // The canvas's own object stays out of the chain, so its RectLayout and local scale are not
    // applied here.
    if ((canvas = o->getComponent<Canvas>()) != nullptr) break;
    chain.push_back(o);
  }
  const float scale =
      canvas != nullptr
          ? canvas->scaleFactor(screen.size)
          : Canvas::scaleFor(Vec2(UiModule::kDefaultWidth, UiModule::kDefaultHeight), 0.5f, screen.size);
  UiPlacement placed{Rect{0.0f, 0.0f, screen.size.x, screen.size.y}, Vec2(scale), screen};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) placed = placeChild(**it, placed);
  return placed;
}

Rect RectLayout::screenRect() const {
  return placementOf(gameObject(), UiModule::screenOf(runtimePtr())).rect;
}

}  // namespace fw
