#pragma once

#include <string_view>

#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"

namespace fw {

// Drawing over everything else of a frame, in window pixels: what the layers
// above the runtime put over the game (the ad network's banners, full-screen
// ads and dialogs) without a scene of their own.
class OverlayPainter {
 public:
  virtual ~OverlayPainter() = default;
  virtual void fill(const Rect& rect, const Color& color) = 0;
  // A frame of that many pixels inside the rect's edge.
  virtual void outline(const Rect& rect, float thickness, const Color& color) = 0;
  // lineHeight in pixels; lines wrap at spaces to stay inside the rect.
  virtual void text(std::string_view text, const Rect& rect, float lineHeight, TextAnchor anchor,
                    const Color& color) = 0;
};

}  // namespace fw
