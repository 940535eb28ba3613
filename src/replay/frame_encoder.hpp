#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/store/preference_map.hpp"
#include "replay/byte_writer.hpp"
#include "replay/frame_format.hpp"
#include "replay/replay_events.hpp"

namespace fareway::replay {

// Writes frames as frame_format.hpp lays them out: the events of the frame
// being recorded as they come, then the frame itself once it has run.
class FrameEncoder {
 public:
  void event(const Event& event);
  // The frame that ran, with the events since the last one, onto out.
  void endFrame(std::int64_t ticks, const std::optional<Checkpoint>& checkpoint, ByteWriter& out);
  std::int64_t frames() const { return frames_; }
  // Events of the frame under way.
  std::size_t pendingEvents() const { return eventCount_; }

 private:
  // The event's first byte and its name: as a text the first time, by number after.
  void named(format::EventType type, std::uint8_t payload, std::string_view name);
  std::size_t nameIndex(std::string_view name, bool& isNew);

  ByteWriter events_;  // of the frame under way
  std::size_t eventCount_ = 0;
  std::unordered_map<std::string, std::size_t, fw::StringHash, std::equal_to<>> names_;
  std::vector<std::uint64_t> lastTicket_;  // by name number: the last ticket of that queue
  std::int64_t lastClock_ = 0;             // nanoseconds
  std::int64_t lastTicks_ = 0;
  std::int64_t lastSecond_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace fareway::replay
