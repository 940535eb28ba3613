#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace fw {

// The saved progress: integer values under string keys. Reads come from an
// in-memory copy; every write is committed to disk before it returns.
class PreferenceStore {
 public:
  // Receives the store's one-line reports (file moved aside, store busy...).
  using Reporter = std::function<void(const std::string&)>;

  virtual ~PreferenceStore() = default;

  virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  // Writes out anything held back and checkpoints the database.
  virtual void save() = 0;
  virtual void deleteKey(std::string_view key) = 0;

  // The SQLite store in `folder` (file "prefs.sqlite3"); falls back to an
  // in-memory store, with one report, when the folder cannot be written.
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& folder, Reporter report);
  static std::unique_ptr<PreferenceStore> inMemory();
};

}  // namespace fw
