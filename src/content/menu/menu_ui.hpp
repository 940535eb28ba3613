#pragma once

#include <optional>
#include <string>

#include "engine/core/game_object.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/math.hpp"

namespace fw {
class Button;
class Component;
class Image;
class Text;
}  // namespace fw

// Small builders for the menu's screen-space layout. Positions are in
// reference pixels of the 1920 x 1080 canvas, x right and y down; an anchor
// is a fraction of the parent's rect ((0, 0) top left, (1, 1) bottom right).
namespace fareway::menu_ui {

// Colours of the menu, in one place so the screens look alike.
namespace colors {
inline constexpr fw::Color kScreen{0.05f, 0.08f, 0.13f, 0.82f};
inline constexpr fw::Color kCard{0.11f, 0.16f, 0.25f, 0.95f};
inline constexpr fw::Color kButton{0.96f, 0.62f, 0.10f, 1.0f};
inline constexpr fw::Color kButtonQuiet{0.22f, 0.32f, 0.48f, 1.0f};
inline constexpr fw::Color kConfirm{0.20f, 0.66f, 0.32f, 1.0f};
inline constexpr fw::Color kDanger{0.80f, 0.22f, 0.20f, 1.0f};
inline constexpr fw::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr fw::Color kTextDark{0.08f, 0.08f, 0.10f, 1.0f};
inline constexpr fw::Color kCoin{1.0f, 0.82f, 0.20f, 1.0f};
inline constexpr fw::Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
}  // namespace colors

using ui_kit::box;
using ui_kit::image;
using ui_kit::label;
using ui_kit::panel;
using ui_kit::Place;

// A button with a caption whose press calls operation on target, with the command when one is given.
fw::Button& button(fw::GameObject& parent, std::string name, const Place& place, std::string caption,
                   fw::Component& target, std::string operation, std::optional<std::string> command,
                   const fw::Color& color = colors::kButton);

}  // namespace fareway::menu_ui
