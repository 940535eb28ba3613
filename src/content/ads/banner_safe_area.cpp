/*
 * Keeps the UI clear of ad banners by turning the banners now on screen into top and bottom
 * insets. keepUiClearOfBanners registers bannerInsets as the UI's safe-area source; a centred
 * banner adds no inset.
 */
#include "content/ads/banner_safe_area.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/ui/ui_module.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway {

namespace {

bool atTop(fw::ads::AdPosition p) {
  return p == fw::ads::AdPosition::Top || p == fw::ads::AdPosition::TopLeft ||
         p == fw::ads::AdPosition::TopRight;
}

bool atBottom(fw::ads::AdPosition p) {
  return p == fw::ads::AdPosition::Bottom || p == fw::ads::AdPosition::BottomLeft ||
         p == fw::ads::AdPosition::BottomRight;
}

}  // namespace

fw::Insets bannerInsets(const fw::ads::MobileAds& ads, const fw::Vec2& screenSize) {
  const fw::ads::Display& display = ads.display();
  // The network draws in its display's pixels; should the UI's screen differ
  // in size, the banner covers the same share of it.
  const float toScreen = display.height > 0 ? screenSize.y / static_cast<float>(display.height) : 1.0f;
  fw::Insets insets;
  // The deepest banner at each edge wins. On a display 1920 high and a screen 960 high, a bottom
  // banner at y 1820 starts at 910 and gives an inset of 50.
  for (const fw::ads::BannerOnScreen& banner : ads.bannersOnScreen()) {
    const float top = banner.rect.y * toScreen;
    const float bottom = (banner.rect.y + banner.rect.height) * toScreen;
    if (atTop(banner.position)) insets.top = std::max(insets.top, bottom);
    if (atBottom(banner.position)) insets.bottom = std::max(insets.bottom, screenSize.y - top);
  }
  return insets;
}

void keepUiClearOfBanners(fw::Runtime& runtime) {
  auto* ui = runtime.module<fw::UiModule>();
  auto* ads = runtime.module<fw::ads::MobileAds>();
  if (ui == nullptr || ads == nullptr) return;
  // The callback keeps the bare ads pointer, so the ads module must live as long as the source is
  // in use.
  ui->setSafeAreaSource([ads](const fw::Vec2& screenSize) { return bannerInsets(*ads, screenSize); });
}

}  // namespace fareway
