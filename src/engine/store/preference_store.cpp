#include "engine/store/preference_store.hpp"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/store/memory_preference_store.hpp"
#include "engine/store/sqlite_preference_store.hpp"

namespace fw {

namespace {

// Why `folder` cannot hold the store, or an empty code when it can.
std::error_code folderProblem(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    return ec ? ec : std::make_error_code(std::errc::not_a_directory);
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return {errno, std::generic_category()};
  return {};
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& folder, Reporter report) {
  if (const std::error_code ec = folderProblem(folder)) {
    if (report) {
      report("Cannot use the data folder " + folder.string() + " (" + ec.message() +
             "); progress is kept in memory only and is lost when the game ends");
    }
    return inMemory();
  }
  if (auto store =
          SqlitePreferenceStore::open(folder / SqlitePreferenceStore::kFileName, std::move(report))) {
    return store;
  }
  return inMemory();
}

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
  return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace fw
