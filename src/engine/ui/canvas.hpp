#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace fw {

// The root of a screen-space UI layer. Layouts below it are written for the
// reference resolution and scaled to the actual screen. Every canvas covers
// the whole screen, a canvas inside another one too; canvases draw in order
// of sortOrder (higher over lower), then in hierarchy order.
//
// A canvas is drawn and takes presses only while it is enabled on an active
// object of a live scene and the runtime has a UiModule.
class Canvas : public Behaviour {
  FW_COMPONENT(Canvas)

 public:
  bool receivesFrameUpdates() const override { return false; }
  Vec2 referenceResolution{1920.0f, 1080.0f};  // pixels the layouts are written for
  // Which screen side the scale follows: 0 the width, 1 the height, a
  // logarithmic blend between (0.5 keeps the area in proportion).
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;

  // Screen pixels per reference pixel on a screen of that size.
  float scaleFactor(const Vec2& screenSize) const { return scaleFor(referenceResolution, matchWidthOrHeight, screenSize); }
  static float scaleFor(const Vec2& reference, float matchWidthOrHeight, const Vec2& screenSize);

  void OnEnable() override;
  void OnDisable() override;
  void reflect(Reflection& r) override;
};

}  // namespace fw
