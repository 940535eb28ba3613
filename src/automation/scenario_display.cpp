/*
 * Runs a scenario's frames without drawing them, and passes the screen size on to the UI and ad
 * modules when the runtime has them.
 */
#include "automation/scenario_display.hpp"

#include "engine/core/runtime.hpp"
#include "engine/ui/ui_module.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway::scenario {

HeadlessDisplay::HeadlessDisplay(fw::Runtime& runtime, int width, int height)
    : runtime_(runtime), width_(width), height_(height) {
  // Gives the modules the starting size too, not just later changes.
  resize(width, height);
}

void HeadlessDisplay::frame(double seconds) { runtime_.frame(seconds); }

void HeadlessDisplay::resize(int width, int height) {
  width_ = width;
  height_ = height;
  if (auto* ui = runtime_.module<fw::UiModule>()) ui->setScreenSize(width, height);
  if (auto* ads = runtime_.module<fw::ads::MobileAds>()) {
    // Read, changed and set back, so that whatever else the display holds is kept.
    fw::ads::Display display = ads->display();
    display.width = width;
    display.height = height;
    ads->setDisplay(display);
  }
}

}  // namespace fareway::scenario
