#include "engine/core/services.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <fstream>
#include <string>

extern char** environ;

namespace fw {

bool Services::isSafeHttpsUrl(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Printable ASCII without spaces or quotes: nothing a browser's command
    // line could read as an option or a second argument.
    if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
  }
  // The address must name a host: no empty authority ("https:///etc/passwd")
  // and nothing a browser could take for an option ("https://--new-window").
  return std::isalnum(static_cast<unsigned char>(url[scheme.size()])) != 0;
}

bool Services::openUrl(std::string_view url) {
  if (!isSafeHttpsUrl(url)) return false;
  openedUrls_.emplace_back(url);
  if (headless_) return true;
  std::string arg(url);
  char program[] = "xdg-open";
  char* argv[] = {program, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open hands the address to the browser and exits quickly; reap it so
  // no zombie is left behind.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int Services::deviceMemoryMB() const {
  if (deviceMemoryOverride_ > 0) return deviceMemoryOverride_;
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  long long kb = 0;
  while (meminfo >> key >> kb) {
    if (key == "MemTotal:") return static_cast<int>(kb / 1024);
    meminfo.ignore(256, '\n');
  }
  return 0;
}

void Services::setFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  focusChanged_.raise(focused);
}

}  // namespace fw
