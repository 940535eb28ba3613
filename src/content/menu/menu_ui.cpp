/*
 * Builds the menu's buttons through the shared kit, and sizes and colours their captions from the
 * menu's own share and colour constants.
 */
#include "content/menu/menu_ui.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace fareway::menu_ui {

namespace {
constexpr float kCaptionShare = 0.42f;  // caption height as a share of the button's height
}

fw::Button& button(fw::GameObject& parent, std::string name, const Place& place, std::string caption,
                   fw::Component& target, std::string operation, std::optional<std::string> command,
                   const fw::Color& color) {
  fw::Button& b =
      ui_kit::button(parent, std::move(name), place, target, std::move(operation), std::move(command), color);
  if (fw::Text* t = ui_kit::caption(b.gameObject(), std::move(caption), place.size.y * kCaptionShare)) {
    // The default kButton sums to 0.96 + 0.62 + 0.10 = 1.68, so its caption stays white; alpha
    // plays no part.
    t->color = color.r + color.g + color.b > 1.8f ? colors::kTextDark : colors::kText;
  }
  return b;
}

}  // namespace fareway::menu_ui
