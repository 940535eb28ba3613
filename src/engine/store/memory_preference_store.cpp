/*
 * Keeps preferences in a hash map alone, so every change is gone once the store is destroyed.
 */
#include "engine/store/memory_preference_store.hpp"

namespace fw {

int MemoryPreferenceStore::getInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool MemoryPreferenceStore::hasKey(std::string_view key) const { return values_.contains(key); }

void MemoryPreferenceStore::setInt(std::string_view key, int value) {
  // The lookup comes first because emplace leaves the value of an existing key unchanged.
  if (const auto it = values_.find(key); it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(key, value);
  }
}

void MemoryPreferenceStore::deleteKey(std::string_view key) {
  // Deleting an absent key does nothing.
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

}  // namespace fw
