#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace fw {
class Selectable;
}

namespace fareway {

// While one of the HUD's panels is up (pause, level complete, level failed),
// the HUD's own controls under it are out of play: not interactable, so a
// key or a tap cannot reach them behind the panel and nothing they drive
// stays held. It sits on the HUD's canvas and takes as its controls every
// control of the canvas outside the panels, as the scene starts. It looks
// after the frame's sequences have run, which is when the panels come up.
class HudPanelCover : public fw::Behaviour {
  FW_COMPONENT(HudPanelCover)

 public:
  std::vector<fw::Ref<fw::GameObject>> panels;

  void Start() override;
  void LateUpdate() override;
  void reflect(fw::Reflection& r) override;

 private:
  void collect(fw::GameObject& object);
  bool isPanel(const fw::GameObject& object) const;

  std::vector<fw::Ref<fw::Selectable>> controls_;
  bool covered_ = false;
};

}  // namespace fareway
