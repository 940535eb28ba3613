/*
 * Drives an Input with scripted pointer reports and compares what each frame sees. The tables list
 * frames. For each one the test sends the reports, calls beginFrame() to latch them, then compares
 * the events and the held pointers, order included. One Input lives through a whole case, so a
 * pointer left down in one frame is still down in the next. The last test reports in the middle of
 * a frame instead, after beginFrame().
 */
#include "engine/core/input.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core_fixture.hpp"

namespace fw {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PointerEvent. The phase indexes the array, whose order must match the values of PointerPhase.
void PrintTo(const PointerEvent& e, std::ostream* os) {
  static const char* const kPhases[] = {"down", "move", "up"};
  *os << kPhases[static_cast<int>(e.phase)] << " " << e.pointer << " at " << e.position.x << "," << e.position.y;
}

void PrintTo(const PointerState& p, std::ostream* os) {
  *os << p.pointer << " at " << p.position.x << "," << p.position.y;
}

namespace test {
namespace {

constexpr PointerId kMouse = Input::kMouse;
constexpr PointerId kTap = Input::kTap;

// What a backend reports before a frame.
struct Report {
  char what;  // 'd' down, 'm' move, 'u' up, 'p' a whole press, 'r' release all
  // Left at 0 for 'r', which concerns no single pointer; 'p' ignores it, and its events carry
  // kTap.
  PointerId pointer = 0;
  Vec2 at{0.0f};
};

PointerEvent down(PointerId p, Vec2 at) { return {p, PointerPhase::Down, at}; }
PointerEvent move(PointerId p, Vec2 at) { return {p, PointerPhase::Move, at}; }
PointerEvent up(PointerId p, Vec2 at) { return {p, PointerPhase::Up, at}; }

// Per frame: the reports before it, the events it sees and the pointers down in it.
struct Frame {
  std::vector<Report> reports;
  std::vector<PointerEvent> events;
  // Also holds a pointer that went down and up again before this frame, so that a short touch is
  // seen once; one that was already down in an earlier frame is gone as soon as its up arrives.
  std::vector<PointerState> pointers;
};

struct PointerCase {
  std::string name;
  std::vector<Frame> frames;
};

class PointerTable : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerTable, EventsAndHeldPointersAreLatchedPerFrame) {
  Input input;
  int frame = 0;
  for (const Frame& f : GetParam().frames) {
    SCOPED_TRACE("frame " + std::to_string(++frame));
    for (const Report& r : f.reports) {
      switch (r.what) {
        case 'd': input.reportPointerDown(r.pointer, r.at); break;
        case 'm': input.reportPointerMove(r.pointer, r.at); break;
        case 'u': input.reportPointerUp(r.pointer, r.at); break;
        case 'p': input.reportPointerPress(r.at); break;
        case 'r': input.releaseAll(); break;
        // An unknown letter ends the case, so a typing slip in the table cannot pass as a frame
        // without reports.
        default: FAIL() << "no report " << r.what;
      }
    }
    input.beginFrame();
    EXPECT_EQ(input.pointerEvents(), f.events);
    EXPECT_EQ(input.pointers(), f.pointers);
  }
}

const Vec2 a{10, 20};
const Vec2 b{30, 40};
const Vec2 c{50, 60};

// Merged moves keep the place of the first and the position of the last: in the second frame of
// the two fingers, pointer 7 moves to c, 3 to a, then 7 to b, which gives move(7, b) before
// move(3, a). Held pointers stay in the order they touched, 7 before 3. A repeated down lifts the
// pointer at its old position a before it lands at b.
const PointerCase kPointers[] = {
    {"DownMoveUpOverFrames",
     {{{{'d', 1, a}}, {down(1, a)}, {{1, a}}},
      {{{'m', 1, b}}, {move(1, b)}, {{1, b}}},
      {{}, {}, {{1, b}}},
      {{{'u', 1, c}}, {up(1, c)}, {}},
      {{}, {}, {}}}},
    {"TouchAndLeaveBetweenTwoFramesCountsOnce",
     {{{{'d', 1, a}, {'u', 1, b}}, {down(1, a), up(1, b)}, {{1, b}}}, {{}, {}, {}}}},
    {"MovesBetweenTwoFramesMergeIntoTheLast",
     {{{{'d', 1, a}, {'m', 1, b}, {'m', 1, c}}, {down(1, a), move(1, c)}, {{1, c}}},
      {{{'m', 1, a}, {'m', 1, b}}, {move(1, b)}, {{1, b}}}}},
    {"TwoFingersEachKeepTheirOwnMovesInTouchOrder",
     {{{{'d', 7, a}}, {down(7, a)}, {{7, a}}},
      {{{'d', 3, b}, {'m', 7, c}, {'m', 3, a}, {'m', 7, b}},
       {down(3, b), move(7, b), move(3, a)},
       {{7, b}, {3, a}}},
      {{{'u', 7, c}}, {up(7, c)}, {{3, a}}}}},
    {"MovesAndUpsOfAPointerThatIsNotDownAreDropped",
     {{{{'m', kMouse, a}, {'u', kMouse, a}, {'u', 2, b}}, {}, {}}}},
    {"ADownOfAPointerThatIsDownLiftsItFirst",
     {{{{'d', 1, a}}, {down(1, a)}, {{1, a}}}, {{{'d', 1, b}}, {up(1, a), down(1, b)}, {{1, b}}}}},
    {"LeaveAndTouchAgainBetweenTwoFrames",
     {{{{'d', 1, a}}, {down(1, a)}, {{1, a}}}, {{{'u', 1, a}, {'d', 1, c}}, {up(1, a), down(1, c)}, {{1, c}}}}},
    {"ReleaseAllLiftsEveryPointerWhereItIs",
     {{{{'d', 1, a}, {'d', kMouse, b}, {'m', 1, c}}, {down(1, a), down(kMouse, b), move(1, c)}, {{1, c}, {kMouse, b}}},
      {{{'r'}}, {up(1, c), up(kMouse, b)}, {}},
      {{}, {}, {}}}},
    {"AWholePressIsADownAndAnUpOfTheTapPointer",
     {{{{'p', 0, a}, {'p', 0, b}}, {down(kTap, a), up(kTap, a), down(kTap, b), up(kTap, b)}, {{kTap, b}}},
      {{}, {}, {}}}},
};
INSTANTIATE_TEST_SUITE_P(Input, PointerTable, ::testing::ValuesIn(kPointers), CaseName());

// A frame's scripts all see the pointer events of that frame; what a script
// reports during it shows in the next one.
TEST(InputTest, PointerEventsReportedDuringAFrameWaitForTheNext) {
  Input input;
  input.reportPointerDown(1, a);
  input.beginFrame();
  // Reported after the latch, so this frame's events and held pointers must both stay as they
  // were.
  input.reportPointerUp(1, b);
  EXPECT_EQ(input.pointerEvents(), std::vector<PointerEvent>{down(1, a)});
  EXPECT_EQ(input.pointers(), (std::vector<PointerState>{{1, a}}));
  input.beginFrame();
  EXPECT_EQ(input.pointerEvents(), std::vector<PointerEvent>{up(1, b)});
}

}  // namespace
}  // namespace test
}  // namespace fw
