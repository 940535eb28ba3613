/*
 * Reads one stored number per level mode when the object starts and hands each, with that mode's
 * three arrays, to the shared open, which updates marks, buttons and locks.
 */
#include "game/menu/level_lock_images.hpp"

#include <algorithm>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/shown.hpp"
#include "engine/ui/button.hpp"
#include "game/state/progress.hpp"

namespace fareway {

void LevelLockImages::reflect(fw::Reflection& r) {
  r.field("LockImage", LockImage);
  r.field("TaskDone", TaskDone);
  r.field("LevelBtns", LevelBtns);
  r.field("LockImage1", LockImage1);
  r.field("TaskDone1", TaskDone1);
  r.field("LevelBtns1", LevelBtns1);
}

void LevelLockImages::Start() {
  const int n = prefs().getInt(keys::levels);
  unlock(n);
  const int m = prefs().getInt(keys::levels1);
  unlock1(m);
}

void LevelLockImages::unlock(int a) { open(a, TaskDone, LevelBtns, LockImage); }

void LevelLockImages::unlock1(int b) { open(b, TaskDone1, LevelBtns1, LockImage1); }

// A stored value of 3 gives last = 1, so entries 0 and 1 are handled: done marks for levels 1 and
// 2, buttons and locks for levels 2 and 3. Values of 1 or less change nothing.
void LevelLockImages::open(int v, const std::vector<fw::Ref<fw::GameObject>>& done,
                           const std::vector<fw::Ref<fw::GameObject>>& buttons,
                           const std::vector<fw::Ref<fw::GameObject>>& locks) {
  // A stored value beyond the levels on show (11 after the indoor level 10,
  // or one edited by hand) opens every level there is and no further.
  const long long last = static_cast<long long>(v) - 2;
  for (long long k = 0; k <= last; ++k) {
    const auto index = static_cast<std::size_t>(k);
    // The arrays may differ in length; the loop ends once k is past all three, so a huge stored
    // value costs no more than the longest array.
    if (index >= done.size() && index >= buttons.size() && index >= locks.size()) break;
    if (index < done.size()) setShown(done[index], true);
    if (index < buttons.size() && buttons[index]) {
      if (auto* button = buttons[index]->getComponent<fw::Button>()) button->interactable = true;
    }
    if (index < locks.size()) setShown(locks[index], false);
  }
}

}  // namespace fareway
