/*
 * Chooses which store the game gets and counts open batches. Opening checks the folder, then tries
 * SQLite, and falls back to memory when either fails. Batches share one depth counter in the
 * store, and the one that brings it to zero triggers endBatch.
 */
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
  // A folder that already exists is no error here.
  if (ec) return ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    return ec ? ec : std::make_error_code(std::errc::not_a_directory);
  }
  // Creating files in a folder takes both write and search permission on it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return {errno, std::generic_category()};
  return {};
}

}  // namespace

PreferenceStore::Batch::Batch(PreferenceStore& store) : store_(&store) { ++store_->batchDepth_; }

// The moved-from batch loses its store, so the depth is lowered once, not twice.
PreferenceStore::Batch::Batch(Batch&& other) noexcept : store_(other.store_) { other.store_ = nullptr; }

PreferenceStore::Batch::~Batch() { commit(); }

void PreferenceStore::Batch::commit() {
  if (store_ == nullptr) return;
  // With two nested batches the inner end takes the depth from 2 to 1 and writes nothing; the
  // outer one reaches 0.
  if (--store_->batchDepth_ == 0) store_->endBatch();
  store_ = nullptr;
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& folder, Reporter report) {
  const std::filesystem::path file = folder / SqlitePreferenceStore::kFileName;
  std::error_code exists;
  // A store that can still be read is read, even where it cannot be written.
  if (const std::error_code ec = folderProblem(folder);
      ec && !std::filesystem::is_regular_file(file, exists)) {
    if (report) {
      report("Cannot use the data folder " + folder.string() + " (" + ec.message() +
             "); progress is kept in memory only and is lost when the game ends");
    }
    return inMemory();
  }
  // A null result has already been reported by the SQLite store, so nothing more is said below.
  if (auto store = SqlitePreferenceStore::open(file, std::move(report))) {
    return store;
  }
  return inMemory();
}

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
  return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace fw
