/*
 * Paints test ads and a consent dialog from filled rectangles, outlines and text. drawAds asks
 * MobileAds what is on screen now and hands each item to its own drawing function; nothing is kept
 * between calls. Positions start from the rectangles the ad objects carry, and text sizes are
 * worked out from the size of those rectangles.
 */
#include "app/window/ad_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/overlay_painter.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway {

namespace {

constexpr fw::Color kAdPaper{0.96f, 0.96f, 0.93f, 1.0f};
constexpr fw::Color kAdInk{0.13f, 0.13f, 0.16f, 1.0f};
constexpr fw::Color kAdAccent{0.16f, 0.45f, 0.86f, 1.0f};
constexpr fw::Color kShade{0.0f, 0.0f, 0.0f, 0.82f};
constexpr fw::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Shrinks r by the same margin on each side; a rectangle narrower than twice the margin ends at
// width 0 instead of a negative one.
fw::Rect inset(const fw::Rect& r, float by) {
  return {r.x + by, r.y + by, std::max(r.width - 2.0f * by, 0.0f), std::max(r.height - 2.0f * by, 0.0f)};
}

void button(fw::OverlayPainter& p, const fw::Rect& r, const std::string& label, const fw::Color& fill) {
  p.fill(r, fill);
  p.text(label, r, std::max(12.0f, r.height * 0.45f), fw::TextAnchor::MiddleCenter, kWhite);
}

void banner(fw::OverlayPainter& p, const fw::ads::BannerOnScreen& b) {
  p.fill(b.rect, kAdPaper);
  p.outline(b.rect, 1.0f, kAdAccent);
  // A banner 50 pixels high gets 17-pixel text; the limits hold the size between 10 and 28 for
  // very low and very tall ones.
  const float line = std::clamp(b.rect.height * 0.34f, 10.0f, 28.0f);
  // The small "Ad" badge every network puts in a corner.
  const fw::Rect badge{b.rect.x + 2.0f, b.rect.y + 2.0f, line * 1.6f, line};
  p.fill(badge, kAdAccent);
  p.text("Ad", badge, line * 0.8f, fw::TextAnchor::MiddleCenter, kWhite);
  p.text("Test Ad  " + b.size.toString(), inset(b.rect, 4.0f), line, fw::TextAnchor::MiddleCenter, kAdInk);
}

void fullScreen(fw::OverlayPainter& p, const fw::ads::FullScreenAdOnScreen& ad) {
  p.fill(ad.area, kShade);
  // Text follows the shorter side, so a 1280x720 and a 720x1280 area both give unit 720 and a
  // 72-pixel title.
  const float unit = std::min(ad.area.width, ad.area.height);
  const fw::Rect card{ad.area.x + ad.area.width * 0.15f, ad.area.y + ad.area.height * 0.15f,
                      ad.area.width * 0.7f, ad.area.height * 0.7f};
  p.fill(card, kAdPaper);
  p.outline(card, 3.0f, kAdAccent);
  const std::string format(fw::ads::adFormatName(ad.format));
  p.text("Test Ad", {card.x, card.y + card.height * 0.2f, card.width, unit * 0.12f}, unit * 0.1f,
         fw::TextAnchor::MiddleCenter, kAdInk);
  p.text(format + " - " + ad.unitId, {card.x, card.y + card.height * 0.45f, card.width, unit * 0.06f},
         unit * 0.04f, fw::TextAnchor::MiddleCenter, kAdInk);
  if (ad.rewardIn) {
    // Rounded up, so 0.2 s left still shows 1 s and the granted text waits until the time has
    // reached zero.
    const int seconds = static_cast<int>(std::ceil(*ad.rewardIn));
    const std::string line = seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward granted";
    p.text(line, {card.x, card.y + card.height * 0.6f, card.width, unit * 0.06f}, unit * 0.05f,
           fw::TextAnchor::MiddleCenter, kAdAccent);
  }
  // Drawn last so that the card cannot cover it, wherever the ad puts closeControl.
  button(p, ad.closeControl, "X", {0.2f, 0.2f, 0.22f, 0.95f});
}

void consent(fw::OverlayPainter& p, const fw::ads::ConsentDialogOnScreen& d) {
  p.fill(d.panel, kAdPaper);
  p.outline(d.panel, 2.0f, kAdAccent);
  const fw::Rect body = inset(d.panel, d.panel.width * 0.05f);
  const float line = std::clamp(d.panel.height * 0.09f, 14.0f, 40.0f);
  p.text(d.title, {body.x, body.y, body.width, line * 1.5f}, line * 1.3f, fw::TextAnchor::UpperLeft, kAdInk);
  const float top = body.y + line * 1.8f;
  // The message ends half a line above the higher of the two buttons; when that leaves too little
  // room, its box still keeps one line's height.
  const float bottom = std::min(d.consentButton.y, d.declineButton.y) - line * 0.5f;
  p.text(d.message, {body.x, top, body.width, std::max(bottom - top, line)}, line * 0.85f,
         fw::TextAnchor::UpperLeft, kAdInk);
  button(p, d.consentButton, d.consentLabel, kAdAccent);
  button(p, d.declineButton, d.declineLabel, {0.45f, 0.45f, 0.48f, 1.0f});
  if (d.focused) {
    // The keyboard's choice, framed as the game frames its own focus.
    const fw::Rect& r = *d.focused == fw::ads::ConsentChoice::Consented ? d.consentButton : d.declineButton;
    constexpr float kFrame = 4.0f;  // pixels
    p.outline({r.x - kFrame, r.y - kFrame, r.width + 2.0f * kFrame, r.height + 2.0f * kFrame}, kFrame,
              kAdInk);
  }
}

}  // namespace

void drawAds(const fw::ads::MobileAds& ads, fw::OverlayPainter& painter) {
  for (const auto& b : ads.bannersOnScreen()) banner(painter, b);
  if (auto ad = ads.fullScreenAdOnScreen()) fullScreen(painter, *ad);
  if (auto dialog = ads.consentDialogOnScreen()) consent(painter, *dialog);
}

}  // namespace fareway
