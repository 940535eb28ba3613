#include "content/ui_kit.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/hold_button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"

namespace fareway::ui_kit {

namespace {
// Caption height as a share of the button's height: the longest captions
// ("STEERING WHEEL", "MORE GAMES") stay inside their buttons.
constexpr float kCaptionShare = 0.4f;
}  // namespace

fw::GameObject& panel(fw::GameObject& parent, std::string name, const fw::Color& background, bool active) {
  fw::GameObject& o = parent.createChild(std::move(name));
  o.addComponent<fw::RectLayout>().stretch();
  o.addComponent<fw::Image>(background);
  o.setActive(active);
  return o;
}

fw::GameObject& box(fw::GameObject& parent, std::string name, const Place& place) {
  fw::GameObject& o = parent.createChild(std::move(name));
  o.addComponent<fw::RectLayout>().box(place.anchor, place.size, place.offset);
  return o;
}

fw::Image& image(fw::GameObject& parent, std::string name, const Place& place, const fw::Color& color) {
  return box(parent, std::move(name), place).addComponent<fw::Image>(color);
}

fw::Text& label(fw::GameObject& parent, std::string name, const Place& place, std::string text,
                float fontSize, const fw::Color& color) {
  fw::Text& t = box(parent, std::move(name), place).addComponent<fw::Text>(std::move(text));
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

fw::Button& button(fw::GameObject& parent, std::string name, const Place& place, std::string caption,
                   fw::Component& target, std::string operation, std::optional<std::string> argument,
                   const fw::Color& color) {
  fw::Button& b = image(parent, std::move(name), place, color).gameObject().addComponent<fw::Button>();
  if (argument) {
    b.onClick.add(target, std::move(operation), std::move(*argument));
  } else {
    b.onClick.add(target, std::move(operation));
  }
  if (fw::Text* t = ui_kit::caption(b.gameObject(), std::move(caption), place.size.y * kCaptionShare)) {
    t->color = color.r + color.g + color.b > 1.8f ? colors::kTextDark : colors::kText;
  }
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

fw::Text* caption(fw::GameObject& control, std::string text, float size) {
  if (text.empty()) return nullptr;
  fw::Text& t = control.createChild("Caption").addComponent<fw::Text>(std::move(text));
  t.fontSize = size;
  return &t;
}

}  // namespace fareway::ui_kit
