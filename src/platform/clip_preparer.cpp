/*
 * Runs one worker over a locked queue: prepare() adds a clip and wakes it, run() makes the clips
 * in turn.
 */
#include "platform/clip_preparer.hpp"

namespace fw {

ClipPreparer::~ClipPreparer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ClipPreparer::prepare(std::shared_ptr<AudioClip::Samples> samples) {
  if (samples == nullptr || samples->made()) return;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(samples));
    // The first clip handed over starts the thread.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

std::size_t ClipPreparer::waiting() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void ClipPreparer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    // It stays queued while it is made, so waiting() counts it; the lock is released so that
    // prepare() need not wait.
    const std::shared_ptr<AudioClip::Samples> next = queue_.front();
    lock.unlock();
    next->get();
    lock.lock();
    queue_.pop_front();
  }
}

}  // namespace fw
