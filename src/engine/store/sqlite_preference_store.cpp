/*
 * Keeps integer preferences in memory and mirrors each change to a SQLite file. Opening takes a
 * lock on the folder, inspects the file over one connection, closes that, and attaches a second
 * one for writing. Reads use the map alone; setInt and deleteKey update it, queue the change in
 * pending_ and call writePending unless a batch is open. A failed write leaves the queue intact
 * for the next attempt. The saving state decides whether writes go out, wait for a writer to be
 * attached, or never happen.
 */
#include "engine/store/sqlite_preference_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <utility>

#include "engine/store/store_file.hpp"

namespace fw {

namespace fs = std::filesystem;
using store_file::Verdict;

namespace {

// One statement serves new and existing keys, so the writer need not know which it has.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

std::string inMemoryOnly() { return "progress is kept in memory only and is lost when the game ends"; }

// Codes that say the file cannot take writes now, though it could be read.
bool cannotWrite(int code) {
  // Extended result codes keep the primary code in the low byte: SQLITE_IOERR_WRITE is 778, and
  // 778 & 0xff is 10, SQLITE_IOERR.
  const int primary = code & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
         primary == SQLITE_IOERR || primary == SQLITE_PERM;
}

}  // namespace

// The v2 close tolerates statements that are still alive and frees the connection after the last
// one is finalized.
void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

// Takes an flock on the folder itself, without waiting. Only EWOULDBLOCK, meaning someone else has
// it, counts as not held; any other failure lets the game go on as if it were alone. An empty path
// stands for the current folder.
SqlitePreferenceStore::FolderLock::FolderLock(const fs::path& folder)
    : fd_(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  // A folder that cannot be opened for locking is not shared with anyone we could see.
  held_ = fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

SqlitePreferenceStore::FolderLock& SqlitePreferenceStore::FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // The source gives up its descriptor, so its destructor cannot close it and thereby release
    // the lock now owned here.
    fd_ = std::exchange(other.fd_, -1);
    held_ = other.held_;
  }
  return *this;
}

SqlitePreferenceStore::FolderLock::~FolderLock() {
  // Closing the descriptor releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& file, Reporter report) {
  const auto say = [&](const std::string& line) {
    if (report) report(line);
  };
  const std::string name = file.string();
  FolderLock lock(file.parent_path());
  // A second pass follows moving a bad file aside.
  for (int pass = 0; pass < 2; ++pass) {
    store_file::Inspection inspection;
    Database db;
    // SQLite may create side files just by opening the database. Noting which ones exist
    // beforehand lets the failure paths remove only those made since.
    const auto companionsBefore = store_file::existingCompanions(file);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      inspection = {Verdict::NotAStore,
                    fs::is_directory(status) ? "it is a folder" : "it is not a regular file",
                    {},
                    {}};
    } else {
      sqlite3* raw = nullptr;
      // Without the lock no file may be created, as the folder is in another copy's use.
      const int flags = SQLITE_OPEN_READWRITE | (lock.held() ? SQLITE_OPEN_CREATE : 0);
      const int code = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
      // SQLite can hand back a connection even when opening fails; it is owned at once so that it
      // is closed on every path.
      db.reset(raw);
      if (code != SQLITE_OK) {
        say("Cannot open the saved progress file " + name + " (" +
            (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)) + "); " + inMemoryOnly());
        return nullptr;
      }
      sqlite3_extended_result_codes(raw, 1);
      sqlite3_busy_timeout(raw, kBusyTimeoutMs);
      // Looking at a file must not change it: no checkpoint when this connection closes.
      sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      inspection = store_file::inspect(raw, kSchemaVersion);
      // A file that may not be written can also fail to be read in the normal way, so it is read
      // again by a route that writes nothing. If that does not show a store of ours, the verdict
      // becomes Unusable, which leaves the file in place instead of moving it aside.
      if (inspection.verdict == Verdict::Unusable && cannotWrite(inspection.code)) {
        db.reset();
        store_file::removeCompanionsMadeSince(file, companionsBefore);
        inspection = store_file::inspectWithoutWriting(file, kSchemaVersion);
        if (inspection.verdict != Verdict::Ours) inspection.verdict = Verdict::Unusable;
      }
    }

    if (!lock.held()) {
      // Another copy of the game plays on this folder: read, never write.
      db.reset();
      const bool readable = inspection.verdict == Verdict::Ours;
      say("The saved progress file " + name + " is in use by another copy of the game; this copy plays " +
          (readable ? "on from it" : "from no saved progress") + " and saves nothing");
      std::unique_ptr<SqlitePreferenceStore> store(
          new SqlitePreferenceStore(file, readable ? std::move(inspection.values) : PreferenceMap{}, report));
      // With saving off, changes reach the map and the queue but never the disk, and the
      // destructor says nothing about them.
      store->saving_ = Saving::Off;
      return store;
    }

    switch (inspection.verdict) {
      case Verdict::NotAStore: {
        // The connection is closed before its side files are removed and the file is moved.
        db.reset();
        store_file::removeCompanionsMadeSince(file, companionsBefore);
        std::string error;
        // Only the first pass moves a file. If the second still finds no store, error is empty and
        // the report says that it is still not usable.
        const auto aside = pass == 0 ? store_file::moveAside(file, error) : std::nullopt;
        if (!aside) {
          say("The saved progress file " + name + " is not a preference store (" + inspection.reason +
              ") and could not be moved aside (" + (error.empty() ? "it is still not usable" : error) +
              "); " + inMemoryOnly());
          return nullptr;
        }
        say("The saved progress file " + name + " is not a preference store (" + inspection.reason +
            "); it was moved to " + aside->string() + " and the game starts with no saved progress");
        continue;
      }
      case Verdict::Newer:
        db.reset();
        store_file::removeCompanionsMadeSince(file, companionsBefore);
        say("The saved progress file " + name + " was written by a newer version of the game (" +
            inspection.reason + "); it is left untouched and " + inMemoryOnly());
        return nullptr;
      case Verdict::Unusable:
        db.reset();
        store_file::removeCompanionsMadeSince(file, companionsBefore);
        say("Cannot read the saved progress file " + name + " (" + inspection.reason + "); " +
            inMemoryOnly());
        return nullptr;
      case Verdict::Ours:
      case Verdict::Fresh:
        break;
    }

    std::unique_ptr<SqlitePreferenceStore> store(
        new SqlitePreferenceStore(file, std::move(inspection.values), std::move(report)));
    // From here the lock lives as long as the store, so a second copy is kept from writing until
    // this one is destroyed.
    store->lock_ = std::move(lock);
    for (auto& [key, what] : inspection.badRows) {
      store->report("The saved progress file " + name + " holds " + what + " under the key '" + key +
                    "'; it reads as absent, and a copy of the file is kept aside before the game writes it");
      // Remembered so that writePending can copy the file aside before such a row is replaced or
      // deleted.
      store->badKeys_.emplace(std::move(key), std::move(what));
    }

    std::string error;
    int code = SQLITE_OK;
    if (inspection.verdict == Verdict::Fresh) {
      // A new file gets its layout over the inspection connection; attachWriter then finds it
      // ready, as it would an older one.
      code = store_file::prepareForWriting(db.get(), true, kSchemaVersion, error);
      db.reset();
    }
    if (code == SQLITE_OK) {
      db.reset();
      if (store->attachWriter(error)) return store;
      // Whatever stopped the writer is treated as a file that cannot be written, so progress
      // already read is played on below instead of being dropped.
      code = SQLITE_READONLY;
    }
    store_file::removeCompanionsMadeSince(file, companionsBefore);
    if (cannotWrite(code) && inspection.verdict == Verdict::Ours) {
      // The progress that can be read is played on; its changes wait for a writable folder.
      store->saving_ = Saving::HeldBack;
      // The report below covers the problem, so later failed attempts stay silent until a write
      // succeeds.
      store->holding_ = true;
      store->report("The saved progress file " + name + " cannot be written (" + error +
                    "); the game plays on from it, keeps its changes in memory and writes them as soon as "
                    "the file can be written again");
      return store;
    }
    store->report("Cannot write the saved progress file " + name + " (" + error + "); " + inMemoryOnly());
    return nullptr;
  }
  return nullptr;
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, PreferenceMap values, Reporter report)
    : file_(std::move(file)), values_(std::move(values)), report_(std::move(report)) {}

// The last chance for queued changes: a store that was held back tries once more to attach its
// writer here.
SqlitePreferenceStore::~SqlitePreferenceStore() {
  if (saving_ == Saving::Off) return;
  if (!writePending()) {
    report(std::to_string(pending_.size()) + " change(s) to the saved progress could not be written to " +
           file_.string() + " and are lost");
  }
}

// Everything is built in local owners and moved into the members only at the end, so a failed
// attempt leaves the store as it was and can be repeated.
bool SqlitePreferenceStore::attachWriter(std::string& error) {
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Database db(raw);
  // SQLite may quietly open a write-protected file read-only although writing was asked for, so
  // success alone proves nothing.
  if (code == SQLITE_OK && sqlite3_db_readonly(raw, "main") == 1) code = SQLITE_READONLY;
  if (code != SQLITE_OK) {
    error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
    if (code == SQLITE_READONLY) error = "the file or its folder is read-only";
    return false;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  code = store_file::prepareForWriting(raw, false, kSchemaVersion, error);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  if (code == SQLITE_OK)
    code = sqlite3_prepare_v3(raw, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  if (code == SQLITE_OK)
    code = sqlite3_prepare_v3(raw, kErase, -1, SQLITE_PREPARE_PERSISTENT, &erase, nullptr);
  // Owned before the check, so a statement that was prepared is finalized even if the other one
  // failed. Being declared after db, they go before the connection does.
  Statement upsertStatement(upsert);
  Statement eraseStatement(erase);
  if (code != SQLITE_OK) {
    if (error.empty()) error = sqlite3_errmsg(raw);
    return false;
  }
  upsert_ = std::move(upsertStatement);
  erase_ = std::move(eraseStatement);
  db_ = std::move(db);
  return true;
}

int SqlitePreferenceStore::getInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool SqlitePreferenceStore::hasKey(std::string_view key) const { return values_.contains(key); }

void SqlitePreferenceStore::setInt(std::string_view key, int value) {
  if (const auto it = values_.find(key); it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(key, value);
  }
  // Memory is already up to date at this point, so reads see the new value even when the disk
  // write fails.
  change(key, value);
}

void SqlitePreferenceStore::deleteKey(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  // Queued even if the map has no such key, because a bad row reads as absent yet is still in the
  // file.
  change(key, std::nullopt);
}

void SqlitePreferenceStore::save() {
  // No checkpoint while changes are still waiting or no writer is attached.
  if (!writePending() || db_ == nullptr) return;
  // Folds the log into the main file; a failure here loses nothing, as the log stays valid.
  sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void SqlitePreferenceStore::change(std::string_view key, std::optional<int> value) {
  // One entry per key, and the last change wins: setting 5, then 7, then deleting within a batch
  // leaves a single deletion to write.
  if (const auto it = pending_.find(key); it != pending_.end()) {
    it->second = value;
  } else {
    pending_.emplace(key, value);
  }
  if (!inBatch()) writePending();
}

int SqlitePreferenceStore::writeOne(std::string_view key, std::optional<int> value) {
  // An empty optional means the key is to be deleted.
  sqlite3_stmt* statement = value ? upsert_.get() : erase_.get();
  // A null pointer would bind SQL NULL, even for an empty key.
  sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value) sqlite3_bind_int(statement, 2, *value);
  const int code = sqlite3_step(statement);
  // The statement is reused, so it must be reset after each run. Clearing the bindings then drops
  // the pointer to the key, which SQLITE_STATIC bound without a copy.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Returns true when nothing is left to write. On failure the whole queue stays, and since it holds
// final values rather than steps, writing it again later gives the same result.
bool SqlitePreferenceStore::writePending() {
  if (pending_.empty()) return true;
  if (saving_ == Saving::Off) return false;
  std::string error;
  if (saving_ == Saving::HeldBack) {
    // Each attempt tries the file afresh, so saving resumes by itself once the file can be
    // written.
    if (!attachWriter(error)) return false;
    saving_ = Saving::On;
  }
  sqlite3* db = db_.get();
  int code = SQLITE_OK;
  // Copies are made before the first write, so they still hold the old rows; if one fails, nothing
  // is written.
  for (const auto& [key, value] : pending_) {
    if (code == SQLITE_OK && badKeys_.contains(key)) code = keepCopyBeforeReplacing(key, error);
  }
  if (code == SQLITE_OK && pending_.size() == 1) {
    // A lone statement is its own transaction in SQLite, so no BEGIN and COMMIT are needed.
    code = writeOne(pending_.begin()->first, pending_.begin()->second);
    if (code != SQLITE_OK) error = sqlite3_errmsg(db);
  } else if (code == SQLITE_OK) {
    // IMMEDIATE asks for the write lock up front, so a busy file fails here and not halfway
    // through the rows.
    code = store_file::execute(db, "BEGIN IMMEDIATE", error);
    for (auto it = pending_.begin(); code == SQLITE_OK && it != pending_.end(); ++it) {
      code = writeOne(it->first, it->second);
      if (code != SQLITE_OK) error = sqlite3_errmsg(db);
    }
    if (code == SQLITE_OK) code = store_file::execute(db, "COMMIT", error);
    // Some errors make SQLite roll back by itself; autocommit is off only while the transaction is
    // still open.
    if (code != SQLITE_OK && !sqlite3_get_autocommit(db))
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  if (code != SQLITE_OK) {
    // Only the first failure in a row is reported; holding_ is cleared by the next write that
    // succeeds.
    if (!holding_) {
      const bool busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
      report("Cannot write the saved progress to " + file_.string() + " (" +
             (busy ? "the file is in use by another process" : error) +
             "); the change is kept in memory and written at the next chance");
      holding_ = true;
    }
    return false;
  }
  // These rows have now been replaced or deleted, so they need no copy any more.
  for (const auto& [key, value] : pending_) badKeys_.erase(key);
  const std::size_t written = pending_.size();
  pending_.clear();
  if (holding_) {
    report("The saved progress is written to " + file_.string() + " again (" + std::to_string(written) +
           " held-back change(s))");
    holding_ = false;
  }
  return true;
}

int SqlitePreferenceStore::keepCopyBeforeReplacing(std::string_view key, std::string& error) {
  const auto it = badKeys_.find(key);
  // One copy holds the entire file, so it serves for all bad keys of this store.
  if (it == badKeys_.end() || copiedAside_) return SQLITE_OK;
  const auto copy = store_file::copyAside(db_.get(), file_, error);
  // The code only signals failure to writePending, which then keeps the queue; the reason travels
  // in error.
  if (!copy) return SQLITE_CANTOPEN;
  copiedAside_ = true;
  report("Before the key '" + std::string(key) + "' is written over " + it->second +
         ", a copy of the saved progress was kept at " + copy->string());
  return SQLITE_OK;
}

void SqlitePreferenceStore::report(const std::string& line) const {
  // The reporter may be empty, and calling an empty std::function would throw.
  if (report_) report_(line);
}

}  // namespace fw
