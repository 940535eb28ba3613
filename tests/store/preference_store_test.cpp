/*
 * Checks which kind of store PreferenceStore::open hands out and what callers then see. A folder
 * that can be made yields a SQLite store whose values outlive it; one that cannot be made, or is a
 * plain file, yields a store that still works and one report line. Counting the lines in Reports
 * shows whether the fallback spoke up once or stayed quiet. The in-memory store is also run
 * directly, with no folder.
 */
#include "engine/store/preference_store.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/store/sqlite_preference_store.hpp"
#include "store_fixture.hpp"

namespace fw::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::SizeIs;

TEST(PreferenceStoreTest, OpenMakesTheDataFolderAndKeepsValues) {
  TempFolder root;
  const fs::path folder = root / "share/fareway";
  Reports reports;
  {
    auto store = PreferenceStore::open(folder, reports.reporter());
    // The cast gives null for any other kind of store, so a fallback to memory stops the test
    // here.
    ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
    store->setInt("coins", 4500);
    store->save();
  }
  EXPECT_TRUE(fs::is_regular_file(folder / SqlitePreferenceStore::kFileName));
  // The first store is gone by now, so 4500 can only come from the file.
  auto store = PreferenceStore::open(folder, reports.reporter());
  EXPECT_EQ(store->getInt("coins"), 4500);
  EXPECT_THAT(reports.lines, SizeIs(0));
}

// A folder below a plain file can be made by nobody, root included.
TEST(PreferenceStoreTest, UnwritableDataFolderFallsBackToMemoryWithOneReport) {
  TempFolder root;
  const fs::path blocker = root / "not-a-folder";
  writeBytes(blocker, "a plain file");
  const fs::path folder = blocker / "fareway";

  Reports reports;
  auto store = PreferenceStore::open(folder, reports.reporter());
  ASSERT_NE(store, nullptr);
  ASSERT_THAT(reports.lines, SizeIs(1));
  EXPECT_THAT(reports.lines[0], HasSubstr(folder.string()));
  EXPECT_THAT(reports.lines[0], HasSubstr("Not a directory"));
  EXPECT_THAT(reports.lines[0], HasSubstr("memory only"));
  EXPECT_EQ(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);

  store->setInt("coins", 1500);
  store->save();
  EXPECT_EQ(store->getInt("coins"), 1500);
  EXPECT_THAT(reports.lines, SizeIs(1)) << "the game runs on without further complaint";
  EXPECT_EQ(readBytes(blocker), "a plain file");
}

TEST(PreferenceStoreTest, DataFolderThatIsAFileFallsBackToMemory) {
  TempFolder root;
  // Here the data folder's own path is taken by a file, not its parent's as in the test above.
  const fs::path folder = root / "fareway";
  writeBytes(folder, "a plain file");
  Reports reports;
  auto store = PreferenceStore::open(folder, reports.reporter());
  ASSERT_THAT(reports.lines, SizeIs(1));
  EXPECT_THAT(reports.lines[0], HasSubstr(folder.string()));
  store->setInt("levels", 2);
  EXPECT_EQ(store->getInt("levels"), 2);
  EXPECT_EQ(readBytes(folder), "a plain file");
}

TEST(PreferenceStoreTest, InMemoryStoreReadsWritesAndDeletes) {
  auto store = PreferenceStore::inMemory();
  EXPECT_FALSE(store->hasKey("coins"));
  EXPECT_EQ(store->getInt("coins"), 0);
  EXPECT_EQ(store->getInt("coins", 7), 7);
  store->setInt("coins", 10);
  // Writing a key again replaces its value: 20 is read back, neither 10 nor the default 7.
  store->setInt("coins", 20);
  EXPECT_EQ(store->getInt("coins", 7), 20);
  EXPECT_TRUE(store->hasKey("coins"));
  store->deleteKey("coins");
  EXPECT_FALSE(store->hasKey("coins"));
  EXPECT_EQ(store->getInt("coins", 7), 7);
}

}  // namespace
}  // namespace fw::test
