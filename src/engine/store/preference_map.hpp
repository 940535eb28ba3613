#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fw {

// Hashes std::string and std::string_view alike, so that lookups by a
// string_view key build no temporary string.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// The in-memory copy of the stored values.
using PreferenceMap = std::unordered_map<std::string, int, StringHash, std::equal_to<>>;

// Its keys and values in key order.
std::vector<std::pair<std::string, int>> sortedEntries(const PreferenceMap& values);

}  // namespace fw
