// The replay file: what the recorder writes reads back the same, and a file
// that is cut short, damaged, from another version or made to harm is
// refused with one line naming the file, the place and what is wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay/byte_writer.hpp"
#include "replay/recorder.hpp"
#include "replay/recording_file.hpp"
#include "replay/replay_reader.hpp"
#include "temp_folder.hpp"

namespace fareway::replay {
namespace {

// The offsets in the bad-file table count on its five characters: the text fills bytes 9 to 13, so
// the format number follows at byte 14.
constexpr std::string_view kVersion = "9.8.7";

// The lengths of the version and the date fix where later header fields lie, so changing them
// moves the byte numbers in kBadFiles. A tick is 1e-4 s. The seed has its top bit set and the
// store holds a negative number, so a reader that loses high bits or signs is caught.
ReplayHeader sampleHeader() {
  ReplayHeader h;
  h.gameVersion = std::string(kVersion);
  h.recordedAt = "2025-03-01 09:30:00";
  h.tickSeconds = 1e-4;
  h.start.firstScene = 2;
  h.start.selection = {1, 3, 2};
  h.start.seed = 0xfedcba9876543210ull;
  h.start.deviceMemoryMB = 3072;
  h.start.window = true;
  h.start.store = {{"coins", 1500}, {"levels", 2}, {"negative", -7}};
  h.start.consentFile = R"({"version":1,"choice":"consented","answeredAt":"2025-03-01T09:30:00.250Z"})";
  return h;
}

// Frames with every kind of event, lengths that change by little and by a
// lot, names used twice, clock readings going back, and checkpoints.
std::vector<Frame> sampleFrames() {
  // Lengths are in ticks of 1e-4 s: 167 is 16.7 ms, 2500 a quarter of a second, and 10000 the
  // whole second that a frame may last at most.
  std::vector<Frame> frames;
  frames.push_back({167, {Screen{1280, 720, 1.0f}, Focus{true}, Key{"left", true}}, std::nullopt});
  frames.push_back({166, {Axis{"steer", -0.25f}, ClockRead{1'740'821'400'000'000'000}}, std::nullopt});
  frames.push_back(
      {2500,
       {Key{"left", false}, Key{"w", true}, Pointer{-1, fw::PointerPhase::Down, {640.5f, 360.0f}}},
       Checkpoint{1, 0xdeadbeef, 0x12345678}});
  frames.push_back({0,
                    {Pointer{-1, fw::PointerPhase::Move, {700.0f, 10.0f}},
                     Pointer{-1, fw::PointerPhase::Up, {700.0f, 10.0f}}},
                    std::nullopt});
  frames.push_back({10000,
                    {Press{-1, {0, 3, 1}}, Delivery{"ads", 4}, Delivery{"analytics", 1}, Delivery{"ads", 2}},
                    Checkpoint{3, 0, 0xffffffff}});
  frames.push_back(
      {9999,
       {ClockRead{1'740'821'399'000'000'000}, Axis{"steer", 1.0f}, LoadSteps{12}, Focus{false}, Quit{}},
       std::nullopt});
  frames.push_back({9999, {}, Checkpoint{4, 1, 2}});
  return frames;
}

std::vector<std::uint8_t> sampleFile(std::int64_t showFrom = 0) {
  Recorder recorder(sampleHeader());
  for (const Frame& f : sampleFrames()) {
    for (const Event& e : f.events) recorder.event(e);
    recorder.endFrame(f.ticks, f.checkpoint);
  }
  return recorder.file(showFrom);
}

// The file with its CRC made right again after a change.
std::vector<std::uint8_t> withCrc(std::vector<std::uint8_t> bytes) {
  // The CRC covers the bytes before the last four and is stored there low byte first, so
  // 0x12345678 lands as 78 56 34 12. The file must have at least four bytes.
  const std::uint32_t crc = crc32Of(std::span<const std::uint8_t>(bytes).first(bytes.size() - 4));
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  return bytes;
}

// The index check comes first so that std::get cannot throw. An event type without a branch of its
// own would give the lambda a void result, which std::visit refuses to compile beside the bool of
// the others, so a new kind cannot slip through uncompared.
bool sameEvent(const Event& a, const Event& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        const T& y = std::get<T>(b);
        if constexpr (std::is_same_v<T, Key>) return x.key == y.key && x.down == y.down;
        if constexpr (std::is_same_v<T, Pointer>)
          return x.pointer == y.pointer && x.phase == y.phase && x.position == y.position;
        if constexpr (std::is_same_v<T, Axis>) return x.axis == y.axis && x.value == y.value;
        if constexpr (std::is_same_v<T, Focus>) return x.focused == y.focused;
        if constexpr (std::is_same_v<T, Screen>)
          return x.width == y.width && x.height == y.height && x.density == y.density;
        if constexpr (std::is_same_v<T, Quit>) return true;
        if constexpr (std::is_same_v<T, Press>) return x.scene == y.scene && x.path == y.path;
        if constexpr (std::is_same_v<T, ClockRead>) return x.nanoseconds == y.nanoseconds;
        if constexpr (std::is_same_v<T, Delivery>) return x.queue == y.queue && x.ticket == y.ticket;
        if constexpr (std::is_same_v<T, LoadSteps>) return x.steps == y.steps;
      },
      a);
}

TEST(ReplayFile, ReadsBackWhatWasRecorded) {
  ReplayReader reader(sampleFile(2), "run.fwreplay", kVersion);
  ReplayHeader expected = sampleHeader();
  expected.showFrom = 2;
  EXPECT_EQ(reader.header(), expected);
  const std::vector<Frame> frames = sampleFrames();
  EXPECT_EQ(reader.frameCount(), static_cast<std::int64_t>(frames.size()));
  // One Frame is reused for the whole file, so events or a checkpoint left over from the frame
  // before would show in the comparisons.
  Frame f;
  for (const Frame& want : frames) {
    ASSERT_TRUE(reader.next(f));
    EXPECT_EQ(f.ticks, want.ticks);
    EXPECT_EQ(f.checkpoint, want.checkpoint);
    ASSERT_EQ(f.events.size(), want.events.size());
    for (std::size_t i = 0; i < want.events.size(); ++i)
      EXPECT_TRUE(sameEvent(f.events[i], want.events[i])) << i;
  }
  EXPECT_FALSE(reader.next(f));
  // And again from the start.
  reader.rewind();
  ASSERT_TRUE(reader.next(f));
  EXPECT_EQ(f.ticks, 167);
}

TEST(ReplayFile, AnIdleFrameTakesOneByte) {
  Recorder recorder(sampleHeader());
  recorder.endFrame(167, std::nullopt);
  const std::size_t first = recorder.size();
  // The lengths run 166, 167, 168 and round again, so neighbours differ by two ticks at most. The
  // first frame is kept out of the count because it has no earlier length to stay close to.
  for (int i = 0; i < 100; ++i) recorder.endFrame(167 + (i % 3) - 1, std::nullopt);
  EXPECT_EQ(recorder.size() - first, 100u);
}

TEST(ReplayFile, TheRecentMinutesStartAfterTheirFirstCheckpoint) {
  Recorder recorder(sampleHeader());
  // A second of ten frames each, a checkpoint closing each second.
  for (int second = 1; second <= 30; ++second) {
    // 1000 ticks are a tenth of a second. Frame 199 closes second 20, so the last ten of the 30
    // seconds begin at frame 200.
    for (int i = 0; i < 10; ++i)
      recorder.endFrame(1000, i == 9 ? std::optional(Checkpoint{second, 0, 0}) : std::nullopt);
  }
  EXPECT_EQ(recorder.firstFrameOfLast(10.0), 200);  // the frame after second 20's checkpoint
  EXPECT_EQ(recorder.firstFrameOfLast(600.0), 0);   // a run shorter than that shows whole
}

TEST(ReplayFile, AReplaySavedWithARecordingFileWrittenAsTheRunWentReadsTheSame) {
  fw::test::TempFolder folder;
  Recorder recorder(sampleHeader());
  {
    // The block ends the RecordingFile before the file is opened for reading. Flushing after each
    // frame makes the file grow in pieces, and the result still has to equal the recorder's own
    // bytes.
    RecordingFile file(recorder, folder / "run.fwreplay");
    for (const Frame& f : sampleFrames()) {
      for (const Event& e : f.events) recorder.event(e);
      recorder.endFrame(f.ticks, f.checkpoint);
      file.flush();
    }
    file.finish();
  }
  std::ifstream in(folder / "run.fwreplay", std::ios::binary);
  const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
  EXPECT_EQ(written, recorder.file());
  recorder.save(folder / "saved.fwreplay", 3);
  EXPECT_EQ(ReplayReader::open(folder / "saved.fwreplay", kVersion).header().showFrom, 3);
}

// Where a bad file goes wrong, and what the one line says.
struct BadFile {
  const char* name;
  std::vector<std::uint8_t> (*make)();
  std::string message;  // the line after "bad.fwreplay: "
};

std::size_t framesStart() {
  ByteWriter w;
  sampleHeader().write(w);
  return w.size();
}

// A byte of the sample file changed at `at` (and the CRC made right again).
std::vector<std::uint8_t> patched(std::size_t at, std::vector<std::uint8_t> replacement) {
  std::vector<std::uint8_t> bytes = sampleFile();
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), replacement.begin(), replacement.end());
  return withCrc(bytes);
}

// The sample header followed by these frame bytes, an end record counting
// `frames` and a right CRC.
std::vector<std::uint8_t> framesOf(std::vector<std::uint8_t> body, std::uint64_t frames) {
  ByteWriter w;
  sampleHeader().write(w);
  w.append(body);
  // The end record: 0x80, eight bytes of frame count and four of CRC. The zero written for the CRC
  // just holds the place that withCrc fills.
  w.byte(0x80);
  w.fixed64(frames);
  w.fixed32(0);
  return withCrc({w.bytes().begin(), w.bytes().end()});
}

// Has to stand above kBadFiles: these variables are initialised in the order they are written, and
// the messages there use it.
const std::size_t kFrames = framesStart();

// In the frame bytes below, 15 is a frame as long as the one before it, and 0x20 added to it means
// that events follow, led by their number. NoTickLength changes byte 42, the top byte of the tick
// length at 35 to 42; zeroing it turns 1e-4 into a number far below 1e-9.
const BadFile kBadFiles[] = {
    {"Empty", [] { return std::vector<std::uint8_t>{}; },
     "byte 0: the file ends inside the file's first bytes"},
    {"NotAReplay", [] { return std::vector<std::uint8_t>{'P', 'K', 3, 4, 0, 0, 0, 0}; },
     "byte 0: it does not start with \"FWREPLAY\": not a replay file"},
    {"AnotherVersion",
     [] {
       Recorder r([] {
         ReplayHeader h = sampleHeader();
         h.gameVersion = "0.0.1";
         return h;
       }());
       return r.file();
     },
     "it was recorded by fareway 0.0.1 and this is fareway 9.8.7; a replay plays only in the version that "
     "recorded it"},
    {"CutInTheHeader",
     [] {
       // The date's 19 characters start at byte 16 and reach byte 34, so a file of 30 bytes ends
       // inside them.
       auto b = sampleFile();
       b.resize(30);
       return b;
     },
     "byte 16: the file ends inside the date of the recording"},
    {"CutInTheFrames",
     [] {
       // The end record takes 13 bytes, so cutting 20 removes it and a piece of the frames.
       auto b = sampleFile();
       b.resize(b.size() - 20);
       return b;
     },
     "byte " + std::to_string(sampleFile().size() - 20) +
         ": the file ends without its end record: it was cut short"},
    {"OneByteFlipped",
     [] {
       // No withCrc here, so the stored CRC no longer fits. The message gives the place of the
       // CRC, not that of the changed byte.
       auto b = sampleFile();
       b[kFrames + 3] ^= 0x40;
       return b;
     },
     "byte " + std::to_string(sampleFile().size() - 4) +
         ": the file is damaged: its CRC does not match its bytes"},
    {"AnotherFormat", [] { return patched(9 + kVersion.size(), {2}); },
     "byte 14: replay format 2 is not format 1"},
    {"NoTickLength", [] { return patched(42, {0}); },
     "byte 35: the tick length is not a number of seconds from 1e-9 to 1"},
    {"AHugeText",
     [] {
       // Four groups of seven set bits and a 0x0f make 2^32 - 1 = 4294967295. The length is
       // refused for its size, not for the text that is missing behind it.
       return framesOf({0x20 | 15, 1, 0x10, 0xff, 0xff, 0xff, 0xff, 0x0f}, 1);
     },
     "byte " + std::to_string(kFrames + 3) +
         " (frame 0): a key's name is 4294967295 bytes long, more than 64"},
    {"AnUnknownEvent",
     [] {
       return framesOf({0x20 | 15, 1, 0x0e}, 1);
     },
     "byte " + std::to_string(kFrames + 2) + " (frame 0): an event of unknown kind 14"},
    {"ANameNeverGiven",
     [] {
       return framesOf({0x20 | 15, 1, 0x00, 5}, 1);
     },
     "byte " + std::to_string(kFrames + 3) + " (frame 0): a key's name is name 5, but only 0 came before it"},
    {"AnAxisPastFull",
     [] {
       // The last four bytes are the float 0x7fc00000, a NaN. It compares false with both bounds,
       // so a check for below -1 or above 1 would let it through.
       return framesOf({0x20 | 15, 1, 0x13, 1, 's', 0, 0, 0xc0, 0x7f}, 1);
     },
     "byte " + std::to_string(kFrames + 5) + " (frame 0): an axis's value is not from -1 to 1"},
    {"AFrameLongerThanASecond",
     [] {
       // The bytes after 31 make 34 + 28 * 128 + 1 * 16384 = 20002, past the 10000 ticks of one
       // second.
       return framesOf({31, 0xa2, 0x9c, 0x01}, 1);
     },
     "byte " + std::to_string(kFrames + 1) + " (frame 0): a frame's length is out of range"},
    {"AFrameOfNegativeLength", [] { return framesOf({15 - 3}, 1); },
     "byte " + std::to_string(kFrames) + " (frame 0): a frame's length is not from 0 to 1 second"},
    {"TooManyEvents",
     [] {
       return framesOf({0x20 | 15, 0xff, 0xff, 0x7f}, 1);
     },
     "byte " + std::to_string(kFrames + 1) +
         " (frame 0): a frame's number of events is 2097151, not from 1 to 65536"},
    {"AWrongFrameCount",
     [] {
       // The three frames lie at kFrames to kFrames + 2, the 0x80 at + 3, and the count that the
       // message points at begins at + 4.
       return framesOf({15, 15, 15}, 2);
     },
     "byte " + std::to_string(kFrames + 4) + ": the end record counts 2 frames, but 3 came before it"},
    {"AnUnknownRecord",
     [] {
       return framesOf({15, 0x81}, 2);
     },
     "byte " + std::to_string(kFrames + 1) + " (frame 1): a frame starts with an unknown kind of record"},
    {"ANewNameTwice",
     [] {
       return framesOf({0x20 | 15, 2, 0x10, 1, 'a', 0x10, 1, 'a'}, 1);
     },
     "byte " + std::to_string(kFrames + 6) + " (frame 0): a key's name is named a second time"},
    {"APointerOffTheScreen",
     [] {
       // The bytes 0, 0, 0x80, 0x7f are the float 0x7f800000, plus infinity.
       return framesOf({0x20 | 15, 1, 0x02, 1, 0, 0, 0x80, 0x7f, 0, 0, 0, 0}, 1);
     },
     "byte " + std::to_string(kFrames + 4) + " (frame 0): a pointer's x is not a position on a screen"},
};

class BadReplayFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadReplayFiles, AreRefusedWithTheFileThePlaceAndWhatIsWrong) {
  try {
    // The constructor goes through the whole file: rows with a bad frame are refused here, without
    // a call to next().
    ReplayReader reader(GetParam().make(), "bad.fwreplay", kVersion);
    FAIL() << "accepted";
  } catch (const ReplayError& e) {
    EXPECT_EQ(std::string(e.what()), "bad.fwreplay: " + GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadReplayFiles, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayFile, AFileThatIsNotThereOrNotAFileIsNamed) {
  fw::test::TempFolder folder;
  // Neither message names a byte, since the path is refused before there are bytes to read.
  for (const auto& [path, why] : {std::pair{folder / "none.fwreplay", "there is no such file"},
                                  std::pair{folder.path(), "not a regular file"}}) {
    try {
      ReplayReader::open(path, kVersion);
      FAIL() << path;
    } catch (const ReplayError& e) {
      EXPECT_EQ(std::string(e.what()), path.string() + ": " + why);
    }
  }
}

}  // namespace
}  // namespace fareway::replay
