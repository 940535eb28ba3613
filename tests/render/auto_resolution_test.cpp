/*
 * Checks how the picture scale answers to the work time of successive frames. Each case feeds
 * stretches of equal frames to a fresh controller and looks only at the scale it ends on. The
 * seconds are passed in as plain numbers, so no clock or renderer affects the outcome.
 */
#include "render/auto_resolution.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace fw::test {
namespace {

using A = AutoResolution;

// Feeds that many frames of that much work each.
void frames(A& a, int n, double seconds) {
  for (int i = 0; i < n; ++i) a.frame(seconds);
}

struct Spell {
  int frames;
  double seconds;  // of work each
};
struct AutoCase {
  const char* name;
  std::vector<Spell> spells;
  float scale;  // where Auto ends
};
void PrintTo(const AutoCase& c, std::ostream* os) { *os << c.name; }

class AutoResolutionTable : public ::testing::TestWithParam<AutoCase> {};

TEST_P(AutoResolutionTable, EndsAtTheLargestPictureThatHoldsTheFrameRate) {
  A a;
  // One controller takes all the stretches in order, so scale and retry wait carry over from one
  // to the next.
  for (const Spell& s : GetParam().spells) frames(a, s.frames, s.seconds);
  EXPECT_FLOAT_EQ(a.scale(), GetParam().scale);
}

constexpr int kSpell = static_cast<int>(A::kSpell);
// The last two rows share a 10 ms stretch of kFirstRetry + kSpell frames. After one step down it
// is long enough to bring back the full picture; after a failed retry the wait has doubled, so the
// same stretch ends at 0.75.
const AutoCase kCases[] = {
    {"AFastMachineKeepsTheFullPicture", {{10 * kSpell, 0.006}}, 1.0f},
    {"SlowFramesStepDownOnce", {{kSpell, 0.020}}, 0.75f},
    {"FramesThatHoldSixtyWithoutRoomToSpareStepDown", {{kSpell, 0.013}}, 0.75f},
    {"StillTooSlowStepsDownAgain", {{kSpell, 0.020}, {kSpell, 0.016}}, 0.5f},
    {"AHitchOrTwoInASpellIsNoReason", {{kSpell - 3, 0.006}, {3, 0.200}, {kSpell, 0.006}}, 1.0f},
    {"RoomToSpareStepsBackUp", {{kSpell, 0.020}, {kSpell, 0.005}}, 1.0f},
    {"JustEnoughStaysWhereItIs", {{kSpell, 0.020}, {5 * kSpell, 0.010}}, 0.75f},
    {"TheFailedShareIsTriedAgainAfterAWhile",
     {{kSpell, 0.020}, {static_cast<int>(A::kFirstRetry) + kSpell, 0.010}},
     1.0f},
    {"EachFailedTryWaitsLongerForTheNext",
     {{kSpell, 0.020},                                       // down
      {static_cast<int>(A::kFirstRetry) + kSpell, 0.010},    // tried again
      {kSpell, 0.020},                                       // fails again: down, twice the wait
      {static_cast<int>(A::kFirstRetry) + kSpell, 0.010}},   // not yet
     0.75f},
};
INSTANTIATE_TEST_SUITE_P(Auto, AutoResolutionTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::test
