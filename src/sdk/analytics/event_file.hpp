#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace fw {
class Log;
}

namespace fw::analytics {

// events.jsonl: one JSON object a line, appended and flushed as each event
// is logged. When the file cannot be opened or written, that is said once on
// the log and the events stay in memory only.
class EventFile {
 public:
  EventFile(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(&log) {}
  EventFile(const EventFile&) = delete;
  EventFile& operator=(const EventFile&) = delete;
  ~EventFile();

  const std::filesystem::path& path() const { return file_; }
  // Appends line and a line break; false when it could not be written.
  bool append(std::string_view line);

 private:
  void fail(const std::string& why);

  std::filesystem::path file_;
  Log* log_;
  std::FILE* out_ = nullptr;
  bool failed_ = false;
};

}  // namespace fw::analytics
