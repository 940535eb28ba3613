/*
 * Drives coroutines from their first step to their destruction. start() takes over the handle and
 * runs the sequence at once; each wait then stores a condition in the promise, which resumeDue()
 * checks against the clock. Ended or stopped entries are only marked dead, and leave the list at
 * the end of resumeDue(). Each owner's sequenceCount_ follows its entries that are not dead.
 */
#include "engine/core/sequence_scheduler.hpp"

#include <algorithm>

#include "engine/core/behaviour.hpp"
#include "engine/core/time.hpp"

namespace fw {

namespace {
// Headless frames add 1/60 s at a time; a wait that lands on a frame boundary
// must not slip a frame through rounding.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

void WaitAwaiter::await_suspend(Sequence::Handle h) noexcept {
  h.promise().wait = h.promise().scheduler->condition(kind, seconds);
}

SequenceScheduler::~SequenceScheduler() {
  for (auto& e : entries_) {
    if (!e->dead && e->handle) e->handle.destroy();
  }
}

WaitCondition SequenceScheduler::condition(WaitCondition::Kind kind, double seconds) const {
  WaitCondition c;
  c.kind = kind;
  // A wait begun in frame 10 can end in frame 11 at the earliest, however short it is.
  c.afterFrame = time_.frameCount();
  if (kind == WaitCondition::Kind::Scaled) c.until = time_.time() + seconds;
  if (kind == WaitCondition::Kind::Realtime) c.until = time_.realtimeSinceStartup() + seconds;
  return c;
}

void SequenceScheduler::start(Behaviour& owner, Sequence sequence) {
  if (!sequence.valid()) return;
  auto entry = std::make_unique<Entry>();
  entry->owner = &owner;
  entry->handle = sequence.release();
  // Must be set before the first resume, since a co_await in that step reads it.
  entry->handle.promise().scheduler = this;
  ++owner.sequenceCount_;
  // The entry lives on the heap, so this reference survives the list growing when the step starts
  // further sequences.
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  run(e);
}

void SequenceScheduler::run(Entry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.dead || e.handle.done()) finish(e);
}

void SequenceScheduler::finish(Entry& e) {
  if (e.handle) e.handle.destroy();
  e.handle = {};
  // For a dead entry stopAll() has already lowered the count, so it must not drop twice.
  if (!e.dead) --e.owner->sequenceCount_;
  e.dead = true;
  compactNeeded_ = true;
}

void SequenceScheduler::stopAll(Behaviour& owner) {
  if (owner.sequenceCount_ == 0) return;
  for (auto& e : entries_) {
    if (e->dead || e->owner != &owner) continue;
    --owner.sequenceCount_;
    e->dead = true;
    compactNeeded_ = true;
    // A sequence stopping itself finishes its step first; run() destroys it.
    if (!e->running) {
      e->handle.destroy();
      e->handle = {};
    }
  }
}

bool SequenceScheduler::due(const Entry& e) const {
  const WaitCondition& w = e.handle.promise().wait;
  if (time_.frameCount() <= w.afterFrame) return false;
  switch (w.kind) {
    case WaitCondition::Kind::Scaled:
      // A wait of 0.5 begun at 2.0 has until 2.5, and a clock at 2.49999995 already passes.
      return time_.time() + kTimeEpsilon >= w.until;
    case WaitCondition::Kind::Realtime:
      return time_.realtimeSinceStartup() + kTimeEpsilon >= w.until;
    case WaitCondition::Kind::NextFrame:
    case WaitCondition::Kind::None:
      return true;
  }
  return true;
}

void SequenceScheduler::resumeDue() {
  // The count is fixed up front, so sequences appended by a resumed step are not visited in this
  // pass.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.dead || e.running || !due(e)) continue;
    run(e);
  }
  if (compactNeeded_) {
    // Erasing waits until the loop is over, as it would shift the indices the loop walks by.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead && !e->running; });
    compactNeeded_ = false;
  }
}

}  // namespace fw
