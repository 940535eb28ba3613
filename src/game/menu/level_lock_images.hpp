#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace fareway {

// Turns the stored progress of the two level modes into the state of the
// level buttons when its object starts: done marks shown, buttons opened,
// lock images hidden. Entry k of a done-mark array marks level k + 1; entry k
// of a button or lock-image array belongs to level k + 2 (level 1 is open
// from the scene on and in neither array).
class LevelLockImages : public fw::Behaviour {
  FW_COMPONENT(LevelLockImages)
 public:
  std::vector<fw::Ref<fw::GameObject>> LockImage;  // outdoor levels
  std::vector<fw::Ref<fw::GameObject>> TaskDone;
  std::vector<fw::Ref<fw::GameObject>> LevelBtns;
  std::vector<fw::Ref<fw::GameObject>> LockImage1;  // indoor levels
  std::vector<fw::Ref<fw::GameObject>> TaskDone1;
  std::vector<fw::Ref<fw::GameObject>> LevelBtns1;

  void Start() override;
  void reflect(fw::Reflection& r) override;

 private:
  void unlock(int a);
  void unlock1(int b);
  // Opens the levels up to the stored value v: the rule only opens, never locks.
  static void open(int v, const std::vector<fw::Ref<fw::GameObject>>& done,
                   const std::vector<fw::Ref<fw::GameObject>>& buttons,
                   const std::vector<fw::Ref<fw::GameObject>>& locks);
};

}  // namespace fareway
