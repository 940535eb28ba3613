/*
 * Builds captioned buttons on top of ui_kit, wiring each one to operations that are named by
 * strings on a target component. A press button comes ready made from ui_kit; a hold button is put
 * together here from an image and a HoldButton on the same object.
 */
#include "content/gameplay/hud_ui.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/hold_button.hpp"
#include "engine/ui/image.hpp"

namespace fareway::hud_ui {

namespace {
constexpr float kCaptionShare = 0.4f;  // caption height as a share of the button's height
}

fw::Button& button(fw::GameObject& parent, std::string name, const Place& place, std::string caption,
                   fw::Component& target, std::string operation, std::optional<std::string> argument,
                   const fw::Color& color) {
  fw::Button& b = ui_kit::button(parent, std::move(name), place, target, std::move(operation),
                                 std::move(argument), color);
  // The size follows the button: a height of 100 gives a caption size of 40.
  ui_kit::caption(b.gameObject(), std::move(caption), place.size.y * kCaptionShare);
  return b;
}

fw::HoldButton& holdButton(fw::GameObject& parent, std::string name, const Place& place, std::string caption,
                           float captionSize, fw::Component& target, std::string down, std::string up,
                           const fw::Color& color) {
  fw::GameObject& o = image(parent, std::move(name), place, color).gameObject();
  fw::HoldButton& b = o.addComponent<fw::HoldButton>();
  b.onPointerDown.add(target, std::move(down));
  b.onPointerUp.add(target, std::move(up));
  ui_kit::caption(o, std::move(caption), captionSize);
  return b;
}

}  // namespace fareway::hud_ui
