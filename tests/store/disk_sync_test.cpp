// Counts the calls that push written bytes to the disk, by standing in for
// fsync and fdatasync in this test program: a write the game is told is
// stored must have reached the disk, not only the kernel's cache.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>

#include "engine/store/sqlite_preference_store.hpp"
#include "store_fixture.hpp"

namespace {

std::atomic<int> syncCalls{0};

using SyncCall = int (*)(int);

SyncCall next(const char* name) { return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name)); }

}  // namespace

extern "C" int fsync(int fd) {
  static const SyncCall real = next("fsync");
  ++syncCalls;
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  static const SyncCall real = next("fdatasync");
  ++syncCalls;
  return real(fd);
}

namespace fw::test {
namespace {

TEST(DiskSyncTest, EveryReturnedWriteWasSyncedToTheDisk) {
  TempFolder folder;
  auto store = SqlitePreferenceStore::open(folder / "prefs.sqlite3", nullptr);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 5; ++i) {
    const int before = syncCalls;
    store->setInt("coins", 1500 * i);
    EXPECT_GE(syncCalls - before, 1) << "write " << i << " returned before it reached the disk";
  }
  const int before = syncCalls;
  {
    PreferenceStore::Batch batch(*store);
    store->setInt("coins", 0);
    store->setInt("Truck1", 1);
    EXPECT_EQ(syncCalls, before) << "a batch waits for its end";
  }
  EXPECT_GE(syncCalls - before, 1) << "the batch returned before it reached the disk";
}

}  // namespace
}  // namespace fw::test
