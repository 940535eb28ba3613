#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

namespace fareway {

// The folder that holds the player's saved progress and the log.
class DataFolder {
 public:
  // Reads an environment variable; null when it is not set.
  using Environment = std::function<const char*(const char*)>;

  // Not made or not usable; the message names the folder and the reason.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // given, else $XDG_DATA_HOME/fareway (an absolute XDG_DATA_HOME only), else
  // $HOME/.local/share/fareway. The folder is created when it is missing.
  static DataFolder open(const std::optional<std::filesystem::path>& given, const Environment& env);
  // A fresh empty folder under the system's temporary folder, removed with
  // everything in it when this object goes.
  static DataFolder temporary();

  DataFolder(DataFolder&& other) noexcept;
  DataFolder& operator=(DataFolder&&) = delete;
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  ~DataFolder();

  const std::filesystem::path& path() const { return path_; }
  bool isTemporary() const { return temporary_; }

  // Where the folder goes by the rules above, without touching the disk;
  // nullopt when neither variable gives one.
  static std::optional<std::filesystem::path> locate(const std::optional<std::filesystem::path>& given,
                                                     const Environment& env);

 private:
  DataFolder(std::filesystem::path path, bool temporary) : path_(std::move(path)), temporary_(temporary) {}

  std::filesystem::path path_;
  bool temporary_ = false;
};

}  // namespace fareway
