// The ad units file loader: any input either loads or stops with the loader's own error.
#include <cstdint>

#include "content/ads/ad_units_file.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fareway;
  try {
    parseAdUnits(fuzz::text(data, size), "ads.json");
  } catch (const AdUnitsFileError&) {
  }
  return 0;
}
