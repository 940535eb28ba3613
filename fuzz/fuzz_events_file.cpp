// events.jsonl as the analytics service reads it back, and the SDK's reader
// of one flat object: any bytes give lines or errors, never anything else.
#include <cstdint>

#include "fuzz_input.hpp"
#include "sdk/analytics/event_file.hpp"
#include "sdk/common/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fw::sdk::parseFlatJsonObject(fareway::fuzz::text(data, size));
  int skipped = 0;
  fw::analytics::EventFile::readLines(fareway::fuzz::inputFile("events.jsonl", data, size), &skipped);
  return 0;
}
