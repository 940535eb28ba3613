#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/store/preference_store.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one benchmark, under $FAREWAY_BENCH_DIR or the system's
// temporary folder, so that the store and the plain file share one disk.
class BenchFolder : public fw::test::TempFolder {
 public:
  BenchFolder() : TempFolder("fareway-bench", root()) {}

 private:
  static fs::path root() {
    const char* dir = std::getenv("FAREWAY_BENCH_DIR");
    return dir != nullptr ? fs::path(dir) : fs::temp_directory_path();
  }
};

// The keys the game keeps.
constexpr std::array<std::string_view, 10> kKeys = {"coins",         "levels",    "levels1", "endlessCoin",
                                                    "control",       "Truck1",    "Truck2",  "Truck3",
                                                    "SelectedTruck", "AdsRemoved"};

std::unique_ptr<fw::PreferenceStore> filledStore(const BenchFolder& folder) {
  auto store = fw::PreferenceStore::open(folder.path(), nullptr);
  for (std::size_t i = 0; i < kKeys.size(); ++i) store->setInt(kKeys[i], static_cast<int>(i));
  return store;
}

// A read as the game makes it: from the copy in memory that the open loaded.
void BM_StoreReadFromMemory(benchmark::State& state) {
  BenchFolder folder;
  const auto store = filledStore(folder);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->getInt(kKeys[i]));
    i = (i + 1) % kKeys.size();
  }
}
BENCHMARK(BM_StoreReadFromMemory);

void BM_StoreReadFromMemoryAbsentKey(benchmark::State& state) {
  BenchFolder folder;
  const auto store = filledStore(folder);
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt("RewardedCount", 0));
}
BENCHMARK(BM_StoreReadFromMemoryAbsentKey);

// The read through SQLite: opening the stored file (which reads every key
// from the database) and the first read after it, as the game's start does.
void BM_StoreOpenAndFirstRead(benchmark::State& state) {
  BenchFolder folder;
  filledStore(folder);  // written, and closed again
  for (auto _ : state) {
    const auto store = fw::PreferenceStore::open(folder.path(), nullptr);
    benchmark::DoNotOptimize(store->getInt("coins"));
  }
}
BENCHMARK(BM_StoreOpenAndFirstRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One committed write: what a coin pick-up costs.
void BM_StoreWrite(benchmark::State& state) {
  BenchFolder folder;
  const auto store = filledStore(folder);
  int value = 0;
  for (auto _ : state) store->setInt("coins", ++value);
}
BENCHMARK(BM_StoreWrite)->UseRealTime();

// The yardstick for BM_StoreWrite: 4 KB written to a plain file and fsynced.
void BM_FsyncedFileWrite4K(benchmark::State& state) {
  BenchFolder folder;
  const int fd = ::open((folder.path() / "plain.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot open the plain file");
    return;
  }
  std::array<char, 4096> block{};
  for (auto _ : state) {
    ++block[0];
    if (::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) ||
        ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
      break;
    }
  }
  ::close(fd);
}
BENCHMARK(BM_FsyncedFileWrite4K)->UseRealTime();

// Both writes in turn, so that a busy disk slows both alike. Reports each
// one's mean in microseconds and the ratio of the store's to the plain file's.
void BM_StoreWriteBesideFsyncedWrite(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  BenchFolder folder;
  const auto store = filledStore(folder);
  const int fd = ::open((folder.path() / "plain.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    state.SkipWithError("cannot open the plain file");
    return;
  }
  std::array<char, 4096> block{};
  Clock::duration storeTime{};
  Clock::duration fileTime{};
  int value = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    store->setInt("coins", ++value);
    const auto middle = Clock::now();
    ++block[0];
    if (::pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()) ||
        ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
      break;
    }
    storeTime += middle - start;
    fileTime += Clock::now() - middle;
  }
  ::close(fd);
  const double rounds = static_cast<double>(state.iterations());
  if (rounds == 0) return;
  const double storeUs = std::chrono::duration<double, std::micro>(storeTime).count() / rounds;
  const double fileUs = std::chrono::duration<double, std::micro>(fileTime).count() / rounds;
  state.counters["store_us"] = storeUs;
  state.counters["fsync_us"] = fileUs;
  state.counters["ratio"] = storeUs / fileUs;
}
BENCHMARK(BM_StoreWriteBesideFsyncedWrite)->UseRealTime();

}  // namespace
