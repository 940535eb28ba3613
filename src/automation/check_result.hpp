#pragma once

#include <string>

namespace fareway::scenario {

// One evaluation of a check: whether it holds, and the two halves of its
// failure line "expected ..., got ...".
struct CheckResult {
  bool holds = false;
  std::string expected;
  std::string got;
};

}  // namespace fareway::scenario
