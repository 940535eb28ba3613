// The briefing file loader: any input either loads or stops with the loader's own error.
#include <cstdint>

#include "content/gameplay/level_file.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fareway;
  try {
    parseBriefingFile(fuzz::text(data, size), "briefings.json");
  } catch (const LevelFileError&) {
  }
  return 0;
}
