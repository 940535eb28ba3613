/*
 * Builds screen-space controls as children of a given parent. box() makes the child and its
 * RectLayout, image() and label() add a graphic to it, and the two button builders add a control
 * to an image and hang the caption below it as a child. keys(), keepSafe() and inPortrait() adjust
 * an object that is already built. Presses are bound as a target and an operation name, a string
 * that the compiler cannot check against the target's class.
 */
#include "content/ui_kit.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/hold_button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace fareway::ui_kit {

namespace {
// Caption height as a share of the button's height: the longest captions
// ("STEERING WHEEL", "MORE GAMES") stay inside their buttons.
constexpr float kCaptionShare = 0.4f;
constexpr float kHintSize = 24.0f;  // reference pixels: the key hint's line
constexpr fw::Color kHint{1.0f, 1.0f, 1.0f, 0.75f};
}  // namespace

fw::Canvas& canvas(fw::GameObject& object, int sortOrder) {
  auto& c = object.addComponent<fw::Canvas>();
  c.scaling = fw::Canvas::Scaling::FitTurnedReference;
  c.sortOrder = sortOrder;
  return c;
}

fw::GameObject& panel(fw::GameObject& parent, std::string name, const fw::Color& background, bool active) {
  fw::GameObject& o = parent.createChild(std::move(name));
  o.addComponent<fw::RectLayout>().stretch().insideSafeArea = true;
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
  // The Button goes on the same object as the Image, so b.gameObject() below is the coloured box
  // itself.
  fw::Button& b = image(parent, std::move(name), place, color).gameObject().addComponent<fw::Button>();
  // An empty string still counts as an argument; only nullopt binds the operation without one.
  if (argument) {
    b.onClick.add(target, std::move(operation), std::move(*argument));
  } else {
    b.onClick.add(target, std::move(operation));
  }
  // Qualified because the parameter caption hides the function of that name. A button 100 pixels
  // high gets a 40 pixel caption; an empty caption returns null and skips the colouring.
  if (fw::Text* t = ui_kit::caption(b.gameObject(), std::move(caption), place.size.y * kCaptionShare)) {
    // The sum of the channels stands for lightness: kButton gives 1.68 and keeps white text, kCoin
    // gives 2.02 and gets dark text.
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
  // The size comes from the caller, not from the box's height, and the text keeps its default
  // colour even on a light box, unlike in button().
  ui_kit::caption(o, std::move(caption), captionSize);
  return b;
}

fw::Text* caption(fw::GameObject& control, std::string text, float size) {
  if (text.empty()) return nullptr;
  fw::Text& t = control.createChild("Caption").addComponent<fw::Text>(std::move(text));
  t.fontSize = size;
  return &t;
}

fw::Selectable& keys(fw::Selectable& control, std::vector<std::string> names, std::string hint) {
  // Replaces the control's earlier keys, while the hint below is a new child each time, so call
  // this once per control.
  control.shortcutKeys = std::move(names);
  // In the top corner: a caption of two lines comes nearest the bottom one.
  fw::Text& t = label(control.gameObject(), "KeyHint", {{1.0f, 0.0f}, {120.0f, kHintSize}, {-8.0f, 6.0f}},
                      std::move(hint), kHintSize, kHint);
  t.alignment = fw::TextAnchor::UpperRight;
  return control;
}

fw::GameObject& keepSafe(fw::GameObject& object) {
  // Needs the RectLayout that box() or panel() adds; panel() has already set this flag on its own
  // object.
  object.getComponent<fw::RectLayout>()->insideSafeArea = true;
  return object;
}

fw::GameObject& keepSafe(fw::Component& onObject) { return keepSafe(onObject.gameObject()); }

fw::GameObject& inPortrait(fw::GameObject& object, const Place& place) {
  // Adds to the landscape place that box() set and leaves that one as it was.
  object.getComponent<fw::RectLayout>()->portraitBox(place.anchor, place.size, place.offset);
  return object;
}

fw::GameObject& inPortrait(fw::Component& onObject, const Place& place) {
  return inPortrait(onObject.gameObject(), place);
}

}  // namespace fareway::ui_kit
