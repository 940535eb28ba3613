/*
 * Runs the renderer once a draw phase and times it; a skipped phase records 0, so no older time
 * lingers.
 */
#include "render/render_module.hpp"

#include <chrono>

namespace fw {

void RenderModule::drawPhase() {
  if (!drawing_ || renderer_ == nullptr) {
    lastDrawSeconds_ = 0.0;
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  DrawOptions options;
  options.camera = camera_;
  renderer_->drawFrame(runtime_, width_, height_, options);
  lastDrawSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace fw
