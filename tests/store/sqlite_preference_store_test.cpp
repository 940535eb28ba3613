/*
 * Runs SqlitePreferenceStore against real files to pin down what it does with a bad file, an
 * existing store, a lock held elsewhere and a store of a newer version. The tests open the store
 * in a temporary folder, act on it and then look from outside: through a second SQLite connection,
 * through the raw bytes on disk, or by closing the store and opening it again. Report lines are
 * counted as well as matched, because held-back writes must be told of once, not per write.
 */
#include "engine/store/sqlite_preference_store.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "store_fixture.hpp"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::SizeIs;

constexpr const char* kFile = "prefs.sqlite3";

// The fixed seed makes the bytes the same on each run, so a failing case can be repeated. Each
// byte is the low eight bits of one draw.
std::string randomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (auto& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// The path a bad file was moved to, as named by the report line.
fs::path movedTo(const std::string& line) {
  // Leans on the wording of the report: the path starts right after this phrase and ends at the
  // next space, so the folder's path must hold no space itself. When no space follows, the rest of
  // the line is taken; without the phrase the path is empty.
  const std::string before = "moved to ";
  const auto from = line.find(before);
  if (from == std::string::npos) return {};
  const auto start = from + before.size();
  return fs::path(line.substr(start, line.find(' ', start) - start));
}

void makeRawDatabase(const fs::path& file, const std::string& sql) {
  // The connection closes when this returns, so callers can read the file's bytes straight after.
  RawDatabase db(file);
  db.exec(sql);
}

// A store of ours with enough rows to span several pages, closed cleanly.
std::string storeBytes(const fs::path& file) {
  {
    auto store = SqlitePreferenceStore::open(file, nullptr);
    // Each key starts with 32 fixed characters, so 400 of them come to more than 12,800 bytes of
    // text before any value is counted.
    for (int i = 0; i < 400; ++i) store->setInt("a-key-long-enough-to-fill-pages-" + std::to_string(i), i);
  }
  return readBytes(file);
}

// One kind of bad file: `make` lays it at the store's path and returns what
// must be kept byte for byte, keyed by what follows the moved-aside name
// ("" for the file itself, "-wal" for its log, "/x" for a file inside a folder).
struct BadFileCase {
  // Also serves as the test's name suffix, so it must hold only letters, digits or underscores and
  // be unique among the cases.
  std::string name;
  std::function<std::map<std::string, std::string>(const fs::path& file)> make;
  // Companion files that must have moved along (their bytes are SQLite's to change).
  std::vector<std::string> alsoMoved;
  // Part of the reason that the report gives.
  std::string reason;
};

std::vector<BadFileCase> badFileCases() {
  return {
      {"RandomBytes",
       [](const fs::path& file) {
         writeBytes(file, randomBytes(8192, 7));
         return std::map<std::string, std::string>{{"", readBytes(file)}};
       },
       {},
       "not a database"},
      {"PlainText",
       [](const fs::path& file) {
         writeBytes(file, "coins=1500\nlevels=3\n");
         return std::map<std::string, std::string>{{"", readBytes(file)}};
       },
       {},
       "not a database"},
      {"TruncatedStore",
       [](const fs::path& file) {
         const std::string whole = storeBytes(file);
         // The start of the file stays intact, header included, so only the missing pages give the
         // damage away.
         writeBytes(file, whole.substr(0, whole.size() / 2));
         return std::map<std::string, std::string>{{"", readBytes(file)}};
       },
       {},
       ""},
      {"HeaderOnly",
       [](const fs::path& file) {
         // An SQLite header is 100 bytes long, so this leaves a header with no page content behind
         // it.
         writeBytes(file, storeBytes(file).substr(0, 100));
         return std::map<std::string, std::string>{{"", readBytes(file)}};
       },
       {},
       ""},
      {"OtherProgramsTables",
       [](const fs::path& file) {
         makeRawDatabase(
             file, "CREATE TABLE scores (name TEXT, points REAL); INSERT INTO scores VALUES ('ann', 2.5)");
         return std::map<std::string, std::string>{{"", readBytes(file)}};
       },
       {},
       "table 'scores'"},
      {"OurTableWithTextValues",
       [](const fs::path& file) {
         makeRawDatabase(file,
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES "
                         "('coins', 'many')");
         return std::map<std::string, std::string>{{"", readBytes(file)}};
       },
       {},
       "columns"},
      {"OurTableWithExtraTable",
       [](const fs::path& file) {
         makeRawDatabase(file,
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                         "CREATE TABLE floats (key TEXT, value REAL)");
         return std::map<std::string, std::string>{{"", readBytes(file)}};
       },
       {},
       "table 'floats'"},
      {"AnotherProgramsId",
       [](const fs::path& file) {
         // The table alone cannot tell this file from one of ours; the id in the database header
         // does.
         makeRawDatabase(file,
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                         "PRAGMA application_id = 42");
         return std::map<std::string, std::string>{{"", readBytes(file)}};
       },
       {},
       "another program"},
      {"FolderInItsPlace",
       [](const fs::path& file) {
         fs::create_directory(file);
         writeBytes(file / "note.txt", "keep me");
         return std::map<std::string, std::string>{{"/note.txt", "keep me"}};
       },
       {},
       "folder"},
      {"ForeignDatabaseWithLog",
       [](const fs::path& file) {
         {
           RawDatabase db(file);
           db.exec(
               "PRAGMA journal_mode = WAL; CREATE TABLE scores (name TEXT); INSERT INTO scores VALUES "
               "('bo')");
           // Leave the log beside the file, as a program killed mid-run would.
           sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
         }
         const fs::path log = file.string() + "-wal";
         EXPECT_GT(fs::file_size(log), 0u);
         // Both files are compared, because rows committed in WAL mode can sit in the log alone
         // and would be lost if only the main file were moved.
         return std::map<std::string, std::string>{{"", readBytes(file)}, {"-wal", readBytes(log)}};
       },
       {"-shm"},
       "table 'scores'"},
      {"RandomBytesWithStaleCompanions",
       [](const fs::path& file) {
         // Three different seeds give three different contents, so a log moved under the wrong
         // name would show up in the comparison.
         writeBytes(file, randomBytes(4096, 11));
         writeBytes(fs::path(file.string() + "-wal"), randomBytes(5000, 12));
         writeBytes(fs::path(file.string() + "-shm"), randomBytes(32768, 13));
         return std::map<std::string, std::string>{{"", readBytes(file)},
                                                   {"-wal", readBytes(fs::path(file.string() + "-wal"))}};
       },
       {"-shm"},
       "not a database"},
  };
}

class BadStoreFileTest : public ::testing::TestWithParam<BadFileCase> {};

// Snapshots the bad file's bytes, opens the store over it, then looks for those bytes under the
// name given in the report. The new store must take the old path, start empty and keep a value
// across a reopening.
TEST_P(BadStoreFileTest, IsMovedAsideUnchangedAndTheStoreStartsEmpty) {
  TempFolder folder;
  const fs::path file = folder / kFile;
  const std::map<std::string, std::string> kept = GetParam().make(file);

  Reports reports;
  {
    auto store = SqlitePreferenceStore::open(file, reports.reporter());
    ASSERT_NE(store, nullptr);
    ASSERT_THAT(reports.lines, SizeIs(1));
    const std::string& line = reports.lines[0];
    EXPECT_THAT(line, HasSubstr(file.string()));
    EXPECT_THAT(line, HasSubstr(GetParam().reason));

    const fs::path moved = movedTo(line);
    ASSERT_FALSE(moved.empty()) << line;
    EXPECT_EQ(moved.parent_path(), folder.path());
    // No counter follows the time here, since nothing else in the fresh folder has taken the name.
    EXPECT_THAT(moved.filename().string(), MatchesRegex("prefs\\.sqlite3\\.bad-[0-9]{8}-[0-9]{6}"));
    // The suffix goes on the end of the moved name, after the time stamp, so SQLite still finds
    // the log beside its database.
    for (const auto& [suffix, bytes] : kept) {
      EXPECT_EQ(readBytes(moved.string() + suffix), bytes) << "moved file " << moved.string() + suffix;
    }
    for (const auto& suffix : GetParam().alsoMoved)
      EXPECT_TRUE(fs::exists(moved.string() + suffix)) << suffix;

    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_FALSE(store->hasKey("levels"));
    store->setInt("coins", 1500);
  }
  auto reopened = SqlitePreferenceStore::open(file, reports.reporter());
  ASSERT_NE(reopened, nullptr);
  EXPECT_THAT(reports.lines, SizeIs(1)) << "the new store must open without complaint";
  EXPECT_EQ(reopened->getInt("coins"), 1500);
  // Nothing else may be left under the moved name: the foreign database with its log gives 1 + 1 +
  // 1 = 3 entries, the plain text file 1 + 0 + 0 = 1. A second moving aside on reopening would
  // raise the count.
  EXPECT_THAT(filesStartingWith(folder.path(), "prefs.sqlite3.bad-"),
              SizeIs(1 + GetParam().alsoMoved.size() + (kept.count("-wal") ? 1 : 0)));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadStoreFileTest, ::testing::ValuesIn(badFileCases()),
                         [](const auto& info) { return info.param.name; });

// Formats a time as eight digits, a dash and six digits in local time, the form that the moved
// names carry.
std::string stampAt(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

TEST(SqlitePreferenceStoreTest, MovingAsideNeverOverwritesAnEarlierBadFile) {
  TempFolder folder;
  const fs::path file = folder / kFile;
  // Earlier bad files under every name this move could pick in the next seconds.
  std::vector<fs::path> earlier;
  const std::time_t now = std::time(nullptr);
  // Seven names, from one second ago to five ahead, so that one of them matches even if the clock
  // ticks before the store picks its name.
  for (int second = -1; second <= 5; ++second) {
    earlier.push_back(file.string() + ".bad-" + stampAt(now + second));
    writeBytes(earlier.back(), "earlier " + std::to_string(second));
  }
  writeBytes(file, "not a store");

  Reports reports;
  auto store = SqlitePreferenceStore::open(file, reports.reporter());
  ASSERT_NE(store, nullptr);
  ASSERT_THAT(reports.lines, SizeIs(1));
  const fs::path moved = movedTo(reports.lines[0]);
  // The further number at the end shows that the plain time-stamped name was found taken.
  EXPECT_THAT(moved.filename().string(), MatchesRegex("prefs\\.sqlite3\\.bad-[0-9]{8}-[0-9]{6}-[0-9]+"));
  EXPECT_EQ(readBytes(moved), "not a store");
  for (int i = 0; i < static_cast<int>(earlier.size()); ++i) {
    EXPECT_EQ(readBytes(earlier[i]), "earlier " + std::to_string(i - 1));
  }
}

TEST(SqlitePreferenceStoreTest, ValuesSurviveReopening) {
  TempFolder folder;
  const fs::path file = folder / kFile;
  const std::vector<std::pair<std::string, int>> values = {
      {"coins", 1500},
      {"levels1", 0},
      {"negative", -40},
      {"largest", INT_MAX},
      {"smallest", INT_MIN},
      {"", 5},
      {"'); DROP TABLE prefs; --", 9},
      {"Zürich Hbf", 3},
      {"tab\tand \"quotes\"", 4},
  };
  Reports reports;
  {
    auto store = SqlitePreferenceStore::open(file, reports.reporter());
    ASSERT_NE(store, nullptr);
    // Writes a wrong value first so that the second pass has to replace a row. The complement
    // always differs from the value, 1500 becoming -1501, and unlike a minus sign it cannot
    // overflow on INT_MIN.
    for (const auto& [key, value] : values) store->setInt(key, ~value);
    for (const auto& [key, value] : values) store->setInt(key, value);
    store->setInt("Truck2", 1);
    store->deleteKey("Truck2");
    store->deleteKey("never written");
  }
  auto store = SqlitePreferenceStore::open(file, reports.reporter());
  ASSERT_NE(store, nullptr);
  EXPECT_THAT(reports.lines, SizeIs(0));
  for (const auto& [key, value] : values) {
    EXPECT_TRUE(store->hasKey(key)) << key;
    // The default 77 is not among the values, so a failed read cannot pass for a stored one.
    EXPECT_EQ(store->getInt(key, 77), value) << key;
  }
  EXPECT_FALSE(store->hasKey("Truck2"));
  EXPECT_EQ(store->getInt("Truck2"), 0);
  EXPECT_EQ(store->getInt("Truck2", -1), -1);
  EXPECT_EQ(store->getInt("never written", 77), 77) << "a missing key reads as the default asked for";
  EXPECT_FALSE(store->hasKey("never written"));
  EXPECT_FALSE(store->hasKey("coin")) << "keys are compared whole";
  EXPECT_FALSE(store->hasKey("Coins")) << "keys are compared case by case";
}

TEST(SqlitePreferenceStoreTest, EveryWriteIsInTheFileWhenItReturns) {
  TempFolder folder;
  const fs::path file = folder / kFile;
  auto store = SqlitePreferenceStore::open(file, nullptr);
  ASSERT_NE(store, nullptr);
  // A separate connection sees committed data only, so each value read through it proves that the
  // write before it was committed by the time it returned.
  RawDatabase other(file);

  store->setInt("coins", 1500);
  EXPECT_EQ(other.value("coins"), 1500);
  store->setInt("coins", 3000);
  EXPECT_EQ(other.value("coins"), 3000);
  store->deleteKey("coins");
  EXPECT_EQ(other.value("coins"), -1);
  EXPECT_EQ(store->pendingCount(), 0u);
}

TEST(SqlitePreferenceStoreTest, SaveFoldsTheLogIntoTheFile) {
  TempFolder folder;
  const fs::path file = folder / kFile;
  auto store = SqlitePreferenceStore::open(file, nullptr);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 50; ++i) store->setInt("key" + std::to_string(i), i);
  const fs::path log = file.string() + "-wal";
  ASSERT_GT(fs::file_size(log), 0u);
  store->save();
  // A checkpoint that only copied the pages would leave the log at its old length; zero means that
  // it was truncated too.
  EXPECT_EQ(fs::file_size(log), 0u);
}

TEST(SqlitePreferenceStoreTest, StoreOfANewerVersionIsLeftUntouched) {
  TempFolder folder;
  const fs::path file = folder / kFile;
  {
    auto store = SqlitePreferenceStore::open(file, nullptr);
    store->setInt("coins", 1500);
  }
  makeRawDatabase(file, "PRAGMA user_version = " + std::to_string(SqlitePreferenceStore::kSchemaVersion + 1));
  const std::string before = readBytes(file);

  Reports reports;
  // Null, not an empty store: the file holds good progress and must not be moved aside like a bad
  // one.
  EXPECT_EQ(SqlitePreferenceStore::open(file, reports.reporter()), nullptr);
  ASSERT_THAT(reports.lines, SizeIs(1));
  EXPECT_THAT(reports.lines[0], HasSubstr("newer version"));
  EXPECT_THAT(reports.lines[0], HasSubstr(file.string()));
  EXPECT_EQ(readBytes(file), before);
  EXPECT_THAT(filesStartingWith(folder.path(), "prefs.sqlite3.bad-"), SizeIs(0));
}

// How held-back writes get their next chance.
enum class NextChance { NextWrite, Save };

class BusyStoreTest : public ::testing::TestWithParam<NextChance> {};

TEST_P(BusyStoreTest, WritesAreHeldBackReportedOnceAndWrittenLater) {
  TempFolder folder;
  const fs::path file = folder / kFile;
  Reports reports;
  auto store = SqlitePreferenceStore::open(file, reports.reporter());
  ASSERT_NE(store, nullptr);
  store->setInt("coins", 100);
  store->setInt("Truck1", 1);
  {
    RawDatabase other(file);
    other.exec("BEGIN EXCLUSIVE");
    store->setInt("coins", 200);
    store->setInt("levels", 3);
    store->deleteKey("Truck1");
    ASSERT_THAT(reports.lines, SizeIs(1));
    EXPECT_THAT(reports.lines[0], HasSubstr(file.string()));
    EXPECT_THAT(reports.lines[0], HasSubstr("another process"));
    // A held-back deletion counts like a write: coins, levels and Truck1 make three.
    EXPECT_EQ(store->pendingCount(), 3u);
    EXPECT_EQ(store->getInt("coins"), 200) << "reads see the held-back value";
    EXPECT_FALSE(store->hasKey("Truck1"));
    EXPECT_EQ(other.value("coins"), 100) << "nothing got past the lock";
    other.exec("ROLLBACK");
  }

  if (GetParam() == NextChance::NextWrite) {
    // This write reaches the file itself and takes the three waiting changes along.
    store->setInt("endlessCoin", 50);
  } else {
    store->save();
  }
  EXPECT_EQ(store->pendingCount(), 0u);
  ASSERT_THAT(reports.lines, SizeIs(2));
  EXPECT_THAT(reports.lines[1], HasSubstr("again"));
  store.reset();

  auto reopened = SqlitePreferenceStore::open(file, nullptr);
  EXPECT_EQ(reopened->getInt("coins"), 200);
  EXPECT_EQ(reopened->getInt("levels"), 3);
  EXPECT_FALSE(reopened->hasKey("Truck1"));
  // After a save alone endlessCoin was never set, so it reads as the default 0.
  EXPECT_EQ(reopened->getInt("endlessCoin"), GetParam() == NextChance::NextWrite ? 50 : 0);
}

INSTANTIATE_TEST_SUITE_P(Chances, BusyStoreTest, ::testing::Values(NextChance::NextWrite, NextChance::Save),
                         [](const auto& info) {
                           return info.param == NextChance::NextWrite ? "NextWrite" : "Save";
                         });

TEST(SqlitePreferenceStoreTest, ClosingWithWritesStillHeldBackSaysTheyAreLost) {
  TempFolder folder;
  const fs::path file = folder / kFile;
  Reports reports;
  auto store = SqlitePreferenceStore::open(file, reports.reporter());
  RawDatabase other(file);
  other.exec("BEGIN EXCLUSIVE");
  store->setInt("coins", 200);
  // The lock is still held here, so the closing store cannot write its change; the second line
  // tells of the loss, the first having told of the lock.
  store.reset();
  ASSERT_THAT(reports.lines, SizeIs(2));
  EXPECT_THAT(reports.lines[1], HasSubstr("1 change(s)"));
  EXPECT_THAT(reports.lines[1], HasSubstr("lost"));
  other.exec("ROLLBACK");
}

}  // namespace
}  // namespace fw::test
