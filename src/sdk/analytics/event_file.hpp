#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fw {
class Log;
}

namespace fw::analytics {

// events.jsonl: one JSON object a line, appended and flushed as each event
// is logged. When the file cannot be opened or written, that is said once on
// the log and the events stay in memory only. A run killed mid-write leaves
// a torn last line: the next run starts on a fresh line, and reading skips it.
class EventFile {
 public:
  EventFile(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(&log) {}
  EventFile(const EventFile&) = delete;
  EventFile& operator=(const EventFile&) = delete;
  ~EventFile();

  const std::filesystem::path& path() const { return file_; }
  // Appends line and a line break; false when it could not be written.
  bool append(std::string_view line);

  // The events in a file as written, one JSON object each; lines that are
  // not one (torn by a kill) are skipped and counted in `skipped`.
  static std::vector<std::string> readLines(const std::filesystem::path& file, int* skipped = nullptr);

 private:
  void fail(const std::string& why);

  std::filesystem::path file_;
  Log* log_;
  std::FILE* out_ = nullptr;
  bool failed_ = false;
  // False while the file's last line lacks its line break.
  bool startsOnAFreshLine_ = true;
};

}  // namespace fw::analytics
