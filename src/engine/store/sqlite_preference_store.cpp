#include "engine/store/sqlite_preference_store.hpp"

#include <sqlite3.h>

#include <array>
#include <climits>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fw {

namespace fs = std::filesystem;

namespace {

// Marks our files in the SQLite header ("FRWY").
constexpr int kApplicationId = 0x46525759;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

// Small pages keep each commit's log frame within about one disk block; the
// whole table of a player's progress still fits in a page or two.
constexpr int kPageSize = 1024;
// Folding the log back every 128 pages keeps it short enough to be rewritten
// in place, which the disk syncs about twice as fast as a log that grows.
constexpr int kCheckpointPages = 128;

// The files SQLite may keep beside the database; they move with it.
constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

enum class Verdict {
  Ours,       // a store of ours; its values are loaded
  Fresh,      // an empty database: the table is still to be made
  NotAStore,  // the bytes are not a store of ours: move the file aside
  Newer,      // a store written by a later version: leave it alone
  Unusable,   // could not be read for another reason (locked, no permission...)
};

struct Inspection {
  Verdict verdict = Verdict::Unusable;
  std::string reason;
  PreferenceMap values;
};

// Codes that say the file's bytes are damaged or are not a database at all.
bool isDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

// Runs `sql`, calling `row` for each result row. Returns the SQLite result code
// (SQLITE_OK when every row was read) and leaves the error text in `error`.
template <class Row>
int forEachRow(sqlite3* db, const char* sql, std::string& error, Row&& row) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code == SQLITE_OK) {
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    if (code == SQLITE_DONE) code = SQLITE_OK;
  }
  if (code != SQLITE_OK) error = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return code;
}

int execute(sqlite3* db, const char* sql, std::string& error) {
  return forEachRow(db, sql, error, [](sqlite3_stmt*) {});
}

int pragmaInt(sqlite3* db, const char* sql, int& value, std::string& error) {
  return forEachRow(db, sql, error, [&](sqlite3_stmt* s) { value = sqlite3_column_int(s, 0); });
}

Inspection failure(int code, std::string reason) {
  return {isDamage(code) ? Verdict::NotAStore : Verdict::Unusable, std::move(reason), {}};
}

// Reads the database without changing it and says whether it is one of our stores.
Inspection inspect(sqlite3* db) {
  std::string error;
  std::string check;
  int code =
      forEachRow(db, "PRAGMA quick_check(1)", error, [&](sqlite3_stmt* s) { check = columnText(s, 0); });
  if (code != SQLITE_OK) return failure(code, error);
  if (check != "ok") return {Verdict::NotAStore, "it is damaged: " + check, {}};

  int applicationId = 0;
  int version = 0;
  if ((code = pragmaInt(db, "PRAGMA application_id", applicationId, error)) != SQLITE_OK ||
      (code = pragmaInt(db, "PRAGMA user_version", version, error)) != SQLITE_OK) {
    return failure(code, error);
  }
  if (applicationId != 0 && applicationId != kApplicationId) {
    return {Verdict::NotAStore, "it is another program's database", {}};
  }
  if (applicationId == kApplicationId && version > SqlitePreferenceStore::kSchemaVersion) {
    return {Verdict::Newer, "store version " + std::to_string(version), {}};
  }

  bool hasTable = false;
  std::vector<std::string> strangers;
  code = forEachRow(db, "SELECT type, name FROM sqlite_schema", error, [&](sqlite3_stmt* s) {
    const std::string type = columnText(s, 0);
    const std::string name = columnText(s, 1);
    if (type == "table" && name == "prefs") {
      hasTable = true;
    } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
      strangers.push_back(type + " '" + name + "'");
    }
  });
  if (code != SQLITE_OK) return failure(code, error);
  if (!hasTable && strangers.empty()) return {Verdict::Fresh, {}, {}};
  if (!strangers.empty()) {
    std::string list;
    for (const auto& stranger : strangers) list += (list.empty() ? "" : ", ") + stranger;
    return {Verdict::NotAStore, "it holds " + list + ", which a preference store never has", {}};
  }

  std::string columns;
  code =
      forEachRow(db, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid",
                 error, [&](sqlite3_stmt* s) {
                   columns += (columns.empty() ? "" : ", ") + columnText(s, 0) + " " + columnText(s, 1) +
                              (sqlite3_column_int(s, 2) ? " NOT NULL" : "") +
                              (sqlite3_column_int(s, 3) ? " PRIMARY KEY" : "");
                 });
  if (code != SQLITE_OK) return failure(code, error);
  // The primary key column may or may not carry an explicit NOT NULL.
  if (columns != "key TEXT PRIMARY KEY, value INTEGER NOT NULL" &&
      columns != "key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL") {
    return {Verdict::NotAStore, "its table prefs has the columns (" + columns + ")", {}};
  }

  Inspection result{Verdict::Ours, {}, {}};
  std::string badRow;
  code = forEachRow(db, "SELECT key, value FROM prefs", error, [&](sqlite3_stmt* s) {
    if (!badRow.empty()) return;
    const std::string key = columnText(s, 0);
    const sqlite3_int64 value = sqlite3_column_int64(s, 1);
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
      badRow = "a key that is not text";
    } else if (sqlite3_column_type(s, 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
      badRow = "the key '" + key + "' holds a value that is not a 32-bit whole number";
    } else {
      result.values.emplace(key, static_cast<int>(value));
    }
  });
  if (code != SQLITE_OK) return failure(code, error);
  if (!badRow.empty()) return {Verdict::NotAStore, "it holds " + badRow, {}};
  return result;
}

// Turns on the durable settings and, for a fresh file, makes the table.
int prepareForWriting(sqlite3* db, bool fresh, std::string& error) {
  int code =
      fresh ? execute(db, ("PRAGMA page_size = " + std::to_string(kPageSize)).c_str(), error) : SQLITE_OK;
  if (code == SQLITE_OK) code = execute(db, "PRAGMA journal_mode = WAL", error);
  if (code == SQLITE_OK) code = execute(db, "PRAGMA synchronous = FULL", error);
  if (code == SQLITE_OK) code = sqlite3_wal_autocheckpoint(db, kCheckpointPages);
  if (code != SQLITE_OK || !fresh) return code;
  const std::string create =
      std::string("BEGIN IMMEDIATE; ") + kCreateTable +
      "; PRAGMA application_id = " + std::to_string(kApplicationId) +
      "; PRAGMA user_version = " + std::to_string(SqlitePreferenceStore::kSchemaVersion) + "; COMMIT";
  char* message = nullptr;
  code = sqlite3_exec(db, create.c_str(), nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    error = message ? message : sqlite3_errstr(code);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_free(message);
  return code;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  return fs::path(path.native() + std::string(suffix));
}

bool taken(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Renames `file` and its companions to "<file>.bad-YYYYMMDD-HHMMSS" (with a
// counter when that name is taken). Returns the new name, or nothing with the
// reason in `error`.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  const std::string base = file.native() + ".bad-" + timestamp();
  fs::path target;
  for (int n = 1;; ++n) {
    target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    bool free = !taken(target);
    for (const auto suffix : kCompanionSuffixes) free = free && !taken(withSuffix(target, suffix));
    if (free) break;
  }
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  for (const auto suffix : kCompanionSuffixes) {
    const fs::path companion = withSuffix(file, suffix);
    if (!taken(companion)) continue;
    fs::rename(companion, withSuffix(target, suffix), ec);
    if (ec) {
      error = "its file " + companion.string() + " stayed behind: " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

// Which of the companion files exist now, one flag per suffix.
std::array<bool, kCompanionSuffixes.size()> existingCompanions(const fs::path& file) {
  std::array<bool, kCompanionSuffixes.size()> exist{};
  for (std::size_t i = 0; i < kCompanionSuffixes.size(); ++i)
    exist[i] = taken(withSuffix(file, kCompanionSuffixes[i]));
  return exist;
}

// Removes the (empty) log and index that merely looking at `file` created.
void removeCompanionsMadeSince(const fs::path& file,
                               const std::array<bool, kCompanionSuffixes.size()>& before) {
  for (std::size_t i = 0; i < kCompanionSuffixes.size(); ++i) {
    std::error_code ec;
    if (!before[i]) fs::remove(withSuffix(file, kCompanionSuffixes[i]), ec);
  }
}

std::string inMemoryOnly() { return "progress is kept in memory only and is lost when the game ends"; }

}  // namespace

void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& file, Reporter report) {
  const auto say = [&](const std::string& line) {
    if (report) report(line);
  };
  const std::string name = file.string();
  // A second pass follows moving a bad file aside.
  for (int pass = 0; pass < 2; ++pass) {
    Inspection inspection;
    Database db;
    const auto companionsBefore = existingCompanions(file);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      inspection = {
          Verdict::NotAStore, fs::is_directory(status) ? "it is a folder" : "it is not a regular file", {}};
    } else {
      sqlite3* raw = nullptr;
      const int code =
          sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
      inspection = inspect(raw);
    }

    switch (inspection.verdict) {
      case Verdict::NotAStore: {
        db.reset();
        removeCompanionsMadeSince(file, companionsBefore);
        std::string error;
        const auto aside = pass == 0 ? moveAside(file, error) : std::nullopt;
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
        say("The saved progress file " + name + " was written by a newer version of the game (" +
            inspection.reason + "); it is left untouched and " + inMemoryOnly());
        return nullptr;
      case Verdict::Unusable:
        say("Cannot read the saved progress file " + name + " (" + inspection.reason + "); " +
            inMemoryOnly());
        return nullptr;
      case Verdict::Ours:
      case Verdict::Fresh:
        break;
    }

    std::string error;
    int code = prepareForWriting(db.get(), inspection.verdict == Verdict::Fresh, error);
    // Another process may have made the table in the meantime: read what is there now.
    if (code == SQLITE_OK && inspection.verdict == Verdict::Fresh) {
      inspection = inspect(db.get());
      if (inspection.verdict != Verdict::Ours) {
        code = SQLITE_ERROR;
        error = inspection.reason;
      }
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    if (code == SQLITE_OK)
      code = sqlite3_prepare_v3(db.get(), kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (code == SQLITE_OK)
      code = sqlite3_prepare_v3(db.get(), kErase, -1, SQLITE_PREPARE_PERSISTENT, &erase, nullptr);
    Statement upsertStatement(upsert);
    Statement eraseStatement(erase);
    if (code != SQLITE_OK) {
      if (error.empty()) error = sqlite3_errmsg(db.get());
      say("Cannot write the saved progress file " + name + " (" + error + "); " + inMemoryOnly());
      return nullptr;
    }
    // From here on a clean close checkpoints and removes the write-ahead log.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::unique_ptr<SqlitePreferenceStore>(
        new SqlitePreferenceStore(file, std::move(db), std::move(upsertStatement), std::move(eraseStatement),
                                  std::move(inspection.values), std::move(report)));
  }
  return nullptr;
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, Database db, Statement upsert, Statement erase,
                                             PreferenceMap values, Reporter report)
    : file_(std::move(file)),
      db_(std::move(db)),
      upsert_(std::move(upsert)),
      erase_(std::move(erase)),
      values_(std::move(values)),
      report_(std::move(report)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  if (!writePending()) {
    report(std::to_string(pending_.size()) + " change(s) to the saved progress could not be written to " +
           file_.string() + " and are lost");
  }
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
  change(key, value);
}

void SqlitePreferenceStore::deleteKey(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  change(key, std::nullopt);
}

void SqlitePreferenceStore::save() {
  writePending();
  // Folds the log into the main file; a failure here loses nothing, as the log stays valid.
  sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void SqlitePreferenceStore::change(std::string_view key, std::optional<int> value) {
  if (const auto it = pending_.find(key); it != pending_.end()) {
    it->second = value;
  } else {
    pending_.emplace(key, value);
  }
  writePending();
}

int SqlitePreferenceStore::writeOne(std::string_view key, std::optional<int> value) {
  sqlite3_stmt* statement = value ? upsert_.get() : erase_.get();
  // A null pointer would bind SQL NULL, even for an empty key.
  sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value) sqlite3_bind_int(statement, 2, *value);
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

bool SqlitePreferenceStore::writePending() {
  if (pending_.empty()) return true;
  sqlite3* db = db_.get();
  int code = SQLITE_OK;
  std::string error;
  if (pending_.size() == 1) {
    code = writeOne(pending_.begin()->first, pending_.begin()->second);
    if (code != SQLITE_OK) error = sqlite3_errmsg(db);
  } else {
    code = execute(db, "BEGIN IMMEDIATE", error);
    for (auto it = pending_.begin(); code == SQLITE_OK && it != pending_.end(); ++it) {
      code = writeOne(it->first, it->second);
      if (code != SQLITE_OK) error = sqlite3_errmsg(db);
    }
    if (code == SQLITE_OK) code = execute(db, "COMMIT", error);
    if (code != SQLITE_OK && !sqlite3_get_autocommit(db))
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  if (code != SQLITE_OK) {
    if (!holding_) {
      const bool busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
      report("Cannot write the saved progress to " + file_.string() + " (" +
             (busy ? "the file is in use by another process, perhaps a second copy of the game" : error) +
             "); the change is kept in memory and written at the next chance");
      holding_ = true;
    }
    return false;
  }
  const std::size_t written = pending_.size();
  pending_.clear();
  if (holding_) {
    report("The saved progress is written to " + file_.string() + " again (" + std::to_string(written) +
           " held-back change(s))");
    holding_ = false;
  }
  return true;
}

void SqlitePreferenceStore::report(const std::string& line) const {
  if (report_) report_(line);
}

}  // namespace fw
