// What the store does when its file cannot be written, is shared with another
// copy of the game, or holds a value it cannot read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "disk_faults.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/store/sqlite_preference_store.hpp"
#include "store_fixture.hpp"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// The file name that PreferenceStore::open uses inside its folder; the raw connections below reach
// the same file through it.
constexpr const char* kStoreFile = "prefs.sqlite3";

// A store of ours holding coins 7000 and levels 4, closed cleanly.
void storeWithProgress(const fs::path& folder) {
  auto store = PreferenceStore::open(folder, nullptr);
  store->setInt("coins", 7000);
  store->setInt("levels", 4);
}

TEST(PreferenceBatchTest, WritesOfABatchReachTheFileTogetherWhenItEnds) {
  TempFolder folder;
  auto store = SqlitePreferenceStore::open(folder / kStoreFile, nullptr);
  store->setInt("coins", 7000);
  // Reads committed data only, so it shows when the batch's writes reach the file, while the store
  // itself already sees them.
  RawDatabase other(folder / kStoreFile);
  {
    PreferenceStore::Batch batch(*store);
    store->setInt("coins", 3000);
    {
      // Batches nest: ending this one leaves its write to Truck2 waiting for the outer one.
      PreferenceStore::Batch inner(*store);
      store->setInt("Truck2", 1);
    }
    EXPECT_EQ(store->getInt("coins"), 3000) << "reads see the write at once";
    EXPECT_EQ(other.value("coins"), 7000) << "the inner batch's end commits nothing";
    EXPECT_EQ(other.value("Truck2"), -1);
  }
  EXPECT_EQ(other.value("coins"), 3000);
  EXPECT_EQ(other.value("Truck2"), 1);
  EXPECT_EQ(store->pendingCount(), 0u);

  PreferenceStore::Batch early(*store);
  store->setInt("levels", 2);
  // The object lives on to the end of the test, so the value read next cannot be the destructor's
  // doing.
  early.commit();
  EXPECT_EQ(other.value("levels"), 2) << "commit ends the batch before the object goes";
}

TEST(PreferenceBatchTest, AMemoryStoreTakesBatchesToo) {
  auto store = PreferenceStore::inMemory();
  PreferenceStore::Batch batch(*store);
  store->setInt("coins", 5);
  EXPECT_EQ(store->getInt("coins"), 5);
}

// One row that the game cannot read: the SQL that makes it.
struct BadRowCase {
  // Names the test and picks out the one case whose row outlives the write, so renaming
  // KeyThatIsNotText means changing the test body too.
  std::string name;
  std::string insert;
  // The key as text, used both to look for in the report and to read and write through the store.
  std::string key;
  std::string described;
};

class BadRowTest : public ::testing::TestWithParam<BadRowCase> {};

// Plants one unreadable row beside two good ones, then checks three stages: opening reports it and
// hides the key, writing another key makes no copy, and writing that key first sets a copy of the
// database aside.
TEST_P(BadRowTest, CostsThatKeyOnlyAndIsKeptAsideBeforeItIsWritten) {
  TempFolder folder;
  storeWithProgress(folder.path());
  {
    RawDatabase raw(folder / kStoreFile);
    // Goes around setInt, which takes only an int; SQLite itself lets a column hold values of
    // another type.
    raw.exec(GetParam().insert);
  }
  Reports reports;
  {
    auto store = PreferenceStore::open(folder.path(), reports.reporter());
    ASSERT_THAT(reports.lines, SizeIs(1));
    const std::string& line = reports.lines[0];
    EXPECT_THAT(line, HasSubstr("'" + GetParam().key + "'"));
    EXPECT_EQ(line.find(GetParam().key), line.rfind(GetParam().key)) << "the key is named once: " << line;
    EXPECT_THAT(line, HasSubstr(GetParam().described));
    EXPECT_EQ(store->getInt("coins"), 7000) << "the other keys are kept";
    EXPECT_EQ(store->getInt("levels"), 4);
    EXPECT_FALSE(store->hasKey(GetParam().key));
    EXPECT_EQ(store->getInt(GetParam().key, 12), 12) << "it reads as its default";
    EXPECT_TRUE(filesStartingWith(folder.path(), "prefs.sqlite3.bad-").empty()) << "nothing is moved yet";

    store->setInt("levels", 5);
    EXPECT_TRUE(filesStartingWith(folder.path(), "prefs.sqlite3.bad-").empty()) << "other keys need no copy";
    store->setInt(GetParam().key, 1);
    const auto copies = filesStartingWith(folder.path(), "prefs.sqlite3.bad-");
    ASSERT_THAT(copies, SizeIs(1));
    RawDatabase copy(copies[0]);
    // Holding the 5 and not the 4 shows that the copy was taken just before the overwrite, not on
    // opening.
    EXPECT_EQ(copy.value("levels"), 5);
    sqlite3_stmt* statement = nullptr;
    // Counts the rows that the store cannot read, by any of three signs. 1099511627776 is an
    // integer and fails only on the range, while the blob key has a good value and fails only on
    // its type.
    sqlite3_prepare_v2(copy.get(),
                       "SELECT count(*) FROM prefs WHERE typeof(value) != 'integer' OR "
                       "typeof(key) != 'text' OR value NOT BETWEEN -2147483648 AND 2147483647",
                       -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 1) << "the copy holds the value that was written over";
    sqlite3_finalize(statement);
    EXPECT_THAT(reports.lines, SizeIs(2));
  }
  reports.lines.clear();
  auto reopened = PreferenceStore::open(folder.path(), reports.reporter());
  EXPECT_EQ(reopened->getInt("levels"), 5);
  EXPECT_EQ(reopened->getInt("coins"), 7000);
  // SQLite treats a blob and a text of the same bytes as different keys, so writing 'bus' adds a
  // row and leaves the blob row in place; that case is left out because opening may report it
  // again.
  if (GetParam().name != "KeyThatIsNotText") {
    EXPECT_EQ(reopened->getInt(GetParam().key), 1);
    EXPECT_THAT(reports.lines, SizeIs(0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BadRowTest,
    ::testing::Values(
        BadRowCase{"Text", "INSERT INTO prefs VALUES ('endlessCoin', 'lots')", "endlessCoin", "text 'lots'"},
        BadRowCase{"Real", "INSERT INTO prefs VALUES ('endlessCoin', 2.5)", "endlessCoin", "2.5"},
        BadRowCase{"Blob", "INSERT INTO prefs VALUES ('endlessCoin', x'00ff')", "endlessCoin", "blob"},
        BadRowCase{"Beyond32Bits", "INSERT INTO prefs VALUES ('endlessCoin', 1099511627776)", "endlessCoin",
                   "1099511627776"},
        BadRowCase{"BelowThe32BitRange", "INSERT INTO prefs VALUES ('Truck1', -2147483649)", "Truck1",
                   "-2147483649"},
        BadRowCase{"KeyThatIsNotText", "INSERT INTO prefs VALUES (x'627573', 3)", "bus", "not text"}),
    [](const auto& info) { return info.param.name; });

TEST(StoreFaultTest, AStoreOfANewerVersionGetsNothingBesideIt) {
  TempFolder folder;
  storeWithProgress(folder.path());
  {
    RawDatabase raw(folder / kStoreFile);
    raw.exec("PRAGMA user_version = " + std::to_string(SqlitePreferenceStore::kSchemaVersion + 1));
  }
  Reports reports;
  auto store = PreferenceStore::open(folder.path(), reports.reporter());
  ASSERT_THAT(reports.lines, SizeIs(1));
  std::vector<std::string> names;
  // The store is still open while the folder is listed, so a log, lock or other helper file made
  // by it would show up here.
  for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename());
  EXPECT_THAT(names, ::testing::ElementsAre(kStoreFile));
}

TEST(StoreFaultTest, ASecondCopyOnTheSameFolderReadsButNeverWrites) {
  TempFolder folder;
  storeWithProgress(folder.path());
  Reports first;
  Reports second;
  // The order decides the roles: the first to open owns the file, the second finds it taken.
  auto owner = PreferenceStore::open(folder.path(), first.reporter());
  auto other = PreferenceStore::open(folder.path(), second.reporter());
  EXPECT_THAT(first.lines, SizeIs(0));
  ASSERT_THAT(second.lines, SizeIs(1));
  EXPECT_THAT(second.lines[0], HasSubstr("another copy of the game"));
  EXPECT_THAT(second.lines[0], HasSubstr((folder / kStoreFile).string()));
  EXPECT_EQ(other->getInt("coins"), 7000) << "the second copy plays on from the saved progress";

  // Each pays 1500 on top of what it read; the owner's write must stand.
  owner->setInt("coins", owner->getInt("coins") + 1500);
  other->setInt("coins", other->getInt("coins") + 1500);
  other->setInt("Truck3", 1);
  other->save();
  other.reset();
  owner->save();
  EXPECT_THAT(second.lines, SizeIs(1)) << "saying so once is enough";
  RawDatabase raw(folder / kStoreFile);
  EXPECT_EQ(raw.value("coins"), 8500);
  // Only the second copy set Truck3, so its absence shows that neither save nor closing let that
  // copy write.
  EXPECT_EQ(raw.value("Truck3"), -1);
}

TEST(StoreFaultTest, AReadOnlyFolderIsPlayedFromAndWrittenWhenItCanBe) {
  TempFolder folder;
  storeWithProgress(folder.path());
  Reports reports;
  // Made before the store opens, so the store has to start from a folder that it cannot write to.
  ReadOnlyFolder readOnly(folder.path());
  auto store = PreferenceStore::open(folder.path(), reports.reporter());
  ASSERT_THAT(reports.lines, SizeIs(1));
  EXPECT_THAT(reports.lines[0], HasSubstr("cannot be written"));
  EXPECT_EQ(store->getInt("coins"), 7000) << "the progress that can be read is played";
  store->setInt("coins", 8500);
  store->save();
  EXPECT_EQ(store->getInt("coins"), 8500);
  EXPECT_THAT(reports.lines, SizeIs(1)) << "said once";

  readOnly.release();
  // The write that succeeds takes the waiting coins along, which is why 8500 is found after the
  // reopening.
  store->setInt("levels", 5);
  ASSERT_THAT(reports.lines, SizeIs(2));
  EXPECT_THAT(reports.lines[1], HasSubstr("again"));
  store.reset();
  auto reopened = PreferenceStore::open(folder.path(), nullptr);
  EXPECT_EQ(reopened->getInt("coins"), 8500);
  EXPECT_EQ(reopened->getInt("levels"), 5);
}

TEST(StoreFaultTest, AFullDiskIsPlayedFromAndWrittenWhenThereIsRoom) {
  TempFolder folder;
  storeWithProgress(folder.path());
  Reports reports;
  // Declared outside the block, so that the store outlives the full disk and can recover once
  // there is room.
  std::unique_ptr<PreferenceStore> store;
  {
    FullDisk full(512);
    store = PreferenceStore::open(folder.path(), reports.reporter());
    ASSERT_THAT(reports.lines, SizeIs(1));
    EXPECT_EQ(store->getInt("coins"), 7000);
    store->setInt("coins", 8500);
    // Still the line from opening; the failed write adds none.
    EXPECT_THAT(reports.lines, SizeIs(1));
  }
  // Room has returned, and this write carries the held-back 8500 with it.
  store->setInt("levels", 5);
  ASSERT_THAT(reports.lines, SizeIs(2));
  EXPECT_THAT(reports.lines[1], HasSubstr("again"));
  store.reset();
  auto reopened = PreferenceStore::open(folder.path(), nullptr);
  EXPECT_EQ(reopened->getInt("coins"), 8500);
  EXPECT_EQ(reopened->getInt("levels"), 5);
}

}  // namespace
}  // namespace fw::test
