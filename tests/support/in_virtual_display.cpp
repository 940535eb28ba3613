// in_virtual_display COMMAND [ARG...]: runs the command with DISPLAY on an X
// server of its own (Xvfb, started before and stopped after), and exits with
// the command's status. The scenario files under scenarios/window/ run in a
// real window through it.

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <iostream>
#include <stdexcept>

#include "platform/virtual_display.hpp"

extern char** environ;

namespace {
// Pixels of the X screen: room for a window in either orientation.
constexpr int kScreenSide = 2048;
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: in_virtual_display COMMAND [ARG...]\n";
    return 2;
  }
  try {
    const fw::VirtualDisplay display(kScreenSide, kScreenSide);
    display.makeDefault();
    pid_t child = -1;
    if (const int error = posix_spawnp(&child, argv[1], nullptr, nullptr, argv + 1, environ); error != 0) {
      std::cerr << "in_virtual_display: cannot start " << argv[1] << ": " << std::strerror(error) << "\n";
      return 2;
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return 2;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    std::cerr << "in_virtual_display: " << argv[1] << " ended by signal " << WTERMSIG(status) << "\n";
    return 128 + WTERMSIG(status);
  } catch (const std::runtime_error& e) {
    std::cerr << "in_virtual_display: " << e.what() << "\n";
    return 2;
  }
}
