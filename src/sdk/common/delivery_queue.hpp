#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class Runtime;
}

namespace fw::sdk {

// How the SDKs hand work back to their caller: on the main loop between
// frames (through Runtime::post), once a latency has passed on the runtime's
// real, unscaled clock, so that a time scale of 0 does not hold it back.
// Work never runs inside the call that scheduled it; work scheduled while
// earlier work runs waits for the next frame at the soonest. Work due in the
// same frame runs in order of its due time, then in the order it was scheduled.
// A DeliveryPacing module of the runtime, when there is one, hears of every
// delivery and may hold work back or hand it over early.
class DeliveryQueue {
 public:
  using Ticket = std::uint64_t;

  // name: which SDK's queue it is, for the runtime's DeliveryPacing.
  explicit DeliveryQueue(Runtime& runtime, std::string name = "queue");
  DeliveryQueue(const DeliveryQueue&) = delete;
  DeliveryQueue& operator=(const DeliveryQueue&) = delete;
  // Pending work is dropped; a frame that was to deliver it finds nothing.
  ~DeliveryQueue();

  // latencySeconds below 0 counts as 0: the next frame.
  Ticket schedule(double latencySeconds, std::function<void()> work);
  // False when that work has already run or was cancelled.
  bool cancel(Ticket ticket);
  std::size_t pending() const;
  // Real seconds since start on the runtime's clock.
  double now() const;

 private:
  struct Item {
    Ticket ticket = 0;
    double due = 0.0;  // real seconds since start
    std::function<void()> work;
  };
  struct State {
    Runtime* runtime = nullptr;
    std::string name;
    std::vector<Item> items;
    Ticket lastTicket = 0;
    bool pumpPosted = false;
    bool closed = false;
  };

  static void postPump(const std::shared_ptr<State>& state);
  static void pump(const std::weak_ptr<State>& weak);

  std::shared_ptr<State> state_;
};

}  // namespace fw::sdk
