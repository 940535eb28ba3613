// The level file loader: any input either loads or stops with the loader's own error.
#include <cstdint>

#include "content/gameplay/level_file.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fareway;
  try {
    parseLevelFile(fuzz::text(data, size), "outdoor.json", 1 + static_cast<int>(size % 2));
  } catch (const LevelFileError&) {
  }
  return 0;
}
