/*
 * Collects each event's bytes in a side buffer and, when the frame ends, writes the frame's first
 * byte followed by that buffer. The buffer is needed because the first byte and the count come
 * before the events but are known only after the last one. Names, tickets, the clock, ticks and
 * seconds are written relative to earlier ones and outlive the frame, so FrameDecoder has to
 * update its own copies in exactly the same order.
 */
#include "replay/frame_encoder.hpp"

#include <type_traits>

namespace fareway::replay {

using format::EventType;

namespace {

// The payload may use only the high four bits, or it would change the type: a pointer's phase 2
// gives 0x02 | 0x20 = 0x22.
std::uint8_t head(EventType type, std::uint8_t payload = 0) {
  return static_cast<std::uint8_t>(static_cast<std::uint8_t>(type) | payload);
}

}  // namespace

std::size_t FrameEncoder::nameIndex(std::string_view name, bool& isNew) {
  if (const auto it = names_.find(name); it != names_.end()) {
    isNew = false;
    return it->second;
  }
  isNew = true;
  // Read before the insert, so the first name gets number 0.
  const std::size_t index = names_.size();
  names_.emplace(std::string(name), index);
  lastTicket_.push_back(0);
  return index;
}

void FrameEncoder::named(EventType type, std::uint8_t payload, std::string_view name) {
  bool isNew = false;
  const std::size_t index = nameIndex(name, isNew);
  if (isNew) {
    events_.byte(head(type, static_cast<std::uint8_t>(payload | format::kNewName)));
    events_.text(name);
  } else {
    events_.byte(head(type, payload));
    events_.varint(index);
  }
}

void FrameEncoder::event(const Event& event) {
  ++eventCount_;
  // The order of the fields in each branch is the order in which FrameDecoder::event reads them. A
  // new kind of event needs a branch here: without one it would be counted but write no bytes.
  std::visit(
      [this](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, Key>) {
          named(e.down ? EventType::KeyDown : EventType::KeyUp, 0, e.key);
        } else if constexpr (std::is_same_v<T, Pointer>) {
          events_.byte(head(EventType::Pointer, static_cast<std::uint8_t>(static_cast<int>(e.phase) << 4)));
          events_.signedVarint(e.pointer);
          events_.float32(e.position.x);
          events_.float32(e.position.y);
        } else if constexpr (std::is_same_v<T, Axis>) {
          named(EventType::Axis, 0, e.axis);
          events_.float32(e.value);
        } else if constexpr (std::is_same_v<T, Focus>) {
          events_.byte(head(EventType::Focus, e.focused ? 0x10 : 0));
        } else if constexpr (std::is_same_v<T, Screen>) {
          events_.byte(head(EventType::Screen));
          events_.varint(static_cast<std::uint64_t>(e.width));
          events_.varint(static_cast<std::uint64_t>(e.height));
          events_.float32(e.density);
        } else if constexpr (std::is_same_v<T, Quit>) {
          events_.byte(head(EventType::Quit));
        } else if constexpr (std::is_same_v<T, Press>) {
          events_.byte(head(EventType::Press));
          events_.signedVarint(e.scene);
          events_.varint(e.path.size());
          for (int i : e.path) events_.varint(static_cast<std::uint64_t>(i));
        } else if constexpr (std::is_same_v<T, ClockRead>) {
          events_.byte(head(EventType::ClockRead));
          // Subtracted as unsigned numbers, which wrap, because the difference of two signed ones
          // could overflow. A reading of 800 after 1000 writes -200.
          events_.signedVarint(static_cast<std::int64_t>(static_cast<std::uint64_t>(e.nanoseconds) -
                                                         static_cast<std::uint64_t>(lastClock_)));
          lastClock_ = e.nanoseconds;
        } else if constexpr (std::is_same_v<T, Delivery>) {
          named(EventType::Delivery, 0, e.queue);
          // named() has just entered the queue if it was new, so the lookup always finds it.
          const std::size_t index = names_.find(e.queue)->second;
          // A ticket of 7 after 10 is written as -3, and the decoder's wrapping sum undoes it.
          events_.signedVarint(static_cast<std::int64_t>(e.ticket - lastTicket_[index]));
          lastTicket_[index] = e.ticket;
        } else if constexpr (std::is_same_v<T, LoadSteps>) {
          events_.byte(head(EventType::LoadSteps));
          events_.varint(static_cast<std::uint64_t>(e.steps));
        }
      },
      event);
}

void FrameEncoder::endFrame(std::int64_t ticks, const std::optional<Checkpoint>& checkpoint,
                            ByteWriter& out) {
  const std::int64_t change = ticks - lastTicks_;
  lastTicks_ = ticks;
  const bool near = change >= -format::kTicksReach && change <= format::kTicksReach;
  // A change of +1 is stored as 16 and +15 as 30; +16 no longer fits, so 31 is stored and the
  // change follows. The first frame's change is counted from 0.
  std::uint8_t first = near ? static_cast<std::uint8_t>(change + format::kTicksReach) : format::kTicksEscape;
  if (eventCount_ > 0) first |= format::kHasEvents;
  if (checkpoint) first |= format::kHasCheckpoint;
  out.byte(first);
  if (!near) out.signedVarint(change);
  if (eventCount_ > 0) {
    out.varint(eventCount_);
    out.append(events_.bytes());
    // Only the buffer and count start afresh; names and last values stay for later frames.
    events_.clear();
    eventCount_ = 0;
  }
  if (checkpoint) {
    // Seconds must rise from checkpoint to checkpoint, as the decoder refuses a gap below 1.
    out.varint(static_cast<std::uint64_t>(checkpoint->second - lastSecond_));
    lastSecond_ = checkpoint->second;
    out.fixed32(checkpoint->pose);
    out.fixed32(checkpoint->store);
  }
  ++frames_;
}

}  // namespace fareway::replay
