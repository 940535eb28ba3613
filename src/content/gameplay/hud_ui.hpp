#pragma once

#include <optional>
#include <string>

#include "engine/core/game_object.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/math.hpp"

namespace fw {
class Button;
class Component;
class HoldButton;
class Image;
class Text;
}  // namespace fw

// Builders for the gameplay scene's screen-space layout, in reference pixels
// of the 1920 x 1080 canvas, x right and y down; an anchor is a fraction of
// the parent's rect ((0, 0) top left, (1, 1) bottom right).
namespace fareway::hud_ui {

namespace colors {
inline constexpr fw::Color kPanel{0.04f, 0.07f, 0.12f, 0.88f};
inline constexpr fw::Color kCard{0.10f, 0.15f, 0.24f, 0.96f};
inline constexpr fw::Color kButton{0.96f, 0.62f, 0.10f, 1.0f};
inline constexpr fw::Color kQuiet{0.22f, 0.32f, 0.48f, 0.9f};
inline constexpr fw::Color kGo{0.20f, 0.66f, 0.32f, 1.0f};
inline constexpr fw::Color kStop{0.80f, 0.22f, 0.20f, 1.0f};
inline constexpr fw::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr fw::Color kCoin{1.0f, 0.82f, 0.20f, 1.0f};
}  // namespace colors

using ui_kit::box;
using ui_kit::image;
using ui_kit::label;
using ui_kit::panel;
using ui_kit::Place;

// A button with a caption; its press calls operation on target (with the argument when one is given).
fw::Button& button(fw::GameObject& parent, std::string name, const Place& place, std::string caption,
                   fw::Component& target, std::string operation, std::optional<std::string> argument = std::nullopt,
                   const fw::Color& color = colors::kButton);
// A hold button with a caption of that size (reference pixels): held, it
// calls down on target, let go, up.
fw::HoldButton& holdButton(fw::GameObject& parent, std::string name, const Place& place, std::string caption,
                           float captionSize, fw::Component& target, std::string down, std::string up,
                           const fw::Color& color);

}  // namespace fareway::hud_ui
