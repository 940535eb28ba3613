// The ad network's stored consent answer: any file reads as an answer or as
// none (moved aside), never anything else.
#include <cstdint>

#include "engine/core/log.hpp"
#include "fuzz_input.hpp"
#include "sdk/ads/consent_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fw::Log log;
  fw::ads::ConsentStore store(fareway::fuzz::inputFile("consent.json", data, size), log);
  store.load();
  return 0;
}
