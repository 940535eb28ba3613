// Opening the saved progress: any file where the store should be is read,
// or moved aside with one report, and the store then takes writes.
#include <cstdint>

#include "engine/store/preference_store.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fareway::fuzz::inputFile("prefs.sqlite3", data, size);
  auto store = fw::PreferenceStore::open(file.parent_path(), [](const std::string&) {});
  if (store == nullptr) __builtin_trap();
  store->getInt("coins");
  store->setInt("coins", 1500);
  return 0;
}
