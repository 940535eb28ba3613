#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/audio_system.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/material.hpp"
#include "engine/media/texture.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/ui/text.hpp"
#include "game/level/game_play.hpp"
#include "game/level/level_seletion.hpp"
#include "game/level/objective.hpp"
#include "game/level/passenger_drop.hpp"
#include "game/level/passenger_pick.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/level/text_type_writter.hpp"
#include "game/level/truck_load.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "script_statics.hpp"
#include "vehicle/car_controller.hpp"

namespace fareway::test {

using Selection = MainMenuControllerOrvantaQX_Ridemark;

// How near two positions, angles or times must be to count as the same.
inline constexpr float kTol = 1e-4f;

// Sets the menu selection the way the menu leaves it.
inline void select(int mode, int levelNo, int carNumber) { selectLevel(mode, levelNo, carNumber); }

// A runtime with the media and UI modules, an in-memory store, and a scene
// list of "Boot" (0), "MainMenu" (1) and the fixture's "GamePlay" (2): a small
// level scene with every object the gameplay scripts expect, built the way
// the real scene wires them.
class GameWorld {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kGamePlayIndex = 2;
  static constexpr int kGroups = 20;

  GameWorld();
  virtual ~GameWorld();

  // Loads "GamePlay" with that selection and runs the frame it switches in.
  void open(int mode, int levelNo, int carNumber);
  void frames(int n, double dt = kFrame);
  // Runs frames until that much scaled time (at time scale 1) has passed.
  void advance(double seconds, double dt = kFrame);
  double now() { return runtime.time().time(); }
  // Runs frames until the scaled clock reads at least that time.
  void runUntil(double scaledTime, double dt = kFrame);

  // An object of the active scene by path; fails the test when missing.
  fw::GameObject& object(std::string_view path) const;
  bool active(std::string_view path) const { return object(path).activeSelf(); }
  // Played since the last clearSounds().
  bool played(std::string_view path) const;
  std::size_t playCount(std::string_view path) const;
  void clearSounds();
  std::string lastAnimation(std::string_view path) const;
  std::string text(std::string_view path) const;
  bool cameraOn(std::string_view path) const;
  bool kinematic() const;
  fw::CarController& car() const;
  fw::PreferenceStore& prefs() { return runtime.prefs(); }
  bool logged(std::string_view line) { return runtime.log().contains(line); }

  // The live scripts, through their static instances.
  GamePlay& game() const;
  PlayerCollisionControl& handler() const;
  LevelSeletion& level() const;
  TruckLoad& loader() const;

  // Group k's walker i and its two scripts.
  fw::GameObject& walker(int k, int i) const;
  PassengerPick& pick(int k, int i) const;
  PassengerDrop& drop(int k, int i) const;

  // The bus enters that trigger object (it must carry a collider).
  void enter(std::string_view path);

  // Declared first: the runtime's teardown may still read it.
  fw::Runtime runtime;

 private:
  std::uint64_t soundMark_ = 1;
};

class GameTest : public ::testing::Test, public GameWorld {};

template <class Case>
class GameTableTest : public ::testing::TestWithParam<Case>, public GameWorld {};

// Names a parameterised case after its `name` member.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return info.param.name;
  }
};

}  // namespace fareway::test
