#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/sequence.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/ui/text.hpp"
#include "game/level/fail_reason.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// The gameplay scene's controller: starts the level, switches the driving
// controls, runs the door button, applies the in-game settings and offers
// what the pause, fail and complete panels' buttons call. It sits on the
// object that also carries the driving buttons and the dashboard display.
//
// The implementation is split: game_play.cpp holds start-up, controls and
// settings, game_play_doors.cpp the door button, game_play_sequences.cpp the
// pause, level-complete and level-fail sequences.
class GamePlay : public fw::Behaviour {
  FW_COMPONENT(GamePlay)
 public:
  // Seconds the setting-changed pop-up stays up (scaled time).
  static constexpr double kPopUpSeconds = 2.0;
  // Seconds a panel counter takes to count.
  static constexpr double kCounterSeconds = 2.0;
  // The three numbers of the end panels; they add up to the level's pay.
  static constexpr int kEarning = 600;
  static constexpr int kTimer = 500;
  static constexpr int kNetEarning = 400;

  fw::Ref<fw::GameObject> pausePanel;
  fw::Ref<fw::GameObject> levelFailPanel;
  fw::Ref<fw::GameObject> levelCompletePanel;
  fw::Ref<fw::GameObject> ControlBtns;  // the on-screen driving buttons group
  fw::Ref<fw::GameObject> TarvoCamera;  // camera object shown at level end
  fw::Ref<fw::GameObject> ObjectivePanel;
  fw::Ref<fw::GameObject> AdvertisementLoadingPanel;
  fw::Ref<fw::GameObject> TarvoCanvas;  // the vehicle package's canvas (dashboard, mobile buttons)
  int controlNumb = 0;
  static inline fw::Ref<GamePlay> Instance;
  std::vector<fw::Ref<fw::GameObject>> GearBox;
  fw::Ref<fw::AudioSource> Music;
  fw::Ref<fw::AudioSource> CoinCount;  // played when a panel counter finishes
  fw::Ref<fw::AudioSource> DoorbtnSound;
  fw::Ref<fw::AudioSource> DoorMusic;
  fw::Ref<fw::AudioSource> StartEngineMessage;
  fw::Ref<fw::AudioSource> horn;

 private:
  float musicVolume = 0.8f;  // 0 to 1
  float SfxVolume = 0.8f;    // global listener volume, 0 to 1

 public:
  fw::Ref<fw::GameObject> BlackImage;  // full-screen fade with an animator ("BlackScreen")
  fw::Ref<fw::GameObject> SteeringBG;  // shown while the steering wheel is the control
  fw::Ref<fw::Text> LevelUpEarnig;
  fw::Ref<fw::Text> LevelUpTimer;
  fw::Ref<fw::Text> LevelUpNetEarning;
  fw::Ref<fw::Text> LevelFEarnig;
  fw::Ref<fw::Text> LevelFTimer;
  fw::Ref<fw::Text> LevelFNetEarning;
  fw::Ref<fw::Text> LevelFReason;  // the fail panel's line that says why the level failed
  fw::Ref<fw::GameObject> DoorButton;
  fw::Ref<fw::GameObject> EngineButton;
  static inline int DoorBtnPressCounter = 0;  // door presses since the level started
  bool isComplete = false;
  bool levelEnded = false;  // a complete or a fail has been asked for: the level's clock stops
  fw::Ref<fw::GameObject> PopUpChanged;
  fw::Ref<fw::GameObject> Low;
  fw::Ref<fw::GameObject> Med;
  fw::Ref<fw::GameObject> High;
  fw::Ref<fw::GameObject> EngineBtn;  // engine start button

  static void reflectStatics(fw::Reflection& r);
  void reflect(fw::Reflection& r) override;

  void Start() override;
  void Update() override;

  // --- Controls and settings (game_play.cpp)
  void ControlActive();
  void ControlDisable();
  void EngineStartCalling();
  void SetVolume(float vol);
  void SetSfx(float vol);
  void Quality(std::string value);
  void Resume();
  void Restart();
  void Menu();
  // The pause panel's SAVE REPLAY: asks for the last minutes of the run to be
  // saved as a replay, as F9 does (the window saves it after the frame and says so).
  void SaveReplay();
  void Next();
  void ChangeControl();
  void EngineSound();
  void HornPlay();
  void KinematicOff();

  // --- Door button (game_play_doors.cpp)
  void DoorOpen();
  // The entry of the per-level arrays that this mode and level use; -1 for none.
  static int passengerGroupIndex(int mode, int levelNo);

  // --- Pause and level end (game_play_sequences.cpp)
  void Pause();
  void LevelComplete();
  void LevelFail();
  // The same, saying why: the fail panel shows the reason's line.
  void LevelFail(FailReason reason);

 private:
  fw::Sequence SuccessChanged();
  fw::Sequence loadPaused();
  fw::Sequence loadComplete();
  fw::Sequence loadFail(FailReason reason);

  void openDoor();
  void setDrivingComponents(bool enabled);
  void enableChaseCamera();
  void takeBusAway();
  // Counts the label's number from one value to the other; CoinCount sounds at the end.
  void countOn(const fw::Ref<fw::Text>& label, int from, int to);
  void countFinished();
};

}  // namespace fareway
