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

  void setEcho(bool echo) { echo_ = echo; }
  // Appends every later line to that file; returns false when it cannot be opened.
  bool openFile(const std::filesystem::path& path);

 private:
  std::vector<Line> lines_;
  bool echo_ = false;
  std::FILE* file_ = nullptr;
};

}  // namespace fw
