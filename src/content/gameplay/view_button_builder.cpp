// The heads-up button that switches the chase camera between its views (the
// C key does the same, read by the camera itself).

#include "content/gameplay/gameplay_build.hpp"
#include "content/ui_kit.hpp"
#include "vehicle/follow_camera.hpp"

namespace fareway {

void buildViewButton(GameplayBuild& b) {
  auto* follow = b.chaseCamera != nullptr ? b.chaseCamera->getComponent<fw::FollowCamera>() : nullptr;
  if (follow == nullptr || b.hud == nullptr) return;
  // On the right, above where the door button shows at a stop.
  ui_kit::keepSafe(ui_kit::button(*b.hud, "ViewButton", {{1.0f, 0.5f}, {200.0f, 90.0f}, {-60.0f, -170.0f}},
                                  "VIEW", *follow, "switchView", std::nullopt, ui_kit::colors::kQuiet));
}

}  // namespace fareway
