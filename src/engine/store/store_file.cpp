/*
 * Classifies an SQLite file as a usable store, a blank database or one to set aside or leave
 * alone, and does the file work that follows from such an answer. inspect only reads: it checks
 * integrity, header marks, schema and columns before it loads rows, and the first check to fail
 * decides the verdict. Its SQL runs through forEachRow, whose error codes failure turns into
 * verdicts. Nothing is remembered between calls, so the caller carries what links them: the
 * connection, the `fresh` flag for prepareForWriting, and the companion flags taken before a look
 * and handed to removeCompanionsMadeSince after it.
 */
#include "engine/store/store_file.hpp"

#include <climits>
#include <ctime>
#include <string>
#include <system_error>

namespace fw::store_file {

namespace fs = std::filesystem;

namespace {

// Marks our files in the SQLite header ("FRWY").
constexpr int kApplicationId = 0x46525759;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";

// Small pages keep each commit's log frame within about one disk block; the
// whole table of a player's progress still fits in a page or two.
constexpr int kPageSize = 1024;
// Folding the log back every 128 pages keeps it short enough to be rewritten
// in place, which the disk syncs about twice as fast as a log that grows.
constexpr int kCheckpointPages = 128;

// The text is fetched before its byte count because fetching may convert the value, and the count
// must describe the converted form. A null column gives an empty string.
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
  // Only the first statement in `sql` is compiled and the rest is ignored, which is why the script
  // in prepareForWriting goes through sqlite3_exec instead.
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code == SQLITE_OK) {
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    if (code == SQLITE_DONE) code = SQLITE_OK;
  }
  // The message belongs to the connection's latest call, so it is copied before finalizing makes
  // another. After a failed prepare the statement is still null, which sqlite3_finalize accepts.
  if (code != SQLITE_OK) error = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return code;
}

int pragmaInt(sqlite3* db, const char* sql, int& value, std::string& error) {
  return forEachRow(db, sql, error, [&](sqlite3_stmt* s) { value = sqlite3_column_int(s, 0); });
}

// A damage code condemns the file, while a passing trouble such as SQLITE_BUSY gives Unusable, so
// a locked store is not mistaken for a broken one.
Inspection failure(int code, std::string reason) {
  return {isDamage(code) ? Verdict::NotAStore : Verdict::Unusable, std::move(reason), {}, {}, code};
}

// "file:" URI of a path, with the characters a URI gives a meaning escaped.
std::string fileUri(const fs::path& path, const char* query) {
  // Without escaping, a '?' or '#' in a folder name would end the path early. With the query
  // "?mode=ro", "a#1" becomes "file:a%231?mode=ro".
  std::string uri = "file:";
  for (const char c : path.native()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + query;
}

// What a row holds where a 32-bit whole number should be; empty when it holds one.
std::string strangeValue(sqlite3_stmt* s, int column) {
  switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER: {
      // Read as 64 bits first, since sqlite3_column_int would silently keep the low 32 bits:
      // 2147483648 is reported here instead of loading as -2147483648.
      const sqlite3_int64 value = sqlite3_column_int64(s, column);
      if (value >= INT_MIN && value <= INT_MAX) return {};
      return "the number " + std::to_string(value) + ", beyond 32 bits";
    }
    case SQLITE_FLOAT:
      return "the fractional number " + columnText(s, column);
    case SQLITE_TEXT:
      return "the text '" + columnText(s, column).substr(0, 40) + "'";
    case SQLITE_BLOB:
      return "a blob of " + std::to_string(sqlite3_column_bytes(s, column)) + " bytes";
    default:
      return "no value (null)";
  }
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

// Looks at the link itself, so a symlink whose target is gone still counts as taken.
bool taken(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// "<file>.bad-YYYYMMDD-HHMMSS[-N]" that neither it nor a companion of it uses yet.
fs::path freeAsideName(const fs::path& file) {
  // The time is read once, so only the counter changes between tries: the plain name, then "-2",
  // "-3" and so on.
  const std::string base = file.native() + ".bad-" + timestamp();
  for (int n = 1;; ++n) {
    fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    bool free = !taken(target);
    for (const auto suffix : kCompanionSuffixes) free = free && !taken(withSuffix(target, suffix));
    if (free) return target;
  }
}

}  // namespace

// Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

int execute(sqlite3* db, const char* sql, std::string& error) {
  return forEachRow(db, sql, error, [](sqlite3_stmt*) {});
}

Inspection inspect(sqlite3* db, int schemaVersion) {
  std::string error;
  std::string check;
  int code =
      forEachRow(db, "PRAGMA quick_check(1)", error, [&](sqlite3_stmt* s) { check = columnText(s, 0); });
  if (code != SQLITE_OK) return failure(code, error);
  // Damage found by the check arrives as an ordinary result row, not as an error code, so the text
  // has to be compared as well.
  if (check != "ok") return {Verdict::NotAStore, "it is damaged: " + check, {}, {}};

  int applicationId = 0;
  int version = 0;
  if ((code = pragmaInt(db, "PRAGMA application_id", applicationId, error)) != SQLITE_OK ||
      (code = pragmaInt(db, "PRAGMA user_version", version, error)) != SQLITE_OK) {
    return failure(code, error);
  }
  // Zero is what SQLite reports for a file nobody marked, so such a file goes on to be judged by
  // its tables.
  if (applicationId != 0 && applicationId != kApplicationId) {
    return {Verdict::NotAStore, "it is another program's database", {}, {}};
  }
  // The version counts only beside our own id; in an unmarked file the number could mean anything.
  if (applicationId == kApplicationId && version > schemaVersion) {
    return {Verdict::Newer, "store version " + std::to_string(version), {}, {}};
  }

  bool hasTable = false;
  std::vector<std::string> strangers;
  code = forEachRow(db, "SELECT type, name FROM sqlite_schema", error, [&](sqlite3_stmt* s) {
    const std::string type = columnText(s, 0);
    const std::string name = columnText(s, 1);
    // The automatic index is tolerated because SQLite lists one when prefs is an ordinary rowid
    // table; the WITHOUT ROWID form in kCreateTable has none.
    if (type == "table" && name == "prefs") {
      hasTable = true;
    } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
      strangers.push_back(type + " '" + name + "'");
    }
  });
  if (code != SQLITE_OK) return failure(code, error);
  if (!hasTable && strangers.empty()) return {Verdict::Fresh, {}, {}, {}};
  if (!strangers.empty()) {
    std::string list;
    for (const auto& stranger : strangers) list += (list.empty() ? "" : ", ") + stranger;
    return {Verdict::NotAStore, "it holds " + list + ", which a preference store never has", {}, {}};
  }

  // Columns are joined in table order into one line for comparison, so a swapped, extra or missing
  // column fails. Declared types are upper-cased first, so "integer" passes as "INTEGER".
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
    return {Verdict::NotAStore, "its table prefs has the columns (" + columns + ")", {}, {}};
  }

  // One row the game cannot read costs that row only, not the rest of the progress.
  Inspection result{Verdict::Ours, {}, {}, {}};
  // A column's declared type does not bind its rows in SQLite: text such as 'abc' can sit in an
  // INTEGER column, so every row is checked.
  code = forEachRow(db, "SELECT key, value FROM prefs", error, [&](sqlite3_stmt* s) {
    // Reading a column as text converts it: its type is taken first.
    const bool textKey = sqlite3_column_type(s, 0) == SQLITE_TEXT;
    const std::string key = columnText(s, 0);
    if (!textKey) {
      result.badRows.emplace_back(key, "a value whose key is not text");
    } else if (std::string strange = strangeValue(s, 1); !strange.empty()) {
      result.badRows.emplace_back(key, std::move(strange));
    } else {
      // strangeValue has already shown the number fits in 32 bits, so nothing is cut off here.
      result.values.emplace(key, sqlite3_column_int(s, 1));
    }
  });
  if (code != SQLITE_OK) return failure(code, error);
  return result;
}

Inspection inspectWithoutWriting(const fs::path& file, int schemaVersion) {
  Inspection result;
  // A WAL database may refuse a plain read-only open when its -shm file cannot be made. The
  // immutable try skips locking and change detection, so it comes second and only after Unusable;
  // any other verdict ends the loop.
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    const int code =
        sqlite3_open_v2(fileUri(file, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    result = code == SQLITE_OK ? inspect(db, schemaVersion) : failure(code, sqlite3_errstr(code));
    // A failed open can still hand back a connection, so it is closed in both cases.
    sqlite3_close_v2(db);
    if (result.verdict != Verdict::Unusable) break;
  }
  return result;
}

// The page size must be set before WAL mode, which fixes it. The synchronous and checkpoint
// settings belong to the connection, not the file, so an existing store needs this call on each
// new writing connection too.
int prepareForWriting(sqlite3* db, bool fresh, int schemaVersion, std::string& error) {
  int code =
      fresh ? execute(db, ("PRAGMA page_size = " + std::to_string(kPageSize)).c_str(), error) : SQLITE_OK;
  if (code == SQLITE_OK) code = execute(db, "PRAGMA journal_mode = WAL", error);
  if (code == SQLITE_OK) code = execute(db, "PRAGMA synchronous = FULL", error);
  if (code == SQLITE_OK) code = sqlite3_wal_autocheckpoint(db, kCheckpointPages);
  if (code != SQLITE_OK || !fresh) return code;
  // The table and both header marks commit together, so a crash midway cannot leave a table
  // without its id and version. IMMEDIATE takes the write lock at the start.
  const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                             "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(schemaVersion) + "; COMMIT";
  char* message = nullptr;
  code = sqlite3_exec(db, create.c_str(), nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    error = message ? message : sqlite3_errstr(code);
    // A script that stops after BEGIN leaves its transaction open, shown by autocommit being off;
    // if BEGIN itself failed there is nothing to roll back.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_free(message);
  return code;
}

Companions existingCompanions(const fs::path& file) {
  Companions exist{};
  for (std::size_t i = 0; i < kCompanionSuffixes.size(); ++i)
    exist[i] = taken(withSuffix(file, kCompanionSuffixes[i]));
  return exist;
}

void removeCompanionsMadeSince(const fs::path& file, const Companions& before) {
  for (std::size_t i = 0; i < kCompanionSuffixes.size(); ++i) {
    std::error_code ec;
    // A log that was there before may hold committed changes not yet folded into the database, so
    // only newcomers are removed.
    if (!before[i]) fs::remove(withSuffix(file, kCompanionSuffixes[i]), ec);
  }
}

// The main file goes first, so if its rename is refused nothing has moved. When a companion fails
// later, the result is empty although the main file already has its new name.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  const fs::path target = freeAsideName(file);
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  for (const auto suffix : kCompanionSuffixes) {
    const fs::path companion = withSuffix(file, suffix);
    if (!taken(companion)) continue;
    // SQLite finds a log by the database's name, so each companion must take the same new base
    // name to stay usable with it.
    fs::rename(companion, withSuffix(target, suffix), ec);
    if (ec) {
      error = "its file " + companion.string() + " stayed behind: " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

// Copying through the connection includes changes still in the log, which a plain file copy would
// miss. VACUUM cannot run inside a transaction, so none may be open on `db`.
std::optional<fs::path> copyAside(sqlite3* db, const fs::path& file, std::string& error) {
  const fs::path target = freeAsideName(file);
  // %Q adds the quotes and doubles any apostrophe inside, so a folder named "it's" stays within
  // the SQL string.
  char* sql = sqlite3_mprintf("VACUUM INTO %Q", target.c_str());
  const int code = execute(db, sql, error);
  sqlite3_free(sql);
  if (code != SQLITE_OK) return std::nullopt;
  return target;
}

}  // namespace fw::store_file
