/*
 * Holds the arithmetic for stored counters and the rule that raises a mode's unlock key in the
 * preference store.
 */
#include "game/state/progress.hpp"

#include <cstdint>
#include <limits>

#include "engine/store/preference_store.hpp"

namespace fareway {

int Progress::addCapped(int value, int amount) {
  // Adding in 64 bits keeps the sum exact: 2147483000 + 1500 gives 2147484500, which is then
  // returned as 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

std::string_view Progress::unlockKey(int mode) {
  if (mode == 1) return keys::levels;
  if (mode == 2) return keys::levels1;
  return {};
}

void Progress::applyUnlockRule(fw::PreferenceStore& store, int mode, int levelNo) {
  const std::string_view key = unlockKey(mode);
  if (key.empty()) return;
  const int stored = store.getInt(key, 0);
  // The limit tests the old value: 9 can still become 10 after level 9, but a stored 10 stays.
  // Replaying level 1 with 4 stored fails 4 < 2 and writes nothing.
  if (stored < levelNo + 1 && stored <= 9) store.setInt(key, levelNo + 1);
}

}  // namespace fareway
