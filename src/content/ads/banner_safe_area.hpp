#pragma once

#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"

namespace fw {
class Runtime;
namespace ads {
class MobileAds;
}
}  // namespace fw

namespace fareway {

// The edges of a screen of that size (pixels) that the ad network's banners
// on show cover: a banner anchored at the top keeps everything above its
// lower edge clear, one at the bottom everything below its upper edge. A
// banner in the middle of the screen leaves the edges alone.
fw::Insets bannerInsets(const fw::ads::MobileAds& ads, const fw::Vec2& screenSize);

// Makes the UI's safe area of that runtime follow the banners of its ad
// network, so no control of the game is laid out under an ad. Nothing
// without either module.
void keepUiClearOfBanners(fw::Runtime& runtime);

}  // namespace fareway
