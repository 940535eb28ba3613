// The loading screen that shows while the gameplay scene builds, and the
// driving tip that the loading sequence puts over it.
#include "content/menu/menu_build.hpp"
#include "content/ui_kit.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway {

using namespace ui_kit;

void buildLoadingScreen(MenuBuild& build) {
  auto& c = *build.controller;
  // Built hidden; the controller gets references to the panel, the bar and the percentage, so it
  // can show and update them without looking them up by name.
  fw::GameObject& screen = panel(*build.canvas, "LoadingPanel", {0.04f, 0.06f, 0.10f, 1.0f}, false);
  c.loadingPanel = screen;
  label(screen, "Title", {{0.5f, 0.5f}, {1000.0f, 120.0f}, {0.0f, -160.0f}}, "LOADING", 90.0f, colors::kCoin);
  fw::Image& track =
      image(screen, "BarTrack", {{0.5f, 0.5f}, {1200.0f, 60.0f}, {0.0f, 20.0f}}, colors::kQuiet);
  inPortrait(track, {{0.5f, 0.5f}, {900.0f, 60.0f}, {0.0f, 20.0f}});
  // The bar is a child of the track and 16 pixels smaller each way, 1184 by 44 in 1200 by 60,
  // which leaves an 8 pixel rim. The portrait widths, 884 in 900, keep that rim.
  fw::Image& bar = image(track.gameObject(), "LoadingBar", {{0.5f, 0.5f}, {1184.0f, 44.0f}}, colors::kButton);
  inPortrait(bar, {{0.5f, 0.5f}, {884.0f, 44.0f}, {0.0f, 0.0f}});
  bar.fillMethod = fw::FillMethod::Horizontal;
  // Starts empty, to agree with the "0%" label below.
  bar.setFillAmount(0.0f);
  c.loadingBar = bar;
  c.percentLoaded =
      label(screen, "PercentLoaded", {{0.5f, 0.5f}, {400.0f, 80.0f}, {0.0f, 110.0f}}, "0%", 56.0f);

  // Its own canvas, so that it draws over the loading screen.
  fw::GameObject& tip = *build.loadingTip;
  // buildMenuRoot left this object inactive and outside the menu canvas, so the tip is switched on
  // by itself, apart from the loading panel.
  ui_kit::canvas(tip, 1);
  fw::Image& strip = image(tip, "TipStrip", {{0.5f, 1.0f}, {1500.0f, 110.0f}, {0.0f, -80.0f}}, colors::kCard);
  inPortrait(keepSafe(strip), {{0.5f, 1.0f}, {1000.0f, 170.0f}, {0.0f, -80.0f}});
  strip.raycastTarget = false;
  fw::Text& text =
      label(strip.gameObject(), "Tip", {{0.5f, 0.5f}, {1460.0f, 100.0f}},
            "Tip: stop inside the bus stop, then press the door button to let your passengers on.", 38.0f);
  inPortrait(text, {{0.5f, 0.5f}, {960.0f, 150.0f}, {0.0f, 0.0f}});
}

}  // namespace fareway
