/*
 * Sets up a level and answers the buttons for controls, settings and leaving. Start registers this
 * object as Instance and resets the door counter; both are static and shared with the door and
 * level-end code. The volume setters only store a number, which Update hands to the audio on its
 * next run. Resume and the handlers that load a scene first put the time scale back to 1, because
 * an ad countdown may have left it at 0.
 */
#include "game/level/game_play.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/shown.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/audio_system.hpp"
#include "engine/ui/text.hpp"
#include "game/level/gameplay_ads.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game/state/progress.hpp"
#include "game/transport/bus_controls.hpp"

namespace fareway {

namespace {

using Selection = MainMenuControllerOrvantaQX_Ridemark;

// These are steering modes for the bus, numbered differently from the stored control preference:
// the wheel is 2 here but 1 in the preferences, while the arrows are 0 in both.
constexpr int kSteeringWheel = 2;
constexpr int kArrows = 0;

void playSound(const fw::Ref<fw::AudioSource>& sound) {
  if (fw::AudioSource* s = sound.get()) s->play();
}

// Gives null when no collision controller is registered or its Player is not set.
fw::GameObject* theBus() {
  PlayerCollisionControl* handler = PlayerCollisionControl::Instance.get();
  return handler != nullptr ? handler->Player.get() : nullptr;
}

}  // namespace

// Touches only class-wide members, so it can be called without a GamePlay object; reflect calls it
// first to put the same fields in an object's own list.
void GamePlay::reflectStatics(fw::Reflection& r) {
  r.field("Instance", Instance);
  r.field("DoorBtnPressCounter", DoorBtnPressCounter);
}

void GamePlay::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("pausePanel", pausePanel);
  r.field("levelFailPanel", levelFailPanel);
  r.field("levelCompletePanel", levelCompletePanel);
  r.field("ControlBtns", ControlBtns);
  r.field("TarvoCamera", TarvoCamera);
  r.field("ObjectivePanel", ObjectivePanel);
  r.field("AdvertisementLoadingPanel", AdvertisementLoadingPanel);
  r.field("TarvoCanvas", TarvoCanvas);
  r.field("controlNumb", controlNumb);
  r.field("GearBox", GearBox);
  r.field("Music", Music);
  r.field("CoinCount", CoinCount);
  r.field("DoorbtnSound", DoorbtnSound);
  r.field("DoorMusic", DoorMusic);
  r.field("StartEngineMessage", StartEngineMessage);
  r.field("horn", horn);
  r.field("musicVolume", musicVolume);
  r.field("SfxVolume", SfxVolume);
  r.field("BlackImage", BlackImage);
  r.field("SteeringBG", SteeringBG);
  r.field("LevelUpEarnig", LevelUpEarnig);
  r.field("LevelUpTimer", LevelUpTimer);
  r.field("LevelUpNetEarning", LevelUpNetEarning);
  r.field("LevelFEarnig", LevelFEarnig);
  r.field("LevelFTimer", LevelFTimer);
  r.field("LevelFNetEarning", LevelFNetEarning);
  r.field("LevelFReason", LevelFReason);
  r.field("DoorButton", DoorButton);
  r.field("EngineButton", EngineButton);
  r.field("isComplete", isComplete);
  r.field("levelEnded", levelEnded);
  r.field("PopUpChanged", PopUpChanged);
  r.field("Low", Low);
  r.field("Med", Med);
  r.field("High", High);
  r.field("EngineBtn", EngineBtn);

  r.operation("ControlActive", &GamePlay::ControlActive);
  r.operation("ControlDisable", &GamePlay::ControlDisable);
  r.operation("EngineStartCalling", &GamePlay::EngineStartCalling);
  r.operation("SetVolume", &GamePlay::SetVolume);
  r.operation("SetSfx", &GamePlay::SetSfx);
  r.operation("Quality", &GamePlay::Quality);
  r.operation("DoorOpen", &GamePlay::DoorOpen);
  r.operation("Resume", &GamePlay::Resume);
  r.operation("Restart", &GamePlay::Restart);
  r.operation("Menu", &GamePlay::Menu);
  r.operation("SaveReplay", &GamePlay::SaveReplay);
  r.operation("Next", &GamePlay::Next);
  r.operation("ChangeControl", &GamePlay::ChangeControl);
  r.operation("EngineSound", &GamePlay::EngineSound);
  r.operation("HornPlay", &GamePlay::HornPlay);
  r.operation("KinematicOff", &GamePlay::KinematicOff);
  r.operation("Pause", &GamePlay::Pause);
  r.operation("LevelComplete", &GamePlay::LevelComplete);
  // LevelFail is overloaded, so the cast is needed to pick the version without arguments.
  r.operation("LevelFail", static_cast<void (GamePlay::*)()>(&GamePlay::LevelFail));
}

void GamePlay::Start() {
  gameplay_ads::showTopBanner();
  runtime().time().setTargetFrameRate(0);
  Instance = this;
  // Time must run from the start, whatever scale was set before this scene.
  runtime().time().setTimeScale(1.0);
  // Every level starts with the steering wheel, whatever the menu stored.
  prefs().setInt(keys::control, 1);
  bus::setMobileSteeringMode(&gameObject(), kSteeringWheel);
  setShown(SteeringBG, true);
  // The counter is static and outlives a scene reload. Without the reset, the first press after a
  // restart would not count as the pickup.
  DoorBtnPressCounter = 0;
  // Modes 1 and 2, the ones with passenger groups, open on the objective; any other mode shows the
  // engine button at once.
  if (Selection::mode == 1 || Selection::mode == 2) {
    setShown(ObjectivePanel, true);
  } else {
    setShown(EngineBtn, true);
  }
}

// Applies both volumes at every update, so a value changed by a setter or through reflection takes
// effect without a further call. A missing music source or audio module is skipped.
void GamePlay::Update() {
  if (fw::AudioSource* music = Music.get()) music->setVolume(musicVolume);
  if (auto* audio = runtime().module<fw::AudioSystem>()) audio->setListenerVolume(SfxVolume);
}

// --- Controls

void GamePlay::setDrivingComponents(bool enabled) {
  bus::setMobileButtonsEnabled(&gameObject(), enabled);
  bus::setDashboardEnabled(&gameObject(), enabled);
}

// Undoes ControlDisable and also clears the black image, which ControlDisable does not bring back.
void GamePlay::ControlActive() {
  countCall(__func__);
  setShown(BlackImage, false);
  setShown(ControlBtns, true);
  setDrivingComponents(true);
}

void GamePlay::ControlDisable() {
  countCall(__func__);
  setDrivingComponents(false);
  setShown(ControlBtns, false);
}

void GamePlay::EngineStartCalling() {
  countCall(__func__);
  ControlActive();
}

// Flips the stored preference together with the steering mode and the wheel's background, so the
// three stay in step. Start stores 1, so the first call in a level goes to the arrows and the
// second back to the wheel. A missing preference reads as 0 and leads to the wheel; a value other
// than 0 or 1 changes nothing.
void GamePlay::ChangeControl() {
  countCall(__func__);
  switch (prefs().getInt(keys::control, 0)) {
    case 0:
      log().info("Switch Control");
      prefs().setInt(keys::control, 1);
      bus::setMobileSteeringMode(&gameObject(), kSteeringWheel);
      setShown(SteeringBG, true);
      break;
    case 1:
      prefs().setInt(keys::control, 0);
      bus::setMobileSteeringMode(&gameObject(), kArrows);
      setShown(SteeringBG, false);
      break;
    default:
      break;
  }
}

void GamePlay::KinematicOff() {
  countCall(__func__);
  bus::setKinematic(theBus(), false);
}

void GamePlay::EngineSound() {
  countCall(__func__);
  playSound(StartEngineMessage);
}

void GamePlay::HornPlay() {
  countCall(__func__);
  playSound(horn);
}

// --- Settings

void GamePlay::SetVolume(float vol) {
  countCall(__func__);
  musicVolume = vol;
}

void GamePlay::SetSfx(float vol) {
  countCall(__func__);
  SfxVolume = vol;
}

// The value must be exactly "low", "med" or "high". Anything else leaves the indicators as they
// are and shows no pop-up.
void GamePlay::Quality(std::string value) {
  countCall(__func__);
  // Each indicator is hidden while its own quality is the chosen one.
  bool matched = false;
  if (value == "low") {
    setShown(Low, false);
    setShown(Med, true);
    setShown(High, true);
    matched = true;
  }
  if (value == "med") {
    setShown(Low, true);
    setShown(Med, false);
    setShown(High, true);
    matched = true;
  }
  if (value == "high") {
    setShown(Low, true);
    setShown(Med, true);
    setShown(High, false);
    matched = true;
  }
  if (matched) StartSequence(SuccessChanged());
}

// The wait runs on scaled time, so with the time scale at 0 the pop-up stays up until time runs
// again.
fw::Sequence GamePlay::SuccessChanged() {
  setShown(PopUpChanged, true);
  co_await fw::Wait(kPopUpSeconds);
  setShown(PopUpChanged, false);
}

// --- Leaving the level

void GamePlay::Resume() {
  // Reverses what loadPaused did to the panel and the bus: the sequence deactivated the bus
  // object, so it has to be made active again here.
  countCall(__func__);
  runtime().time().setTimeScale(1.0);
  setShown(pausePanel, false);
  if (fw::GameObject* bus = theBus()) bus->setActive(true);
}

// Reloads the active scene by its own index. The chosen mode and level are static members of
// Selection and are not touched, so the same level starts again.
void GamePlay::Restart() {
  countCall(__func__);
  runtime().time().setTimeScale(1.0);
  if (fw::Scene* scene = runtime().activeScene()) runtime().loadScene(scene->buildIndex());
}

void GamePlay::Menu() {
  countCall(__func__);
  runtime().time().setTimeScale(1.0);
  runtime().loadScene(1);
}

void GamePlay::SaveReplay() {
  countCall(__func__);
  runtime().services().requestReplaySave();
}

// All levels reached this way share one scene: the static level number is raised and the scene
// reloaded, so at level 9 it becomes 10 and the scene starts over as level 10. At level 10 the
// number stays and the main menu loads. Above 10 only the time scale is set.
void GamePlay::Next() {
  countCall(__func__);
  runtime().time().setTimeScale(1.0);
  // The number must be raised before the load, so that the reloaded scene reads the new level.
  if (Selection::levelNo <= 9) {
    ++Selection::levelNo;
    if (fw::Scene* scene = runtime().activeScene()) runtime().loadScene(scene->buildIndex());
  } else if (Selection::levelNo == 10) {
    runtime().loadScene("MainMenu");
  }
}

}  // namespace fareway
