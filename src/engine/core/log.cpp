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
  if (file_ != nullptr) {
    std::fprintf(file_, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    std::fflush(file_);
  }
}

bool Log::contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

bool Log::openFile(const std::filesystem::path& path) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

}  // namespace fw
