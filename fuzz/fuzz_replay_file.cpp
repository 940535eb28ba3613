// The replay reader: any file is read into a header and frames or refused
// with a ReplayError naming the place, never anything else. Each input is
// read as it is (most are refused for their CRC) and again with its CRC made
// right, so that the fuzzer reaches the header and the frames behind it; the
// version the input names is taken as this game's, for the same reason.
#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay_reader.hpp"

namespace {

void read(std::vector<std::uint8_t> bytes, const std::string& version) {
  try {
    fareway::replay::ReplayReader reader(std::move(bytes), "fuzz.fwreplay", version);
    fareway::replay::Frame frame;
    while (reader.next(frame)) {
    }
  } catch (const fareway::replay::ReplayError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  // The version text after the eight bytes of "FWREPLAY", when there is one.
  std::string version = "0.1.0";
  if (size > 9 && data[8] < 64 && size >= 9u + data[8])
    version.assign(reinterpret_cast<const char*>(data) + 9, data[8]);
  read(bytes, version);
  if (size >= 4) {
    const std::uint32_t crc = fareway::replay::crc32Of(std::span<const std::uint8_t>(bytes).first(size - 4));
    for (int i = 0; i < 4; ++i) bytes[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    read(std::move(bytes), version);
  }
  return 0;
}
