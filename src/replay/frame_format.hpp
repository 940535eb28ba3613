#pragma once

#include <cstddef>
#include <cstdint>

// How a replay's frames are laid out after its header. Each frame starts
// with one byte: its length as a change from the previous frame's length
// (most frames take as long as the one before, give or take a tick), and
// whether events and a checkpoint follow. The file ends with the end record.
namespace fareway::replay::format {

constexpr std::uint8_t kTicksMask = 0x1f;
constexpr int kTicksReach = 15;                // codes 0 to 30: a change of -15 to +15 ticks
constexpr std::uint8_t kTicksEscape = 31;      // the change follows as a signed varint
constexpr std::uint8_t kHasEvents = 0x20;      // a varint count, then the events
constexpr std::uint8_t kHasCheckpoint = 0x40;  // varint seconds since the last one, pose and store hashes
// Not a frame: the number of frames (fixed64), then the CRC-32 of every byte
// of the file before it (fixed32).
constexpr std::uint8_t kEndRecord = 0x80;
constexpr std::size_t kEndRecordSize = 1 + 8 + 4;

// An event's first byte: its type in the low four bits, a payload in the high ones.
enum class EventType : std::uint8_t {
  KeyDown = 0,
  KeyUp = 1,
  Pointer = 2,  // payload: the phase (0 down, 1 move, 2 up)
  Axis = 3,
  Focus = 4,  // payload: 1 focused, 0 not
  Screen = 5,
  Quit = 6,
  Press = 7,
  ClockRead = 8,
  Delivery = 9,
  LoadSteps = 10,
};
constexpr std::uint8_t kTypeMask = 0x0f;
// Keys, axes and queues are named once: the first time as a text (this
// payload bit set), after that by their number in the order they came.
constexpr std::uint8_t kNewName = 0x10;

constexpr std::size_t kMaxEventsPerFrame = 1 << 16;
constexpr std::size_t kMaxNames = 1 << 16;
constexpr std::size_t kMaxNameLength = 64;  // bytes
constexpr std::size_t kMaxPathDepth = 64;
constexpr std::int64_t kMaxSiblingIndex = 1 << 20;
constexpr std::int64_t kMaxScene = 1 << 10;
constexpr std::int64_t kMaxLoadSteps = 1 << 20;
constexpr int kMaxScreenSide = 16384;  // pixels
constexpr float kMaxDensity = 64.0f;
constexpr float kMaxPointerCoordinate = 1e6f;  // pixels
constexpr double kMinTickSeconds = 1e-9;
constexpr double kMaxFrameSeconds = 1.0;
constexpr std::int64_t kMaxSecond = std::int64_t{1} << 40;

}  // namespace fareway::replay::format
