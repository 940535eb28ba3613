// The endless road's chunk file loader: any input either loads or stops with the loader's own error.
#include <cstdint>

#include "content/endless/chunk_catalogue.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fareway;
  try {
    parseChunkCatalogue(fuzz::text(data, size), "chunks.json");
  } catch (const ChunkFileError&) {
  }
  return 0;
}
