#pragma once

namespace fw {
class Runtime;
}

namespace fareway {

namespace replay {
class Recording;
}

// What drives the frames of a run once the game is installed and its first
// scene is on its way: a window with its event loop, or a fixed-step loop
// without one. It returns when the game asks to quit or the run is over.
class Backend {
 public:
  virtual ~Backend() = default;
  // From the next frame on, what the game takes from outside goes through
  // the recording (without one, straight to the runtime).
  virtual void setRecording(replay::Recording* recording) = 0;
  // The process's exit status.
  virtual int run(fw::Runtime& runtime) = 0;
};

}  // namespace fareway
