// The heads-up button that switches the chase camera between its views (the
// C key does the same, read by the camera itself).

#include "content/gameplay/gameplay_build.hpp"
#include "content/ui_kit.hpp"
#include "engine/ui/button.hpp"
#include "vehicle/follow_camera.hpp"

namespace fareway {

void buildViewButton(GameplayBuild& b) {
  auto* follow = b.chaseCamera != nullptr ? b.chaseCamera->getComponent<fw::FollowCamera>() : nullptr;
  if (follow == nullptr || b.hud == nullptr) return;
  // On the right, above where the door button shows at a stop; on a portrait
  // screen below the door button, which the briefing's note leaves clear there.
  fw::Button& view = ui_kit::button(*b.hud, "ViewButton", {{1.0f, 0.5f}, {200.0f, 90.0f}, {-60.0f, -170.0f}},
                                    "VIEW", *follow, "switchView", std::nullopt, ui_kit::colors::kQuiet);
  ui_kit::inPortrait(ui_kit::keepSafe(view), {{1.0f, 0.5f}, {200.0f, 90.0f}, {-60.0f, 130.0f}});
}

}  // namespace fareway
