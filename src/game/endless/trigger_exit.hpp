#pragma once

#include <functional>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/sequence.hpp"
#include "engine/core/signal.hpp"

namespace fw {
class Collider;
class Reflection;
}  // namespace fw

namespace fareway {

// The exit volume of an endless road chunk. The first time the bus leaves
// it, it raises the chunk-exited signal (each generator lays one more chunk
// at the far end), pays 50 endless coins, and switches the whole chunk off a
// few seconds later: once the bus no longer stands on it, so that a bus
// that backed up, or swung round at a bend, onto the passed chunk is not
// left without its road.
class TriggerExit : public fw::Behaviour {
  FW_COMPONENT(TriggerExit)
 public:
  // A chunk-exited callback: no arguments, no result.
  using ExitAction = std::function<void()>;
  // Endless coins a passed chunk pays.
  static constexpr int kCoinsPerChunk = 50;

  float delay = 5.0f;  // seconds of scaled time from the exit to the chunk switching off
  // Shared by every chunk and every generator. Subscribing and unsubscribing
  // replace its callback list as a whole, so a raise under way always runs
  // the complete list it began with.
  static inline fw::Signal<> OnChunkExited;
  bool exited = false;  // set at the first exit that counts; never cleared

  void reflect(fw::Reflection& r) override;

  void OnTriggerExit(fw::Collider& other) override;

 private:
  static constexpr float kRecheckSeconds =
      0.5f;  // seconds between looks at whether the bus has left the chunk

  fw::Sequence WaitAndDeactivate();
  // Whether what stands right under the bus's collider belongs to this chunk.
  bool busStandsOnChunk() const;

  fw::Ref<fw::Collider> leaver_;  // the bus's collider whose exit counted
};

}  // namespace fareway
