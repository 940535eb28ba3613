#pragma once

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/preference_map.hpp"

// What the SQLite store does to its file apart from reading and writing
// values: telling whether a file is a store of ours, preparing it for
// writing, and moving or copying it aside.
namespace fw::store_file {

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
  // Rows of a store of ours that hold no value the game can read: the key as
  // text, and what the row holds instead.
  std::vector<std::pair<std::string, std::string>> badRows;
  // The SQLite result code of a failed look.
  int code = SQLITE_OK;
};

// Reads the database without changing it and says whether it is one of our stores.
Inspection inspect(sqlite3* db, int schemaVersion);

// Reads a file that cannot be written now (read-only folder, full disk) without
// making anything beside it: first as a read-only database, then as one that
// nothing changes while it is read.
Inspection inspectWithoutWriting(const std::filesystem::path& file, int schemaVersion);

// Turns on the durable settings and, for a fresh file, makes the table.
int prepareForWriting(sqlite3* db, bool fresh, int schemaVersion, std::string& error);

// Runs one statement; returns the SQLite result code, the error text in `error`.
int execute(sqlite3* db, const char* sql, std::string& error);

// Codes that say the file's bytes are damaged or are not a database at all.
bool isDamage(int code);

// The files SQLite may keep beside the database; they move with it.
inline constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};
using Companions = std::array<bool, kCompanionSuffixes.size()>;

// Which of the companion files exist now, one flag per suffix.
Companions existingCompanions(const std::filesystem::path& file);
// Removes the (empty) log and index that merely looking at `file` created.
void removeCompanionsMadeSince(const std::filesystem::path& file, const Companions& before);

// Renames `file` and its companions to "<file>.bad-YYYYMMDD-HHMMSS" (with a
// counter when that name is taken). Returns the new name, or nothing with the
// reason in `error`.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error);
// Writes a consistent copy of the open database to a free "<file>.bad-..." name.
std::optional<std::filesystem::path> copyAside(sqlite3* db, const std::filesystem::path& file,
                                               std::string& error);

}  // namespace fw::store_file
