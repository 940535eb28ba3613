#pragma once

#include <string>
#include <sys/types.h>

namespace fw {

// An X server without a screen (Xvfb, with Mesa's software OpenGL) for
// checks and benchmarks of the windowed game on machines without a display.
// It picks a free display number itself and is stopped with this object.
class VirtualDisplay {
 public:
  // Throws std::runtime_error when Xvfb cannot be started.
  explicit VirtualDisplay(int width = 1920, int height = 1080);
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay();

  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }
  // Points DISPLAY of this process at it (so SDL opens its windows there).
  void makeDefault() const;

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace fw
