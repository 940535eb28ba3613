/*
 * Keeps each line in memory, echoes it to stderr when asked, and writes it to a file while one is
 * open. Opening a file sets fileRoom_, which each line reduces; a line that no longer fits closes
 * the file, while memory and echo go on.
 */
#include "engine/core/log.hpp"

#include <algorithm>

namespace fw {

Log::~Log() {
  if (file_ != nullptr) std::fclose(file_);
}

void Log::write(Level level, std::string_view text) {
  lines_.push_back({level, std::string(text)});
  const char* prefix = level == Level::Error ? "error: " : "";
  if (echo_) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  if (file_ == nullptr) return;
  // Prefix and line break count too: the error "ab" takes 7 + 2 + 1 = 10 bytes.
  const std::size_t size = std::string_view(prefix).size() + text.size() + 1;
  if (size <= fileRoom_) {
    std::fprintf(file_, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    fileRoom_ -= size;
  } else {
    std::fputs("The log was cut here: this run wrote as much as one run's log may hold\n", file_);
    std::fclose(file_);
    file_ = nullptr;
    return;
  }
  std::fflush(file_);
}

bool Log::contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

bool Log::openFile(const std::filesystem::path& path, std::size_t maxBytes) {
  if (file_ != nullptr) std::fclose(file_);
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, path.string() + ".1", ec);
  // If the old file could not be moved aside, ec is set and it is appended to, not emptied.
  file_ = std::fopen(path.c_str(), ec ? "a" : "w");
  fileRoom_ = maxBytes;
  return file_ != nullptr;
}

}  // namespace fw
