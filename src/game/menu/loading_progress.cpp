/*
 * Turns a load's progress into the bar's fill and the percentage text; a reported 0.45 fills half
 * the bar.
 */
#include "game/menu/loading_progress.hpp"

#include <algorithm>
#include <cmath>

namespace fareway {

float LoadingProgress::fill(float progress) {
  // NaN would pass through std::clamp unchanged.
  if (std::isnan(progress)) return 0.0f;
  return std::clamp(progress / kContentLoaded, 0.0f, 1.0f);
}

std::string LoadingProgress::percentText(double percent) {
  if (std::isnan(percent)) percent = 0.0;
  double whole = std::floor(percent);
  const double rest = percent - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return std::to_string(static_cast<long long>(whole)) + "%";
}

}  // namespace fareway
