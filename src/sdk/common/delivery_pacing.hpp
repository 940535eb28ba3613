#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/runtime_module.hpp"

namespace fw::sdk {

// Stands between the SDKs' answers and the game in a recorded or replayed
// run: it hears of every answer handed to the game, and decides which are
// handed over in a frame (a replay hands each over in the frame it came in
// when the run was recorded). Added to the runtime as a module; without one,
// an answer is handed over once its latency has passed.
class DeliveryPacing : public RuntimeModule {
 public:
  // Whether that answer of that queue is handed over in this frame; due:
  // its latency has passed.
  virtual bool release(std::string_view queue, std::uint64_t ticket, bool due) = 0;
  // It has just been handed over.
  virtual void delivered(std::string_view queue, std::uint64_t ticket) = 0;
};

}  // namespace fw::sdk
