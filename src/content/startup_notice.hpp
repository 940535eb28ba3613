#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

namespace fareway {

// Writes one line to the log when the start-up scene starts, so that every
// run shows in its log that the game has come up.
class StartupNotice : public fw::Behaviour {
  FW_COMPONENT(StartupNotice)

 public:
  std::string message = "Fareway started";

  void Start() override;
  void reflect(fw::Reflection& r) override;
};

}  // namespace fareway
