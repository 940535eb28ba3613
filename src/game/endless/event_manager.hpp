#pragma once

#include "engine/core/behaviour.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// A marker for the scene's event hub; it has no behaviour of its own.
class EventManager : public fw::Behaviour {
  FW_COMPONENT(EventManager)
 public:
  void reflect(fw::Reflection&) override {}
};

}  // namespace fareway
