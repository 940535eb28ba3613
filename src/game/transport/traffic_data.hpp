#pragma once

#include "engine/core/behaviour.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// A marker on a traffic object of the scene; it has no behaviour of its own.
class TrafficData : public fw::Behaviour {
  FW_COMPONENT(TrafficData)
 public:
  void reflect(fw::Reflection&) override {}
};

}  // namespace fareway
