#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"

namespace fw {

// What the platform offers besides scenes and time: quitting, web addresses,
// the screen's sleep time-out, the device's memory and focus changes.
class Services {
 public:
  static constexpr int kNeverSleep = -1;

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // The player asked (from the pause panel) to save the last minutes of the
  // run as a replay; the windowed runner saves it after the frame.
  void requestReplaySave() { replaySaveRequested_ = true; }
  // Whether it was asked for since the last call.
  bool takeReplaySaveRequest() { return std::exchange(replaySaveRequested_, false); }

  // Opens a fixed https address in the system browser, without a shell; in
  // headless runs only records it. Anything that is not a plain https address
  // is refused and returns false.
  bool openUrl(std::string_view url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  void setHeadless(bool headless) { headless_ = headless; }
  static bool isSafeHttpsUrl(std::string_view url);

  int sleepTimeout() const { return sleepTimeout_; }  // seconds, kNeverSleep keeps the screen on
  void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }

  // Megabytes of memory the device reports; tests and scenarios override it.
  int deviceMemoryMB() const;
  void overrideDeviceMemoryMB(int megabytes) { deviceMemoryOverride_ = megabytes; }

  bool focused() const { return focused_; }
  // Raised with true when the application returns to the foreground, false when it leaves it.
  void setFocused(bool focused);
  Signal<bool>& focusChanged() { return focusChanged_; }

 private:
  bool quitRequested_ = false;
  bool replaySaveRequested_ = false;
  bool headless_ = true;
  std::vector<std::string> openedUrls_;
  int sleepTimeout_ = 0;
  int deviceMemoryOverride_ = 0;
  bool focused_ = true;
  Signal<bool> focusChanged_;
};

}  // namespace fw
