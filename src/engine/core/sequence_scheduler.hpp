#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/sequence.hpp"

namespace fw {

class Behaviour;
class Time;

// Runs the timed sequences of every behaviour: starts them up to their first
// wait, resumes the due ones once per frame in start order, stops them when
// their owner goes.
class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Time& time) : time_(time) {}
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;
  ~SequenceScheduler();

  void start(Behaviour& owner, Sequence sequence);
  void stopAll(Behaviour& owner);
  // Resumes every sequence whose wait is over; sequences started meanwhile wait for the next frame.
  void resumeDue();
  std::size_t size() const { return entries_.size(); }

  WaitCondition condition(WaitCondition::Kind kind, double seconds) const;

 private:
  struct Entry {
    Behaviour* owner = nullptr;
    Sequence::Handle handle;
    bool running = false;
    bool dead = false;
  };
  bool due(const Entry& e) const;
  void run(Entry& e);
  void finish(Entry& e);

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  bool compactNeeded_ = false;
};

}  // namespace fw
