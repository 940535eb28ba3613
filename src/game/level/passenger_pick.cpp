/*
 * Ends the pick-up scene and undoes what PlayerCollisionControl::stopAt did to the bus. The
 * sequence waits, fades to black, and once the fade time is over puts physics, controls, camera
 * and engine back for driving.
 */
#include "game/level/passenger_pick.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/shown.hpp"
#include "engine/media/animator.hpp"
#include "game/level/game_play.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/level/truck_load.hpp"
#include "game/transport/bus_controls.hpp"

namespace fareway {

void PassengerPick::reflect(fw::Reflection& r) {
  PassengerWalker::reflect(r);
  r.operation("DisableCutScene", &PassengerPick::DisableCutScene);
}

fw::Sequence PassengerPick::DisableCutScene() {
  countCall(__func__);
  co_await fw::Wait(kBeforeFade);

  // Reset before the fade, because kFadeSeconds counts scaled time and would pass faster or slower
  // at another scale.
  runtime().time().setTimeScale(1.0);
  if (GamePlay* controller = GamePlay::Instance.get()) {
    if (fw::GameObject* black = controller->BlackImage.get()) {
      black->setActive(true);
      if (auto* animator = black->getComponent<fw::Animator>()) animator->play("BlackScreen");
    }
  }
  co_await fw::Wait(kFadeSeconds);

  // Looked up again, since references taken before a wait of four seconds may no longer be valid.
  GamePlay* controller = GamePlay::Instance.get();
  PlayerCollisionControl* handler = PlayerCollisionControl::Instance.get();
  fw::GameObject* bus = handler != nullptr ? handler->Player.get() : nullptr;
  if (controller != nullptr) setShown(controller->BlackImage, false);
  bus::setKinematic(bus, false);
  // The seated group rides on inside the bus.
  if (fw::GameObject* group = gameObject().parent(); group != nullptr && bus != nullptr) {
    // Moves the walker's parent, so the whole group travels with the bus and not just this
    // passenger.
    group->setParent(bus, true);
  }
  if (controller != nullptr) {
    setShown(controller->ControlBtns, true);
    setShown(controller->BlackImage, false);
    bus::setDashboardEnabled(controller->TarvoCanvas.get(), true);
    bus::setMobileButtonsEnabled(controller->TarvoCanvas.get(), true);
  }
  // The stop camera goes off and the chase camera renders again, the reverse of stopViewOn.
  if (handler != nullptr) setShown(handler->PassengerCam, false);
  if (TruckLoad* load = TruckLoad::Instance.get()) bus::setRenderingCameraEnabled(load->Cam.get(), true);
  // Comes last, when the body is no longer kinematic and the controls are back.
  bus::startEngine(bus);
}

}  // namespace fareway
