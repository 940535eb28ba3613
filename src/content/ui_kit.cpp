#include "content/ui_kit.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"

namespace fareway::ui_kit {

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

fw::Text& label(fw::GameObject& parent, std::string name, const Place& place, std::string text, float fontSize,
                const fw::Color& color) {
  fw::Text& t = box(parent, std::move(name), place).addComponent<fw::Text>(std::move(text));
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

fw::Button& button(fw::GameObject& parent, std::string name, const Place& place, fw::Component& target,
                   std::string operation, std::optional<std::string> argument, const fw::Color& color) {
  fw::Button& b = image(parent, std::move(name), place, color).gameObject().addComponent<fw::Button>();
  if (argument) {
    b.onClick.add(target, std::move(operation), std::move(*argument));
  } else {
    b.onClick.add(target, std::move(operation));
  }
  return b;
}

fw::Text* caption(fw::GameObject& control, std::string text, float size) {
  if (text.empty()) return nullptr;
  fw::Text& t = control.createChild("Caption").addComponent<fw::Text>(std::move(text));
  t.fontSize = size;
  return &t;
}

}  // namespace fareway::ui_kit
