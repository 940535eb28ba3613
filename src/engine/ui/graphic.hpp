#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/media/alpha_target.hpp"
#include "engine/ui/rect.hpp"

namespace fw {

// Something a canvas draws in its object's rect: a text label or an image.
// It is drawn while enabled on an object active in hierarchy. A raycast
// target that is not part of a button or slider stops pointer presses that
// land on it, so a panel's background shields the controls under it.
class Graphic : public Behaviour, public AlphaTarget {
 public:
  bool receivesFrameUpdates() const override { return false; }
  Color color;
  bool raycastTarget = true;

  // The object's rect on the screen now.
  Rect screenRect() const;

  // Animations fade a graphic through its colour's alpha.
  float animatedAlpha() const override { return color.a; }
  void setAnimatedAlpha(float alpha) override { color.a = alpha; }

 protected:
  void reflectGraphic(Reflection& r);
};

}  // namespace fw
