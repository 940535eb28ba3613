#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace fw {
class Button;
class Canvas;
class Component;
class HoldButton;
class Image;
class Selectable;
class Text;
}  // namespace fw

// Builders the menu and the gameplay scene share for their screen-space
// layout, in reference pixels of the canvas, x right and y down; an anchor
// is a fraction of the parent's rect ((0, 0) top left, (1, 1) bottom right).
// The menu and the drive share one look.
//
// The game's canvases (see canvas()) give a layout at least 1920 x 1080
// reference pixels on a landscape screen and 1080 x 1920 on a portrait one,
// less the ad banners: screens keep their content in the safe area, and an
// object whose landscape place does not suit a portrait screen is given a
// portrait place of its own (inPortrait()).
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

// Makes the object a canvas of the game, scaled so that the reference fits,
// turned to the screen's orientation.
fw::Canvas& canvas(fw::GameObject& object, int sortOrder = 0);
// A screen: a child that fills its parent's safe area (clear of ad banners),
// with a background colour; hidden when not active.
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
// Keys that press the control (names as the input has them), and the hint
// that shows them, small in the control's upper right corner.
fw::Selectable& keys(fw::Selectable& control, std::vector<std::string> names, std::string hint);

// Lays the object (which has a layout) out inside the screen's safe area.
fw::GameObject& keepSafe(fw::GameObject& object);
fw::GameObject& keepSafe(fw::Component& onObject);
// On a portrait screen the object (which has a layout) sits at that place instead.
fw::GameObject& inPortrait(fw::GameObject& object, const Place& place);
fw::GameObject& inPortrait(fw::Component& onObject, const Place& place);

}  // namespace fareway::ui_kit
