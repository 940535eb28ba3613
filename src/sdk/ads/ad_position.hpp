#pragma once

#include <string_view>

#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"
#include "sdk/ads/display.hpp"

namespace fw::ads {

// Where a banner is anchored on the display.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

std::string_view adPositionName(AdPosition position);
// The rect in pixels that a box of that pixel size takes at that position.
Rect placeOnDisplay(AdPosition position, const Vec2& sizePixels, const Display& display);

}  // namespace fw::ads
