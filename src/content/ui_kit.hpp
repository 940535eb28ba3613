#pragma once

#include <optional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace fw {
class Button;
class Component;
class Image;
class Text;
}  // namespace fw

// Builders the menu and the gameplay scene share for their screen-space
// layout, in reference pixels of the 1920 x 1080 canvas, x right and y down;
// an anchor is a fraction of the parent's rect ((0, 0) top left, (1, 1)
// bottom right). Each scene keeps its own colours and controls on top.
namespace fareway::ui_kit {

// Where a box sits in its parent.
struct Place {
  fw::Vec2 anchor{0.5f};
  fw::Vec2 size{100.0f};
  fw::Vec2 offset{0.0f};
};

// A child that fills its parent, with a background colour; hidden when not active.
fw::GameObject& panel(fw::GameObject& parent, std::string name, const fw::Color& background, bool active);
// A child laid out at place, without any graphic.
fw::GameObject& box(fw::GameObject& parent, std::string name, const Place& place);
// A coloured box.
fw::Image& image(fw::GameObject& parent, std::string name, const Place& place, const fw::Color& color);
// A text label in a box.
fw::Text& label(fw::GameObject& parent, std::string name, const Place& place, std::string text, float fontSize,
                const fw::Color& color = fw::Color{1.0f, 1.0f, 1.0f, 1.0f});
// A coloured box whose press calls operation on target (with the argument when one is given).
fw::Button& button(fw::GameObject& parent, std::string name, const Place& place, fw::Component& target,
                   std::string operation, std::optional<std::string> argument, const fw::Color& color);
// The caption of a control, text of that size (reference pixels) filling it; none for an empty text.
fw::Text* caption(fw::GameObject& control, std::string text, float size);

}  // namespace fareway::ui_kit
