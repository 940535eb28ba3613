#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fw {

// The Auto resolution: the largest share of the window's pixels, among the
// ones a player can choose, at which the frames hold 60 a second. It is told
// what each frame's work took (without the waits for the display) and moves
// a step down when a spell of frames is too slow, and a step up when the
// last spell leaves room for the larger picture, or, after a while, to see
// whether the larger picture is affordable again (each failed try waits
// twice as long before the next).
class AutoResolution {
 public:
  static constexpr std::array<float, 3> kScales{1.0f, 0.75f, 0.5f};
  static constexpr std::size_t kSpell = 30;     // frames judged together
  // Seconds of work beyond which a frame is too slow: 60 frames a second
  // allow 16.7 ms, and the rest is room for the frames that take longer than
  // the spell's (a turn into a new street, the machine's other work).
  static constexpr double kTooSlow = 0.0120;
  static constexpr double kRoomUp = 0.0092;     // seconds the larger picture may be expected to take
  static constexpr std::int64_t kFirstRetry = 600;   // frames before a failed share is tried again
  static constexpr std::int64_t kLongestRetry = 18000;

  // seconds: the work of one drawn frame.
  void frame(double seconds);
  float scale() const { return kScales[level_]; }

 private:
  // The slowest frame of the spell but its three slowest: one hitch (a scene switch) does not count.
  double spellTime() const;
  void moveTo(std::size_t level);

  std::size_t level_ = 0;
  std::vector<double> spell_;
  std::int64_t frames_ = 0;                        // judged since the share last changed
  std::array<std::int64_t, kScales.size()> retryAt_{};  // frames counter from which a share may be tried again
  std::array<std::int64_t, kScales.size()> retryWait_{};
  std::int64_t clock_ = 0;  // frames judged in all
};

}  // namespace fw
