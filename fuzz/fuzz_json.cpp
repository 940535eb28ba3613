// The data-file reader: any input either loads or stops with the loader's own error.
#include <cstdint>

#include "engine/core/json.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    fw::parseJson(fareway::fuzz::text(data, size));
  } catch (const fw::JsonSyntaxError&) {
  }
  return 0;
}
