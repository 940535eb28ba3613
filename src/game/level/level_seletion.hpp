#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// Turns the gameplay scene, which holds every level at once, into the chosen
// level: scenery, weather, the mode's heads-up objects, the level's objects,
// the bus's start pose and its livery. Keeps the endless coin label current.
class LevelSeletion : public fw::Behaviour {
  FW_COMPONENT(LevelSeletion)
 public:
  // Seconds of scaled time from waking to placing the level, so that every
  // script of the scene has started first.
  static constexpr double kSelectDelay = 0.1;
  // Seconds of scaled time from placing the level to painting the livery.
  static constexpr double kLiveryDelay = 0.2;

  std::vector<fw::Ref<fw::GameObject>> levels;        // mode 1: level n at n - 1
  std::vector<fw::Ref<fw::GameObject>> levelsTwo;     // mode 2: level n at n - 1
  std::vector<fw::Ref<fw::GameObject>> PlayerPos;     // mode 1 start poses, level n at n - 1
  std::vector<fw::Ref<fw::GameObject>> PlayerPosTwo;  // mode 2 start poses, level n at n - 1
  fw::Ref<fw::GameObject> Environment;                // scenery of both level modes
  static inline fw::Ref<LevelSeletion> Instance;
  fw::Ref<fw::GameObject> levelGenerator;  // the endless chunk generator
  fw::Ref<fw::GameObject> levelTime;       // heads-up level time
  fw::Ref<fw::GameObject> levelNo;         // heads-up level number (not the menu selection's)
  fw::Ref<fw::GameObject> endlessCoin;     // heads-up endless coins
  fw::Ref<fw::GameObject> gear;            // heads-up gear display
  fw::Ref<fw::GameObject> rain;
  fw::Ref<fw::GameObject> snow;
  fw::Ref<fw::Text> endlessCoinCounter;

  static void reflectStatics(fw::Reflection& r);
  void reflect(fw::Reflection& r) override;

  void Awake() override;
  void Update() override;

  void selectLevel();
  fw::Sequence TextureChange();

 private:
  void showEndlessCoins();
  void placeLevel(const std::vector<fw::Ref<fw::GameObject>>& objects,
                  const std::vector<fw::Ref<fw::GameObject>>& poses, int level);
};

}  // namespace fareway
