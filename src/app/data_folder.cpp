/*
 * Works out, creates and, for temporary ones, deletes the folder a DataFolder stands for. open
 * takes its path from locate and throws Error when there is none or it cannot be used; temporary
 * makes a unique folder instead. The temporary_ flag tells the destructor to delete, so one object
 * at a time may hold it for a folder, and a move hands it over.
 */
#include "app/data_folder.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace fareway {

namespace fs = std::filesystem;

std::optional<fs::path> DataFolder::locate(const std::optional<fs::path>& given, const Environment& env) {
  if (given) return *given;
  // The base directory rules ask to ignore a relative XDG_DATA_HOME.
  if (const char* xdg = env("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
    return fs::path(xdg) / "fareway";
  // An empty HOME would give the relative path .local/share/fareway, which depends on the working
  // directory.
  if (const char* home = env("HOME"); home != nullptr && home[0] != '\0') {
    return fs::path(home) / ".local" / "share" / "fareway";
  }
  return std::nullopt;
}

DataFolder DataFolder::open(const std::optional<fs::path>& given, const Environment& env) {
  std::optional<fs::path> where = locate(given, env);
  if (!where) {
    throw Error("cannot find a data folder: neither XDG_DATA_HOME nor HOME is set (use --data-dir DIR)");
  }
  std::error_code ec;
  fs::create_directories(*where, ec);
  if (!ec && !fs::is_directory(*where, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) throw Error("cannot make the data folder " + where->string() + ": " + ec.message());
  return DataFolder(*where, false);
}

DataFolder DataFolder::temporary() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // mkdtemp overwrites the six X's in place, so pattern must be writable and holds the real name
  // afterwards.
  std::string pattern = (base / "fareway-scenario-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw Error("cannot make a temporary data folder in " + base.string() + ": " + std::strerror(errno));
  }
  return DataFolder(fs::path(pattern), true);
}

DataFolder::DataFolder(DataFolder&& other) noexcept
    : path_(std::move(other.path_)), temporary_(other.temporary_) {
  // Without this the moved-from object's destructor would delete the folder its new owner uses.
  other.temporary_ = false;
  other.path_.clear();
}

DataFolder::~DataFolder() {
  if (!temporary_ || path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace fareway
