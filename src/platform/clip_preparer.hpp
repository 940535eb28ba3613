#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/media/audio_clip.hpp"

namespace fw {

// Works out clips' samples on a thread of its own, in the order they are
// handed over, so that a clip's first play does not synthesise it on the
// frame's thread. A play that comes first works the clip out itself (or
// waits for the one in hand); each clip is made once either way.
class ClipPreparer {
 public:
  ClipPreparer() = default;
  ClipPreparer(const ClipPreparer&) = delete;
  ClipPreparer& operator=(const ClipPreparer&) = delete;
  // Stops after the clip in hand; the rest are left to be made on first use.
  ~ClipPreparer();

  void prepare(std::shared_ptr<AudioClip::Samples> samples);
  // Clips handed over and not yet made.
  std::size_t waiting() const;

 private:
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<AudioClip::Samples>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace fw
