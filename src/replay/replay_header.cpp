/*
 * Turns the head of a replay file into bytes and back. write and read go through the same fields
 * in the same order with matching encodings, so a change to one needs the same change in the
 * other. Where read checks a value itself, it takes the offset first, so that the error points at
 * where the value starts. ReplayReader calls read before it checks the file's CRC, so the limits
 * here have to cope with damaged bytes too.
 */
#include "replay/replay_header.hpp"

#include <cmath>
#include <limits>

#include "replay/byte_reader.hpp"
#include "replay/byte_writer.hpp"
#include "replay/frame_format.hpp"

namespace fareway::replay {

namespace {

constexpr std::size_t kMaxDateLength = 64;      // bytes
constexpr std::int64_t kMaxMemoryMB = 1 << 24;  // sixteen terabytes
constexpr std::int64_t kMaxSelection = 1 << 20;
// The start flags are bits of one byte: a windowed run with a consent file writes 3, a headless
// one without writes 0. read refuses other bits, so a new flag has to join the mask there.
constexpr std::uint8_t kWindowFlag = 1;
constexpr std::uint8_t kConsentFileFlag = 2;

}  // namespace

void ReplayHeader::write(ByteWriter& out) const {
  for (char c : kMagic) out.byte(static_cast<std::uint8_t>(c));
  out.text(gameVersion);
  // The format number comes after the version, so that read can name a file of another version
  // whatever its format is.
  out.varint(kFormat);
  out.text(recordedAt);
  out.float64(tickSeconds);
  // The casts to unsigned here, for the first scene and for the device memory leave no room for
  // negative values; read takes all three from 0 up.
  out.varint(static_cast<std::uint64_t>(showFrom));
  out.varint(static_cast<std::uint64_t>(start.firstScene));
  // These may be negative, so they are written signed; read accepts up to 1048576 either way.
  for (int n : {start.selection.mode, start.selection.levelNo, start.selection.carNumber})
    out.signedVarint(n);
  out.fixed64(start.seed);
  out.varint(static_cast<std::uint64_t>(start.deviceMemoryMB));
  out.byte(static_cast<std::uint8_t>((start.window ? kWindowFlag : 0) |
                                     (start.consentFile ? kConsentFileFlag : 0)));
  if (start.consentFile) out.text(*start.consentFile);
  out.varint(start.store.size());
  // The store has to be sorted by key without repeats already: nothing here sorts it, and read
  // refuses any other order.
  for (const auto& [key, value] : start.store) {
    out.text(key);
    out.signedVarint(value);
  }
}

ReplayHeader ReplayHeader::read(ByteReader& in, std::string_view runningVersion) {
  for (char c : kMagic) {
    const std::size_t at = in.offset();
    if (in.byte("the file's first bytes") != static_cast<std::uint8_t>(c)) {
      in.fail(at, "it does not start with \"FWREPLAY\": not a replay file");
    }
  }
  ReplayHeader h;
  h.gameVersion = in.text("the game version", kMaxVersionLength);
  if (h.gameVersion != runningVersion) throw VersionError(h.gameVersion, runningVersion);
  const std::size_t formatAt = in.offset();
  if (const auto format = in.varint("the format number"); format != kFormat) {
    in.fail(formatAt,
            "replay format " + std::to_string(format) + " is not format " + std::to_string(kFormat));
  }
  h.recordedAt = in.text("the date of the recording", kMaxDateLength);
  const std::size_t tickAt = in.offset();
  h.tickSeconds = in.float64("the tick length");
  // Written as a negated range so that a NaN, for which both comparisons are false, is refused as
  // well.
  if (!(h.tickSeconds >= format::kMinTickSeconds && h.tickSeconds <= format::kMaxFrameSeconds)) {
    in.fail(tickAt, "the tick length is not a number of seconds from 1e-9 to 1");
  }
  // Only the lower bound matters here, as the number of frames is not known yet; ReplayReader
  // compares the two after decoding them all.
  h.showFrom = in.integer("the first frame shown", 0, std::numeric_limits<std::int64_t>::max());
  h.start.firstScene = static_cast<int>(in.integer("the first scene", 0, format::kMaxScene));
  for (int* n : {&h.start.selection.mode, &h.start.selection.levelNo, &h.start.selection.carNumber}) {
    const std::size_t at = in.offset();
    const std::int64_t v = in.signedVarint("the menu selection");
    if (v < -kMaxSelection || v > kMaxSelection) in.fail(at, "the menu selection is out of range");
    *n = static_cast<int>(v);
  }
  h.start.seed = in.fixed64("the seed");
  h.start.deviceMemoryMB = static_cast<int>(in.integer("the device memory", 0, kMaxMemoryMB));
  const std::size_t flagsAt = in.offset();
  const std::uint8_t flags = in.byte("the start flags");
  if ((flags & ~(kWindowFlag | kConsentFileFlag)) != 0) in.fail(flagsAt, "unknown start flags");
  h.start.window = (flags & kWindowFlag) != 0;
  if ((flags & kConsentFileFlag) != 0) h.start.consentFile = in.text("the consent file", kMaxConsentFile);
  const auto keys = in.integer("the number of stored keys", 0, kMaxStoreKeys);
  // The count is at most kMaxStoreKeys by now, so a damaged one cannot reserve a huge block.
  h.start.store.reserve(static_cast<std::size_t>(keys));
  for (std::int64_t i = 0; i < keys; ++i) {
    const std::size_t keyAt = in.offset();
    std::string key = in.text("a stored key", kMaxKeyLength);
    if (key.empty()) in.fail(keyAt, "a stored key is empty");
    // Strictly ascending: after "b", both "a" and another "b" fail. Comparing with the last key
    // alone therefore rules out repeats anywhere in the store.
    if (!h.start.store.empty() && !(h.start.store.back().first < key)) {
      in.fail(keyAt, "a stored key is out of order or given twice");
    }
    const std::size_t valueAt = in.offset();
    const std::int64_t value = in.signedVarint("a stored value");
    // Checked while still 64 bits wide: 2147483648 is refused here instead of being changed by the
    // cast to int.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
      in.fail(valueAt, "a stored value is not a 32-bit whole number");
    }
    h.start.store.emplace_back(std::move(key), static_cast<int>(value));
  }
  return h;
}

}  // namespace fareway::replay
