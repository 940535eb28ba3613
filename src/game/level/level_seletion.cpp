/*
 * Configures the scene from the menu's static selection in three timed steps. Awake switches
 * scenery, weather and heads-up objects at once, selectLevel places the level and the bus after
 * kSelectDelay, and TextureChange waits kLiveryDelay more before it paints, about 0.3 seconds of
 * scaled time in all. A null reference skips its own step and the rest goes on.
 */
#include "game/level/level_seletion.hpp"

#include <string>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/shown.hpp"
#include "engine/media/material.hpp"
#include "engine/media/texture.hpp"
#include "engine/ui/text.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/level/truck_load.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game/state/progress.hpp"

namespace fareway {

namespace {

using Selection = MainMenuControllerOrvantaQX_Ridemark;

// Folds an out-of-range index and an empty reference into one nullptr, so callers need a single
// check. Level 0 arrives here as index -1 and yields nullptr.
template <class T>
T* at(const std::vector<fw::Ref<T>>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

}  // namespace

void LevelSeletion::reflectStatics(fw::Reflection& r) { r.field("Instance", Instance); }

void LevelSeletion::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("levels", levels);
  r.field("levelsTwo", levelsTwo);
  r.field("PlayerPos", PlayerPos);
  r.field("PlayerPosTwo", PlayerPosTwo);
  r.field("Environment", Environment);
  r.field("levelGenerator", levelGenerator);
  r.field("levelTime", levelTime);
  r.field("levelNo", levelNo);
  r.field("endlessCoin", endlessCoin);
  r.field("gear", gear);
  r.field("rain", rain);
  r.field("snow", snow);
  r.field("endlessCoinCounter", endlessCoinCounter);
  r.operation("selectLevel", &LevelSeletion::selectLevel);
  r.operation("TextureChange", &LevelSeletion::TextureChange);
}

void LevelSeletion::showEndlessCoins() {
  // Runs every frame through Update and rereads the stored count, so a coin saved elsewhere shows
  // up without any notification.
  if (fw::Text* label = endlessCoinCounter.get()) {
    label->setText("  " + std::to_string(prefs().getInt(keys::endlessCoin, 0)));
  }
}

void LevelSeletion::Awake() {
  showEndlessCoins();
  const int mode = Selection::mode;
  if (mode == 1 || mode == 2) {
    setShown(Environment, true);
    const int level = Selection::levelNo;
    // The same three level numbers start with rain in both modes. Snow is not switched on here;
    // the weather zones of PlayerCollisionControl do that.
    if (level == 1 || level == 4 || level == 8) setShown(rain, true);
  }
  // Mode 3 swaps the level time, level number and gear displays for the coin display and the chunk
  // generator, and leaves Environment as the scene has it.
  if (mode == 3) {
    setShown(levelGenerator, true);
    setShown(levelTime, false);
    setShown(levelNo, false);
    setShown(endlessCoin, true);
    setShown(gear, false);
  }
  // WeatherZone in PlayerCollisionControl reaches the rain and snow objects through this
  // reference.
  Instance = this;
  Invoke(&LevelSeletion::selectLevel, kSelectDelay);
}

void LevelSeletion::Update() { showEndlessCoins(); }

void LevelSeletion::placeLevel(const std::vector<fw::Ref<fw::GameObject>>& objects,
                               const std::vector<fw::Ref<fw::GameObject>>& poses, int level) {
  // Hiding comes first, so a level object left active in the scene does not stay beside the chosen
  // one.
  for (const auto& object : objects) setShown(object, false);
  // A level the scene has no object or pose for keeps the scene as it is.
  if (fw::GameObject* chosen = at(objects, level - 1)) chosen->setActive(true);

  const int car = Selection::carNumber;
  if (poses.empty() || car < 1 || car > 4) return;
  fw::GameObject* pose = at(poses, level - 1);
  TruckLoad* load = TruckLoad::Instance.get();
  // The bus is TruckLoad's Truck1 whichever car was chosen; the car number only decides whether it
  // is moved at all.
  fw::GameObject* bus = load != nullptr ? load->Truck1.get() : nullptr;
  if (pose == nullptr || bus == nullptr) return;
  bus->transform().setPositionAndRotation(pose->transform().position(), pose->transform().rotation());
}

void LevelSeletion::selectLevel() {
  countCall(__func__);
  // Mode 3 matches neither line, so nothing is placed, but the livery is still painted.
  if (Selection::mode == 1) placeLevel(levels, PlayerPos, Selection::levelNo);
  if (Selection::mode == 2) placeLevel(levelsTwo, PlayerPosTwo, Selection::levelNo);
  StartSequence(TextureChange());
}

fw::Sequence LevelSeletion::TextureChange() {
  countCall(__func__);
  co_await fw::Wait(kLiveryDelay);
  // The handler publishes itself in its Start, so it is looked up only after the wait.
  PlayerCollisionControl* handler = PlayerCollisionControl::Instance.get();
  if (handler == nullptr) co_return;
  const int car = Selection::carNumber;
  if (car < 1 || car > 4) co_return;
  // Buses 1 and 3 wear the first body, 2 and 4 the second.
  fw::Material* body = at(handler->Body, car % 2 == 1 ? 0 : 1);
  // Bus 3, for example, takes body 0, as 3 % 2 is 1, and livery 2.
  fw::Texture* livery = at(handler->Buses_Textures, car - 1);
  if (body != nullptr && livery != nullptr) body->setMainTexture(livery);
}

}  // namespace fareway
