#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fw::test {

// A fresh empty folder for a test's or a benchmark's files, named prefix
// plus a unique tail, under root; removed with everything in it afterwards.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "fareway-test",
                      const std::filesystem::path& root = std::filesystem::temp_directory_path()) {
    std::string pattern = (root / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a folder in " + root.string() + ": " + std::strerror(errno));
    }
    path_ = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace fw::test
