/*
 * Runs the briefing in two steps: Start fills in the instruction and schedules DisableObjective,
 * which hides the panel, frees the bus and shows the engine button. The closing step is scheduled
 * whether or not the level has an instruction, so a missing text does not hold up the run.
 */
#include "game/level/objective.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/shown.hpp"
#include "engine/ui/text.hpp"
#include "game/level/game_play.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/level/text_type_writter.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game/transport/bus_controls.hpp"

namespace fareway {

void Objective::reflectStatics(fw::Reflection& r) { r.field("Instance", Instance); }

void Objective::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("ObjectiveText", ObjectiveText);
  r.field("Instructions", Instructions);
  r.field("EngineBtn", EngineBtn);
}

void Objective::Start() {
  Instance = this;
  ObjectivePanel();
  Invoke(&Objective::DisableObjective, kBriefingSeconds);
}

void Objective::ObjectivePanel() {
  const int level = MainMenuControllerOrvantaQX_Ridemark::levelNo;
  if (level < 1 || level > kInstructedLevels) return;
  // A scene with fewer instructions than levels leaves the scene's texts.
  if (static_cast<std::size_t>(level) > Instructions.size()) return;
  // Level 3 reads Instructions[2]. The label and the typing effect must get the same string,
  // leading space included.
  const std::string text = " " + Instructions[static_cast<std::size_t>(level - 1)];
  if (fw::Text* label = ObjectiveText.get()) label->setText(text);
  if (TextTypeWritter* typing = TextTypeWritter::Instance.get()) typing->m_text = text;
}

void Objective::DisableObjective() {
  // The rest of this step still runs once the object is inactive.
  gameObject().setActive(false);
  if (PlayerCollisionControl* handler = PlayerCollisionControl::Instance.get()) {
    // A kinematic body ignores forces, so the bus can drive only once this is cleared.
    bus::setKinematic(handler->Player.get(), false);
  }
  if (GamePlay* controller = GamePlay::Instance.get()) setShown(controller->ObjectivePanel, false);
  setShown(EngineBtn, true);
}

}  // namespace fareway
