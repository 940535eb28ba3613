#include "render/auto_resolution.hpp"

#include <algorithm>

namespace fw {

double AutoResolution::spellTime() const {
  std::vector<double> sorted = spell_;
  std::sort(sorted.begin(), sorted.end());
  return sorted[sorted.size() - 4];
}

void AutoResolution::moveTo(std::size_t level) {
  level_ = level;
  spell_.clear();
  frames_ = 0;
}

void AutoResolution::frame(double seconds) {
  ++clock_;
  ++frames_;
  spell_.push_back(seconds);
  if (spell_.size() < kSpell) return;
  const double took = spellTime();
  spell_.clear();
  if (took > kTooSlow && level_ + 1 < kScales.size()) {
    // This share fails: it is tried again only after a wait, twice as long each time it fails.
    std::int64_t& wait = retryWait_[level_];
    wait = wait == 0 ? kFirstRetry : std::min(wait * 2, kLongestRetry);
    retryAt_[level_] = clock_ + wait;
    moveTo(level_ + 1);
    return;
  }
  if (level_ == 0 || took > kTooSlow) return;
  const float ratio = kScales[level_ - 1] / kScales[level_];
  const bool room = took * ratio * ratio < kRoomUp;
  if (room || clock_ >= retryAt_[level_ - 1]) moveTo(level_ - 1);
}

}  // namespace fw
