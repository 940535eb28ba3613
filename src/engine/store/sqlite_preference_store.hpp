#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/store/preference_map.hpp"
#include "engine/store/preference_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace fw {

// The saved progress in one SQLite file: table `prefs` (key TEXT PRIMARY KEY,
// value INTEGER NOT NULL) in WAL mode with synchronous=FULL. All values are
// loaded at open; reads are served from memory and every write is committed
// before it returns (a batch's writes when it ends). A write that cannot be
// committed (the file is locked by another process, the disk is full, the
// folder is read-only...) is held in memory, reported once and written at the
// next chance. One copy of the game writes a file at a time: a second copy
// reads it and plays on unsaved.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";
  // Layout version kept in the file's user_version; a newer file is left alone.
  static constexpr int kSchemaVersion = 1;
  // How long a write waits for another process's lock before it is held back, in milliseconds.
  static constexpr int kBusyTimeoutMs = 200;

  // Opens `file`, creating it when missing. A file that is not a store is
  // moved aside (never deleted) with one report and an empty store is made in
  // its place. Returns nullptr, after one report, when the file cannot be used.
  static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file, Reporter report);

  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;
  ~SqlitePreferenceStore() override;

  int getInt(std::string_view key, int defaultValue = 0) const override;
  bool hasKey(std::string_view key) const override;
  void setInt(std::string_view key, int value) override;
  void save() override;
  void deleteKey(std::string_view key) override;
  std::vector<std::pair<std::string, int>> entries() const override { return sortedEntries(values_); }

  // Whether writes reach the file.
  enum class Saving {
    On,
    HeldBack,  // the file cannot be written now; each write and save tries again
    Off,       // another copy of the game owns the file: nothing is ever written
  };

  // Changes made in memory that are not in the file yet.
  std::size_t pendingCount() const { return pending_.size(); }
  const std::filesystem::path& file() const { return file_; }
  Saving saving() const { return saving_; }

 protected:
  void endBatch() override { writePending(); }

 private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
  // A held-back change: the value to write, or nothing for a deleted key.
  using PendingMap = std::unordered_map<std::string, std::optional<int>, StringHash, std::equal_to<>>;
  // Keys whose stored value could not be read, with what the file holds there.
  using BadKeys = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

  // The advisory lock on the store's folder that says which copy of the game
  // writes the file. On the folder, not the file: closing another descriptor
  // of the database file would drop SQLite's own locks on it.
  class FolderLock {
   public:
    FolderLock() = default;
    explicit FolderLock(const std::filesystem::path& folder);
    FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)), held_(other.held_) {}
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();
    // False when another process holds the lock.
    bool held() const { return held_; }

   private:
    int fd_ = -1;
    bool held_ = false;
  };

  SqlitePreferenceStore(std::filesystem::path file, PreferenceMap values, Reporter report);

  // Takes a read-write connection with its statements; false leaves the store as it was.
  bool attachWriter(std::string& error);

  // Records a change in memory and writes it, with anything held back before it.
  void change(std::string_view key, std::optional<int> value);
  // Commits one change; returns the SQLite result code.
  int writeOne(std::string_view key, std::optional<int> value);
  // Writes every held-back change (one statement, or one transaction for several);
  // false when they stay held back.
  bool writePending();
  // Before the first write over a value that could not be read, keeps a copy
  // of the file; returns the SQLite result code.
  int keepCopyBeforeReplacing(std::string_view key, std::string& error);
  void report(const std::string& line) const;

  std::filesystem::path file_;
  // Released after the connection closes (member order).
  FolderLock lock_;
  Database db_;
  Statement upsert_;
  Statement erase_;
  PreferenceMap values_;
  PendingMap pending_;
  Reporter report_;
  BadKeys badKeys_;
  Saving saving_ = Saving::On;
  // Set once a copy of the file with its unreadable values is kept aside.
  bool copiedAside_ = false;
  // Set once a hold-back has been reported, until the held-back changes are written.
  bool holding_ = false;
};

}  // namespace fw
