#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

namespace fw {

// How often each operation of the game's scripts has run, whoever called it:
// another script, a control, a timed sequence or a scenario. An operation
// counts itself as it begins (Behaviour::countCall), so calls from C++ and
// calls through the reflection are counted alike.
class CallCounts {
 public:
  // Names of static storage: class names as FW_COMPONENT gives them, __func__.
  void add(std::string_view className, std::string_view operation) { ++counts_[{className, operation}]; }
  std::int64_t count(std::string_view className, std::string_view operation) const {
    const auto it = counts_.find({className, operation});
    return it == counts_.end() ? 0 : it->second;
  }
  void clear() { counts_.clear(); }

 private:
  std::map<std::pair<std::string_view, std::string_view>, std::int64_t> counts_;
};

}  // namespace fw
