#include "content/gameplay/hud_ui.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/hold_button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"

namespace fareway::hud_ui {

namespace {

constexpr float kCaptionShare = 0.4f;  // caption height as a share of the button's height

fw::GameObject& controlBox(fw::GameObject& parent, std::string name, const Place& place, const fw::Color& color) {
  fw::GameObject& o = box(parent, std::move(name), place);
  o.addComponent<fw::Image>(color);
  return o;
}

void addCaption(fw::GameObject& control, std::string text, float size) {
  if (text.empty()) return;
  fw::Text& t = control.createChild("Caption").addComponent<fw::Text>(std::move(text));
  t.fontSize = size;
}

}  // namespace

fw::Button& button(fw::GameObject& parent, std::string name, const Place& place, std::string caption,
                   fw::Component& target, std::string operation, std::optional<std::string> argument,
                   const fw::Color& color) {
  fw::GameObject& o = controlBox(parent, std::move(name), place, color);
  fw::Button& b = o.addComponent<fw::Button>();
  if (argument) {
    b.onClick.add(target, std::move(operation), std::move(*argument));
  } else {
    b.onClick.add(target, std::move(operation));
  }
  addCaption(o, std::move(caption), place.size.y * kCaptionShare);
  return b;
}

fw::HoldButton& holdButton(fw::GameObject& parent, std::string name, const Place& place, std::string caption,
                           float captionSize, fw::Component& target, std::string down, std::string up,
                           const fw::Color& color) {
  fw::GameObject& o = controlBox(parent, std::move(name), place, color);
  fw::HoldButton& b = o.addComponent<fw::HoldButton>();
  b.onPointerDown.add(target, std::move(down));
  b.onPointerUp.add(target, std::move(up));
  addCaption(o, std::move(caption), captionSize);
  return b;
}

}  // namespace fareway::hud_ui
