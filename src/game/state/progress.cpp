#include "game/state/progress.hpp"

#include "engine/store/preference_store.hpp"

namespace fareway {

std::string_view Progress::unlockKey(int mode) {
  if (mode == 1) return keys::levels;
  if (mode == 2) return keys::levels1;
  return {};
}

void Progress::applyUnlockRule(fw::PreferenceStore& store, int mode, int levelNo) {
  const std::string_view key = unlockKey(mode);
  if (key.empty()) return;
  const int stored = store.getInt(key, 0);
  if (stored < levelNo + 1 && stored <= 9) store.setInt(key, levelNo + 1);
}

}  // namespace fareway
