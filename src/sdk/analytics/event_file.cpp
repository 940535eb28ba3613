#include "sdk/analytics/event_file.hpp"

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/log.hpp"

namespace fw::analytics {

EventFile::~EventFile() {
  if (out_ != nullptr) std::fclose(out_);
}

void EventFile::fail(const std::string& why) {
  failed_ = true;
  if (out_ != nullptr) std::fclose(out_);
  out_ = nullptr;
  log_->error("Cannot write the analytics events to " + file_.string() + " (" + why +
              "); later events are kept in memory only");
}

bool EventFile::append(std::string_view line) {
  if (failed_) return false;
  if (out_ == nullptr) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (!ec) out_ = std::fopen(file_.c_str(), "ae");
    if (out_ == nullptr) {
      fail(ec ? ec.message() : std::strerror(errno));
      return false;
    }
  }
  std::string text(line);
  text += '\n';
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
    fail(std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace fw::analytics
