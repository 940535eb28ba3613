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
  // How the scale follows the screen.
  enum class Scaling {
    // By matchWidthOrHeight, whatever the screen's shape.
    MatchWidthOrHeight,
    // The largest scale at which the reference resolution, turned to the
    // screen's orientation (its long side along the screen's long side),
    // fits inside the screen: a layout written for that much room, in
    // landscape and in portrait, never runs off a screen of any shape.
    FitTurnedReference,
  };

  bool receivesFrameUpdates() const override { return false; }
  Vec2 referenceResolution{1920.0f, 1080.0f};  // pixels the layouts are written for
  Scaling scaling = Scaling::MatchWidthOrHeight;
  // Which screen side the scale follows: 0 the width, 1 the height, a
  // logarithmic blend between (0.5 keeps the area in proportion).
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;
  // The arrow keys and Tab move a focus between its controls (see KeyboardNavigation).
  bool keyboardNavigation = false;

  // Screen pixels per reference pixel on a screen of that size.
  float scaleFactor(const Vec2& screenSize) const;
  static float scaleFor(const Vec2& reference, float matchWidthOrHeight, const Vec2& screenSize);
  static float fitTurnedScaleFor(const Vec2& reference, const Vec2& screenSize);

  void OnEnable() override;
  void OnDisable() override;
  void reflect(Reflection& r) override;
};

}  // namespace fw
