/*
 * Runs the door button, whose meaning depends on how often it has been pressed in the level. The
 * first press is the pickup: it opens the door, brings in the walking passengers and reveals the
 * drop point. The second is the drop: it opens the door and switches the same passengers from
 * boarding to alighting. The static press counter carries this state between calls, and the mode
 * and level choose the entry in each per-level array.
 */
#include "engine/core/shown.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio_source.hpp"
#include "game/level/game_play.hpp"
#include "game/level/passenger_drop.hpp"
#include "game/level/passenger_pick.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace fareway {

namespace {

using Selection = MainMenuControllerOrvantaQX_Ridemark;

// Walkers in every passenger group: children 0 to 3.
constexpr std::size_t kWalkersPerGroup = 4;
// Levels of each level mode that have a passenger group.
constexpr int kLevelsPerMode = 10;

// Gives null for the index -1, for an array too short for the level and for an unset reference, so
// callers need one check only.
fw::GameObject* entry(const std::vector<fw::Ref<fw::GameObject>>& perLevel, int k) {
  if (k < 0 || static_cast<std::size_t>(k) >= perLevel.size()) return nullptr;
  return perLevel[static_cast<std::size_t>(k)].get();
}

// Switches one kind of walking component on the group's first children; a group with fewer than
// four children, or a child without that component, is passed over.
template <class Walker>
void setWalkersEnabled(fw::GameObject& group, bool enabled) {
  for (std::size_t i = 0; i < kWalkersPerGroup && i < group.childCount(); ++i) {
    if (auto* walker = group.child(i)->getComponent<Walker>()) walker->setEnabled(enabled);
  }
}

}  // namespace

// Mode 1 uses entries 0 to 9 and mode 2 entries 10 to 19 of the same arrays: level 3 is entry 2 in
// mode 1 and entry 12 in mode 2.
int GamePlay::passengerGroupIndex(int mode, int levelNo) {
  if (levelNo < 1 || levelNo > kLevelsPerMode) return -1;
  if (mode == 1) return levelNo - 1;
  if (mode == 2) return levelNo + 9;
  return -1;
}

// Cars 1 and 3 share one door object, cars 2 and 4 the other; for another car number no door is
// animated.
void GamePlay::openDoor() {
  PlayerCollisionControl* handler = PlayerCollisionControl::Instance.get();
  if (handler == nullptr) return;
  fw::GameObject* door = nullptr;
  if (Selection::carNumber == 1 || Selection::carNumber == 3) door = handler->DoorBus1.get();
  if (Selection::carNumber == 2 || Selection::carNumber == 4) door = handler->DoorBus2.get();
  if (door == nullptr) return;
  if (auto* animator = door->getComponent<fw::Animator>()) animator->play("Open");
}

void GamePlay::DoorOpen() {
  countCall(__func__);
  PlayerCollisionControl* handler = PlayerCollisionControl::Instance.get();
  if (handler != nullptr) handler->isDoorPress = true;
  if (fw::AudioSource* click = DoorbtnSound.get()) click->play();
  setShown(DoorButton, false);
  // The first press has press 0 and leaves the counter at 1; the second leaves it at 2. Later
  // presses still click, hide the button and raise the counter, but go no further.
  const int press = DoorBtnPressCounter;
  DoorBtnPressCounter = press + 1;

  const bool atPickup = press == 0;
  const bool atDrop = DoorBtnPressCounter == 2;
  if (!atPickup && !atDrop) return;

  openDoor();
  if (fw::AudioSource* door = DoorMusic.get()) door->play();
  const int k = passengerGroupIndex(Selection::mode, Selection::levelNo);
  // Checked after the door has opened and sounded, so a level without a passenger group still gets
  // both.
  if (handler == nullptr || k < 0) return;

  fw::GameObject* group = entry(handler->PassengerPickUp, k);
  if (atPickup) {
    if (group != nullptr) group->setActive(true);
    if (fw::GameObject* standing = entry(handler->DummyPickUpPassenger, k)) standing->setActive(false);
    if (fw::GameObject* drop = entry(handler->DropPoint, k)) drop->setActive(true);
  } else if (group != nullptr) {
    // All four stop boarding before any starts alighting.
    setWalkersEnabled<PassengerPick>(*group, false);
    setWalkersEnabled<PassengerDrop>(*group, true);
  }
}

}  // namespace fareway
