#include "app/window/scenario_window.hpp"

namespace fareway {

void ScenarioWindow::resize(int width, int height) {
  // The scenario speaks in framebuffer pixels, the window in its own
  // coordinates (fewer on a high-density screen).
  const float sx = runner_->window().pixelScaleX();
  const float sy = runner_->window().pixelScaleY();
  runner_->resize(static_cast<int>(static_cast<float>(width) / sx + 0.5f),
                  static_cast<int>(static_cast<float>(height) / sy + 0.5f));
}

}  // namespace fareway
