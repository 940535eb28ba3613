#pragma once

#include <optional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace fw {
class Button;
class Component;
class HoldButton;
class Image;
class Text;
}  // namespace fw

// Builders the menu and the gameplay scene share for their screen-space
// layout, in reference pixels of the 1920 x 1080 canvas, x right and y down;
// an anchor is a fraction of the parent's rect ((0, 0) top left, (1, 1)
// bottom right). The menu and the drive share one look.
namespace fareway::ui_kit {

namespace colors {
inline constexpr fw::Color kPanel{0.05f, 0.08f, 0.13f, 0.82f};  // a screen's backdrop
inline constexpr fw::Color kCard{0.11f, 0.16f, 0.25f, 0.95f};
inline constexpr fw::Color kButton{0.96f, 0.62f, 0.10f, 1.0f};
inline constexpr fw::Color kQuiet{0.22f, 0.32f, 0.48f, 1.0f};  // a button that is not the main choice
inline constexpr fw::Color kGo{0.20f, 0.66f, 0.32f, 1.0f};
inline constexpr fw::Color kStop{0.80f, 0.22f, 0.20f, 1.0f};
inline constexpr fw::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr fw::Color kTextDark{0.08f, 0.08f, 0.10f, 1.0f};  // on light buttons
inline constexpr fw::Color kCoin{1.0f, 0.82f, 0.20f, 1.0f};
inline constexpr fw::Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
}  // namespace colors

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
fw::Text& label(fw::GameObject& parent, std::string name, const Place& place, std::string text,
                float fontSize, const fw::Color& color = fw::Color{1.0f, 1.0f, 1.0f, 1.0f});
// A coloured box with a caption whose press calls operation on target (with
// the argument when one is given); the caption is dark on a light button.
fw::Button& button(fw::GameObject& parent, std::string name, const Place& place, std::string caption,
                   fw::Component& target, std::string operation,
                   std::optional<std::string> argument = std::nullopt,
                   const fw::Color& color = colors::kButton);
// A coloured box with a caption of that size (reference pixels): held, it
// calls down on target, let go, up.
fw::HoldButton& holdButton(fw::GameObject& parent, std::string name, const Place& place, std::string caption,
                           float captionSize, fw::Component& target, std::string down, std::string up,
                           const fw::Color& color);
// The caption of a control, text of that size (reference pixels) filling it; none for an empty text.
fw::Text* caption(fw::GameObject& control, std::string text, float size);

}  // namespace fareway::ui_kit
