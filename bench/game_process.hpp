#pragma once

// Runs the game program as a player's shell would and times it: from the
// start of the process to a line it writes to stderr, or to its exit.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fw::bench {

// The game program beside the bench programs' folder.
inline std::filesystem::path gameProgram() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "fareway";
}

// Milliseconds from the start of `args` (the program first) with exactly
// the environment `env` to the first stderr line holding `until`, after
// which the process is ended; with `until` empty, to the process's exit
// (and only a clean exit counts). Nothing when it never got there.
inline std::optional<double> timeGame(std::vector<std::string> args, std::vector<std::string> env,
                                      const std::string& until, int timeoutMs = 10000) {
  using Clock = std::chrono::steady_clock;
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = 0;
  const Clock::time_point start = Clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string seen;
  bool found = false;
  bool ended = false;  // it closed stderr, which it does by ending
  pollfd p{fds[0], POLLIN, 0};
  while (!found && !ended && poll(&p, 1, timeoutMs) > 0) {
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    ended = n <= 0;
    if (ended) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    found = !until.empty() && seen.find(until) != std::string::npos;
  }
  std::optional<double> ms;
  if (found || ended) ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!ended) kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fds[0]);
  const bool cleanExit = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (until.empty() ? !(ended && cleanExit) : !found) return std::nullopt;
  return ms;
}

}  // namespace fw::bench
