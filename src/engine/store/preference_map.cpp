/*
 * Copies the unordered map into a vector and sorts it, giving a repeatable order.
 */
#include "engine/store/preference_map.hpp"

#include <algorithm>

namespace fw {

std::vector<std::pair<std::string, int>> sortedEntries(const PreferenceMap& values) {
  std::vector<std::pair<std::string, int>> out(values.begin(), values.end());
  // Pairs compare by key first, and keys are unique, so values never decide.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace fw
