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

UiPlacement RectLayout::placeIn(const UiPlacement& parent) const {
  const Vec2 origin = parent.rect.min();
  const Vec2 span = parent.rect.size();
  const Vec2 lo = origin + anchorMin * span;
  const Vec2 hi = origin + anchorMax * span;
  const Vec2 extent = (hi - lo) + size * parent.scale;
  const Vec2 pivotAt = lo + (hi - lo) * pivot + offset * parent.scale;
  const Vec2 topLeft = pivotAt - pivot * extent;
  return {Rect{topLeft.x, topLeft.y, extent.x, extent.y}, parent.scale};
}

UiPlacement RectLayout::placeChild(const GameObject& child, const UiPlacement& parent) {
  UiPlacement placed = parent;
  Vec2 pivot(0.5f);
  if (const auto* layout = child.getComponent<RectLayout>()) {
    placed = layout->placeIn(parent);
    pivot = layout->pivot;
  }
  const Vec3& local = child.transform().localScale();
  if (local.x != 1.0f || local.y != 1.0f) {
    const Vec2 factor(local.x, local.y);
    const Vec2 pivotAt = placed.rect.min() + pivot * placed.rect.size();
    const Vec2 extent = placed.rect.size() * factor;
    const Vec2 topLeft = pivotAt - pivot * extent;
    placed.rect = Rect{topLeft.x, topLeft.y, extent.x, extent.y};
    placed.scale *= factor;
  }
  return placed;
}

UiPlacement RectLayout::placementOf(const GameObject& object, const Vec2& screenSize) {
  std::vector<const GameObject*> chain;  // object first, up to (not including) the canvas
  const Canvas* canvas = nullptr;
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    if ((canvas = o->getComponent<Canvas>()) != nullptr) break;
    chain.push_back(o);
  }
  const Rect screen{0.0f, 0.0f, screenSize.x, screenSize.y};
  const float scale = canvas != nullptr
                          ? canvas->scaleFactor(screenSize)
                          : Canvas::scaleFor(Vec2(UiModule::kDefaultWidth, UiModule::kDefaultHeight), 0.5f, screenSize);
  UiPlacement placed{screen, Vec2(scale)};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) placed = placeChild(**it, placed);
  return placed;
}

Rect RectLayout::screenRect() const {
  return placementOf(gameObject(), UiModule::screenSizeOf(runtimePtr())).rect;
}

}  // namespace fw
