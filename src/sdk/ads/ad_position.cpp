/*
 * Names the banner positions and turns a position into a pixel rect, with the origin at the top
 * left and y growing downwards.
 */
#include "sdk/ads/ad_position.hpp"

namespace fw::ads {

std::string_view adPositionName(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return "Top";
    case AdPosition::Bottom:
      return "Bottom";
    case AdPosition::TopLeft:
      return "TopLeft";
    case AdPosition::TopRight:
      return "TopRight";
    case AdPosition::BottomLeft:
      return "BottomLeft";
    case AdPosition::BottomRight:
      return "BottomRight";
    case AdPosition::Center:
      return "Center";
  }
  return "Top";
}

Rect placeOnDisplay(AdPosition position, const Vec2& size, const Display& display) {
  const float width = static_cast<float>(display.width);
  const float height = static_cast<float>(display.height);
  const float left = 0.0f;
  // Half of the free space goes on each side: a 640 pixel box on a 1280 pixel display starts at
  // 320. A box wider than the display gets a negative start and overhangs both sides equally.
  const float middle = (width - size.x) * 0.5f;
  const float right = width - size.x;
  const float top = 0.0f;
  const float centre = (height - size.y) * 0.5f;
  // On a 720 pixel high display a 100 pixel box starts at 620, so its lower edge meets the
  // display's.
  const float bottom = height - size.y;
  switch (position) {
    case AdPosition::Top:
      return {middle, top, size.x, size.y};
    case AdPosition::Bottom:
      return {middle, bottom, size.x, size.y};
    case AdPosition::TopLeft:
      return {left, top, size.x, size.y};
    case AdPosition::TopRight:
      return {right, top, size.x, size.y};
    case AdPosition::BottomLeft:
      return {left, bottom, size.x, size.y};
    case AdPosition::BottomRight:
      return {right, bottom, size.x, size.y};
    case AdPosition::Center:
      return {middle, centre, size.x, size.y};
  }
  return {middle, top, size.x, size.y};
}

}  // namespace fw::ads
