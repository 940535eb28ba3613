#pragma once

#include <string>

#include "sdk/ads/display.hpp"

namespace fw::ads {

// The size class of a banner, in density-independent pixels (dp).
class AdSize {
 public:
  enum class Type { Banner, MediumRectangle, FullBanner, Leaderboard, AnchoredAdaptive };

  // Asks an adaptive banner for the whole width of the display.
  static constexpr int kFullWidth = -1;

  static AdSize banner() { return {Type::Banner, 320, 50}; }
  static AdSize mediumRectangle() { return {Type::MediumRectangle, 300, 250}; }
  static AdSize fullBanner() { return {Type::FullBanner, 468, 60}; }
  static AdSize leaderboard() { return {Type::Leaderboard, 728, 90}; }
  // A banner anchored to the top or bottom edge, as wide as asked (the whole
  // width of the display in that orientation for kFullWidth); the network
  // picks the height: in proportion to the width, 50 to 90 dp, and no more
  // than 15% of the display's height in that orientation (but never below 50).
  static AdSize anchoredAdaptive(const Display& display, Orientation orientation, int widthDp = kFullWidth);

  Type type() const { return type_; }
  int width() const { return width_; }    // dp
  int height() const { return height_; }  // dp
  // "Banner 320x50", "AnchoredAdaptive 640x90".
  std::string toString() const;
  bool operator==(const AdSize&) const = default;

 private:
  AdSize(Type type, int width, int height) : type_(type), width_(width), height_(height) {}

  Type type_ = Type::Banner;
  int width_ = 320;
  int height_ = 50;
};

}  // namespace fw::ads
