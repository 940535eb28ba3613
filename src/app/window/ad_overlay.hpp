#pragma once

namespace fw {
class OverlayPainter;
namespace ads {
class MobileAds;
}
}  // namespace fw

namespace fareway {

// Draws what the ad network puts over the game, bottom to top: its banners,
// the full-screen ad on show with its close control, the consent dialog.
void drawAds(const fw::ads::MobileAds& ads, fw::OverlayPainter& painter);

}  // namespace fareway
