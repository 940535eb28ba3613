#pragma once

#include <utility>

#include "engine/store/preference_map.hpp"
#include "engine/store/preference_store.hpp"

namespace fw {

// A store that lives only as long as the process: for tests and for runs
// whose data folder cannot be written.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  explicit MemoryPreferenceStore(PreferenceMap values = {}) : values_(std::move(values)) {}
  int getInt(std::string_view key, int defaultValue = 0) const override;
  bool hasKey(std::string_view key) const override;
  void setInt(std::string_view key, int value) override;
  void save() override {}
  void deleteKey(std::string_view key) override;
  std::vector<std::pair<std::string, int>> entries() const override { return sortedEntries(values_); }

 private:
  PreferenceMap values_;
};

}  // namespace fw
