/*
 * Reads a frame in the order it was laid out: a first byte with flags, a longer tick change if
 * needed, then events and a checkpoint. Most values are differences or name numbers, so the last
 * ticks, second, clock reading, names and tickets are carried from frame to frame. One decoder
 * therefore has to read every frame from the first, in order, and cannot go on after a failure,
 * which may leave that state half advanced.
 */
#include "replay/frame_decoder.hpp"

#include <cmath>

#include "replay/frame_format.hpp"

namespace fareway::replay {

using format::EventType;

// Rounded down to whole ticks: with ticks of 0.3 seconds a frame may last 3 at most.
FrameDecoder::FrameDecoder(double tickSeconds)
    : maxTicks_(static_cast<std::int64_t>(std::floor(format::kMaxFrameSeconds / tickSeconds))) {}

// Takes on a new name or looks up one already numbered. The index returned is valid for both
// names_ and lastTicket_, because the two grow together.
std::size_t FrameDecoder::name(ByteReader& in, std::uint8_t first, std::string_view what) {
  const std::size_t at = in.offset();
  if ((first & format::kNewName) != 0) {
    if (names_.size() >= format::kMaxNames) in.fail(at, "there are too many names");
    std::string text = in.text(what, format::kMaxNameLength);
    if (text.empty()) in.fail(at, std::string(what) + " is empty");
    // The encoder gives a known name by its number, so a repeated text is an error; accepting it
    // would give one queue two separate ticket histories.
    for (const std::string& known : names_) {
      if (known == text) in.fail(at, std::string(what) + " is named a second time");
    }
    names_.push_back(std::move(text));
    // Tickets count from 0 for a new name, as in the encoder.
    lastTicket_.push_back(0);
    return names_.size() - 1;
  }
  const std::uint64_t index = in.varint(what);
  // After three names the valid numbers are 0 to 2.
  if (index >= names_.size()) {
    in.fail(at, std::string(what) + " is name " + std::to_string(index) + ", but only " +
                    std::to_string(names_.size()) + " came before it");
  }
  return static_cast<std::size_t>(index);
}

Event FrameDecoder::event(ByteReader& in) {
  const std::size_t at = in.offset();
  const std::uint8_t first = in.byte("an event");
  // 0x22 splits into type 2, a pointer, and payload 0x20, which is phase 2, up.
  const std::uint8_t payload = first & ~format::kTypeMask;
  const auto type = static_cast<EventType>(first & format::kTypeMask);
  const auto noPayload = [&] {
    if (payload != 0) in.fail(at, "an event has bits set that its kind does not use");
  };
  const auto coordinate = [&](std::string_view what) {
    const std::size_t where = in.offset();
    const float v = in.float32(what);
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused as well.
    if (!(std::abs(v) <= format::kMaxPointerCoordinate))
      in.fail(where, std::string(what) + " is not a position on a screen");
    return v;
  };
  switch (type) {
    case EventType::KeyDown:
    case EventType::KeyUp: {
      if ((payload & ~format::kNewName) != 0) in.fail(at, "a key event has bits set that it does not use");
      // name() may add to names_, but it has finished before the element is looked up, so a new
      // name is found too.
      return Key{names_[name(in, first, "a key's name")], type == EventType::KeyDown};
    }
    case EventType::Pointer: {
      const int phase = payload >> 4;
      // The four payload bits could say up to 15, so the phase is checked before it becomes an
      // enum value.
      if (phase > 2) in.fail(at, "a pointer event has no phase " + std::to_string(phase));
      Pointer p;
      p.phase = static_cast<fw::PointerPhase>(phase);
      p.pointer = in.signedVarint("a pointer's number");
      p.position.x = coordinate("a pointer's x");
      p.position.y = coordinate("a pointer's y");
      return p;
    }
    case EventType::Axis: {
      if ((payload & ~format::kNewName) != 0) in.fail(at, "an axis event has bits set that it does not use");
      Axis a;
      a.axis = names_[name(in, first, "an axis's name")];
      const std::size_t where = in.offset();
      a.value = in.float32("an axis's value");
      // NaN fails this test too.
      if (!(a.value >= -1.0f && a.value <= 1.0f)) in.fail(where, "an axis's value is not from -1 to 1");
      return a;
    }
    case EventType::Focus:
      if (payload != 0 && payload != 0x10) in.fail(at, "a focus event has bits set that it does not use");
      return Focus{payload != 0};
    case EventType::Screen: {
      noPayload();
      Screen s;
      s.width = static_cast<int>(in.integer("the screen's width", 1, format::kMaxScreenSide));
      s.height = static_cast<int>(in.integer("the screen's height", 1, format::kMaxScreenSide));
      const std::size_t where = in.offset();
      s.density = in.float32("the screen's density");
      if (!(s.density > 0.0f && s.density <= format::kMaxDensity))
        in.fail(where, "the screen's density is not from 0 to 64");
      return s;
    }
    case EventType::Quit:
      noPayload();
      return Quit{};
    case EventType::Press: {
      noPayload();
      Press p;
      const std::size_t where = in.offset();
      const std::int64_t scene = in.signedVarint("a pressed control's scene");
      // Checked while still 64 bits wide, before the cast to int could change it. -1 stands for a
      // control whose root object has no scene.
      if (scene < -1 || scene > format::kMaxScene)
        in.fail(where, "a pressed control's scene is out of range");
      p.scene = static_cast<int>(scene);
      // A path holds at least the root's own place. The limit on the depth comes before the
      // reserve, so a damaged count cannot ask for a huge allocation.
      const auto depth = in.integer("the depth of a pressed control", 1, format::kMaxPathDepth);
      p.path.reserve(static_cast<std::size_t>(depth));
      for (std::int64_t i = 0; i < depth; ++i) {
        p.path.push_back(
            static_cast<int>(in.integer("a pressed control's place", 0, format::kMaxSiblingIndex)));
      }
      return p;
    }
    case EventType::ClockRead: {
      noPayload();
      const std::int64_t change = in.signedVarint("a clock reading");
      // Wraps as the encoder's subtraction did.
      lastClock_ = static_cast<std::int64_t>(static_cast<std::uint64_t>(lastClock_) +
                                             static_cast<std::uint64_t>(change));
      return ClockRead{lastClock_};
    }
    case EventType::Delivery: {
      if ((payload & ~format::kNewName) != 0)
        in.fail(at, "a delivery event has bits set that it does not use");
      Delivery d;
      const std::size_t index = name(in, first, "a delivering queue's name");
      d.queue = names_[index];
      // Each queue has its own running ticket. The sum is unsigned and wraps, so a negative
      // difference lowers it: 10 and then -3 give 7.
      lastTicket_[index] += static_cast<std::uint64_t>(in.signedVarint("a delivery's ticket"));
      d.ticket = lastTicket_[index];
      return d;
    }
    case EventType::LoadSteps:
      noPayload();
      return LoadSteps{static_cast<int>(in.integer("a load's steps", 1, format::kMaxLoadSteps))};
  }
  // Types 11 to 15 fit in the four bits but have no case, and end here.
  in.fail(at, "an event of unknown kind " + std::to_string(first & format::kTypeMask));
}

void FrameDecoder::checkpoint(ByteReader& in, Frame& frame) {
  Checkpoint c;
  // A gap of at least 1 makes the seconds strictly rising. Both the gap and the last second are at
  // most 2^40, so their sum cannot overflow.
  const auto gap = in.integer("a checkpoint's second", 1, format::kMaxSecond);
  const std::size_t at = in.offset();
  if (lastSecond_ + gap > format::kMaxSecond) in.fail(at, "a checkpoint's second is out of range");
  c.second = lastSecond_ + gap;
  lastSecond_ = c.second;
  c.pose = in.fixed32("a checkpoint's pose");
  c.store = in.fixed32("a checkpoint's store");
  frame.checkpoint = c;
}

bool FrameDecoder::next(ByteReader& in, Frame& frame) {
  const std::size_t at = in.offset();
  const std::uint8_t first = in.byte("a frame");
  // Only the exact value 0x80 is the end record; any other byte with the top bit set is refused
  // further down.
  if (first == format::kEndRecord) {
    // Set before the checks, so it also holds when one of them throws.
    inEndRecord_ = true;
    const std::size_t countAt = in.offset();
    const std::uint64_t count = in.fixed64("the end record");
    if (count != static_cast<std::uint64_t>(frames_)) {
      in.fail(countAt, "the end record counts " + std::to_string(count) + " frames, but " +
                           std::to_string(frames_) + " came before it");
    }
    // Takes in the CRC's four bytes so that the check for the file's end can follow; the value is
    // not compared here.
    in.fixed32("the end record");
    if (!in.atEnd()) in.fail(in.offset(), "bytes follow the end record");
    return false;
  }
  if ((first & format::kEndRecord) != 0) in.fail(at, "a frame starts with an unknown kind of record");
  // Code 16 means one tick more than the last frame, and code 0 means 15 fewer. The escape code's
  // result is replaced below.
  std::int64_t change = static_cast<std::int64_t>(first & format::kTicksMask) - format::kTicksReach;
  if ((first & format::kTicksMask) == format::kTicksEscape) {
    const std::size_t where = in.offset();
    change = in.signedVarint("a frame's length");
    // Bounding the change by itself first keeps the addition below from overflowing.
    if (change < -maxTicks_ || change > maxTicks_) in.fail(where, "a frame's length is out of range");
  }
  if (lastTicks_ + change < 0 || lastTicks_ + change > maxTicks_) {
    in.fail(at, "a frame's length is not from 0 to 1 second");
  }
  lastTicks_ += change;
  frame.ticks = lastTicks_;
  // The caller may pass the same frame again, so what the previous call left in it is dropped.
  frame.events.clear();
  frame.checkpoint.reset();
  if ((first & format::kHasEvents) != 0) {
    // The flag is set only for frames that have events, so a count of 0 is an error.
    const auto count = in.integer("a frame's number of events", 1, format::kMaxEventsPerFrame);
    for (std::int64_t i = 0; i < count; ++i) frame.events.push_back(event(in));
  }
  if ((first & format::kHasCheckpoint) != 0) checkpoint(in, frame);
  // Counted only once the whole frame has been read, since the end record's count is held against
  // this.
  ++frames_;
  return true;
}

}  // namespace fareway::replay
