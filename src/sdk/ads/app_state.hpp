#pragma once

#include <string_view>

namespace fw::ads {

// Whether the application is in front of the user.
enum class AppState { Foreground, Background };

// "Foreground" or "Background".
constexpr std::string_view appStateName(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

}  // namespace fw::ads
