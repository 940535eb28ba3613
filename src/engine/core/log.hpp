#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The platform log: plain and error lines, kept in memory for tests and
// echoed to stderr and an optional log file.
class Log {
 public:
  enum class Level { Info, Error };
  struct Line {
    Level level;
    std::string text;
  };

  Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  ~Log();

  void info(std::string_view text) { write(Level::Info, text); }
  void error(std::string_view text) { write(Level::Error, text); }
  void write(Level level, std::string_view text);

  const std::vector<Line>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  void clear() { lines_.clear(); }

  // Longest log file one run writes, in bytes; then one last line says it was cut.
  static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

  void setEcho(bool echo) { echo_ = echo; }
  // Writes every later line to that file, up to maxBytes. The previous run's
  // file is kept as "<path>.1" (an older one goes), so the folder holds two
  // runs' logs at most. Returns false when the file cannot be opened.
  bool openFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes);

 private:
  std::vector<Line> lines_;
  bool echo_ = false;
  std::FILE* file_ = nullptr;
  // Bytes this run may still write to the file.
  std::size_t fileRoom_ = 0;
};

}  // namespace fw
