#pragma once

#include <string>

namespace fareway {

// How the loading screen shows a background load's progress.
class LoadingProgress {
 public:
  // Progress a background load reports once the scene's content is built;
  // switching it in is all that is left, so it shows as complete.
  static constexpr float kContentLoaded = 0.9f;

  // The bar's fill, 0 to 1, for a reported progress.
  static float fill(float progress);
  // A percentage rounded to the nearest whole number, halves to the even
  // neighbour, followed by "%": 12.5 shows "12%", 13.5 shows "14%".
  static std::string percentText(double percent);
};

}  // namespace fareway
