#pragma once

#include <optional>
#include <string>

#include "engine/ui/rect.hpp"
#include "sdk/ads/ad_format.hpp"
#include "sdk/ads/ad_position.hpp"
#include "sdk/ads/ad_size.hpp"
#include "sdk/ads/outcomes.hpp"

namespace fw::ads {

// What the window draws over the game, as plain data: banners under the
// full-screen ad, the consent dialog over everything. Rects are in window
// pixels, origin top left.

struct BannerOnScreen {
  std::string unitId;
  AdSize size = AdSize::banner();
  AdPosition position = AdPosition::Top;
  Rect rect;
};

struct FullScreenAdOnScreen {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  Rect area;                  // the whole window
  Rect closeControl;          // a press here closes the ad
  double secondsShown = 0.0;  // real seconds on screen so far
  // Rewarded formats: real seconds left until the reward is earned (0 once earned).
  std::optional<double> rewardIn;
};

struct ConsentDialogOnScreen {
  std::string title;
  std::string message;
  std::string consentLabel;
  std::string declineLabel;
  Rect panel;
  Rect consentButton;
  Rect declineButton;
  std::optional<ConsentChoice> focused;  // the button the keyboard is on, if any
};

}  // namespace fw::ads
