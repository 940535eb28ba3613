#include "content/menu/menu_ui.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"

namespace fareway::menu_ui {

namespace {
constexpr float kCaptionShare = 0.42f;  // caption height as a share of the button's height
}

fw::Button& button(fw::GameObject& parent, std::string name, const Place& place, std::string caption,
                   fw::Component& target, std::string operation, std::optional<std::string> command,
                   const fw::Color& color) {
  fw::GameObject& o = box(parent, std::move(name), place);
  o.addComponent<fw::Image>(color);
  fw::Button& b = o.addComponent<fw::Button>();
  if (command) {
    b.onClick.add(target, std::move(operation), std::move(*command));
  } else {
    b.onClick.add(target, std::move(operation));
  }
  if (!caption.empty()) {
    fw::Text& t = o.createChild("Caption").addComponent<fw::Text>(std::move(caption));
    t.fontSize = place.size.y * kCaptionShare;
    t.color = color.r + color.g + color.b > 1.8f ? colors::kTextDark : colors::kText;
  }
  return b;
}

}  // namespace fareway::menu_ui
