#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// The objective briefing on the objective panel: hands the level's
// instruction to the typing effect and closes the panel after a while,
// releasing the bus and showing the engine button.
class Objective : public fw::Behaviour {
  FW_COMPONENT(Objective)
 public:
  // Seconds of scaled time the briefing stays up.
  static constexpr double kBriefingSeconds = 7.0;
  // Levels that have an instruction: 1 to kInstructedLevels.
  static constexpr int kInstructedLevels = 10;

  fw::Ref<fw::Text> ObjectiveText;  // the instruction label
  static inline fw::Ref<Objective> Instance;
  std::vector<std::string> Instructions;  // level n at n - 1, both level modes
  fw::Ref<fw::GameObject> EngineBtn;      // shown when the briefing closes

  static void reflectStatics(fw::Reflection& r);
  void reflect(fw::Reflection& r) override;

  void Start() override;

 private:
  void ObjectivePanel();
  void DisableObjective();
};

}  // namespace fareway
