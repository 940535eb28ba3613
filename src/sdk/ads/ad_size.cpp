/*
 * Works out the size of adaptive banners in whole dp and describes any banner size as text.
 */
#include "sdk/ads/ad_size.hpp"

#include <algorithm>
#include <cmath>

namespace fw::ads {

namespace {
constexpr int kAdaptiveMinHeight = 50;  // dp
constexpr int kAdaptiveMaxHeight = 90;  // dp
constexpr double kAdaptiveMaxShareOfHeight = 0.15;

std::string_view typeName(AdSize::Type type) {
  switch (type) {
    case AdSize::Type::Banner:
      return "Banner";
    case AdSize::Type::MediumRectangle:
      return "MediumRectangle";
    case AdSize::Type::FullBanner:
      return "FullBanner";
    case AdSize::Type::Leaderboard:
      return "Leaderboard";
    case AdSize::Type::AnchoredAdaptive:
      return "AnchoredAdaptive";
  }
  return "Banner";
}
}  // namespace

AdSize AdSize::anchoredAdaptive(const Display& display, Orientation orientation, int widthDp) {
  // Sorting the sides makes the result follow the orientation asked for, not the way the display
  // is turned now.
  const float shortSide = std::min(display.widthDp(), display.heightDp());
  const float longSide = std::max(display.widthDp(), display.heightDp());
  const bool landscape = orientation == Orientation::Landscape;
  const double screenWidth = landscape ? longSide : shortSide;
  const double screenHeight = landscape ? shortSide : longSide;
  // Rounded down so the banner never exceeds the display; other negative widths become 0.
  const int width = widthDp == kFullWidth ? static_cast<int>(std::floor(screenWidth)) : std::max(widthDp, 0);

  // Scales from 50 dp of height at 320 dp of width, so a width of 640 gives 100.
  const int proportional = static_cast<int>(std::lround(width * 50.0 / 320.0));
  // The outer max keeps the cap at 50 or more, as std::clamp needs low <= high. A 410 dp high
  // screen gives 61, so that 100 becomes 61; a 300 dp one gives 45, raised to 50.
  const int cap =
      std::max(kAdaptiveMinHeight,
               std::min(kAdaptiveMaxHeight, static_cast<int>(screenHeight * kAdaptiveMaxShareOfHeight)));
  return {Type::AnchoredAdaptive, width, std::clamp(proportional, kAdaptiveMinHeight, cap)};
}

std::string AdSize::toString() const {
  return std::string(typeName(type_)) + " " + std::to_string(width_) + "x" + std::to_string(height_);
}

}  // namespace fw::ads
