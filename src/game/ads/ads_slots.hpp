#pragma once

#include <memory>
#include <vector>

// How the facade reads the ad manager's per-slot arrays: an index outside
// them reads as an empty slot, never as a fault.
namespace fareway::ads_slots {

template <class Ad>
Ad* at(const std::vector<std::unique_ptr<Ad>>& slots, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) return nullptr;
  return slots[static_cast<std::size_t>(index)].get();
}

// The slot holds an ad that can be shown now.
template <class Ad>
bool ready(const std::vector<std::unique_ptr<Ad>>& slots, int index) {
  const Ad* ad = at(slots, index);
  return ad != nullptr && ad->canShowAd();
}

template <class Flags>
bool flag(const Flags& flags, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < flags.size() && flags[static_cast<std::size_t>(index)];
}

}  // namespace fareway::ads_slots
