/*
 * Pointers grab, turn and let go of a DragDial, and a Wheel bound to its three call lists writes
 * down what arrives. The dial adds up the changes in the pointer's bearing from its middle, so the
 * expected angles follow from the way the pointer travels and not from where it first touched.
 * Pointer ids tie a drag to the finger that began it. Each reported event needs a frame to take
 * effect, which the down, move and up helpers run themselves.
 */
#include "engine/ui/drag_dial.hpp"

#include <functional>

#include "engine/ui/hold_button.hpp"
#include "ui_fixture.hpp"

namespace fw::test {
namespace {

// Writes down the angles a dial turns to.
class Wheel : public Behaviour {
  FW_COMPONENT(Wheel)

 public:
  // Holds the whole angle after each turn, not the step: after two quarter turns the entries are
  // 90 and 180.
  std::vector<float> turns;
  int grabs = 0;
  int releases = 0;

  void Grab() { ++grabs; }
  void Turn(float degrees) { turns.push_back(degrees); }
  void Release() { ++releases; }
  // These names are what the fixture binds the dial's calls to, so they have to match the text
  // used there.
  void reflect(Reflection& r) override {
    r.operation("Grab", &Wheel::Grab);
    r.operation("Turn", &Wheel::Turn);
    r.operation("Release", &Wheel::Release);
  }
};

// A dial at 100..300 x 100..300 (its middle at 200, 200) on the
// reference-size screen, bound to a Wheel.
class Dial : public UiFixture {
 public:
  // The four points lie 90 pixels from the middle, inside the dial's edge at 100. Y grows
  // downwards, so south has the larger y and going from east to south is a positive turn.
  static constexpr Vec2 kMiddle{200, 200};
  static constexpr Vec2 kEast{290, 200};
  static constexpr Vec2 kSouth{200, 290};  // a quarter turn clockwise from east, as the screen shows it
  static constexpr Vec2 kWest{110, 200};
  static constexpr Vec2 kNorth{200, 110};

  Dial() {
    root = &canvas("Canvas");
    GameObject& o = root->createChild("Dial");
    o.addComponent<RectLayout>(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(200.0f), Vec2(100.0f));
    dial = &o.addComponent<DragDial>();
    // The Wheel sits on an object of its own, so a test can deactivate the dial's object and leave
    // the wheel active to hear the release.
    wheel = &add(std::make_unique<GameObject>("Wheel")).addComponent<Wheel>();
    dial->onGrab.add(*wheel, "Grab");
    dial->onTurn.add(*wheel, "Turn");
    dial->onRelease.add(*wheel, "Release");
  }

  void down(PointerId p, Vec2 at) {
    runtime.input().reportPointerDown(p, at);
    frames(1);
  }
  void move(PointerId p, Vec2 at) {
    runtime.input().reportPointerMove(p, at);
    frames(1);
  }
  void up(PointerId p, Vec2 at) {
    runtime.input().reportPointerUp(p, at);
    frames(1);
  }
  // Moves through each point in its own frame.
  void drag(PointerId p, const std::vector<Vec2>& path) {
    for (const Vec2& at : path) move(p, at);
  }

  GameObject* root = nullptr;
  DragDial* dial = nullptr;
  Wheel* wheel = nullptr;
};

struct TurnCase {
  const char* name;
  // May be empty, for a dial with its default settings; the test checks before it calls, since
  // calling an empty std::function throws.
  std::function<void(DragDial&)> setUp;
  Vec2 grab;
  std::vector<Vec2> path;
  float angle;  // degrees the dial stands at in the end
};

class Turning : public Dial, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turning, ByTheChangeOfThePointersBearingFromTheMiddle) {
  const TurnCase& c = GetParam();
  if (c.setUp) c.setUp(*dial);
  down(1, c.grab);
  EXPECT_EQ(wheel->grabs, 1);
  drag(1, c.path);
  EXPECT_NEAR(dial->angle(), c.angle, 1e-3f);
  // A case without a path checks the angle that the grab alone leaves, where no turn has to be
  // reported.
  if (!c.path.empty()) {
    ASSERT_FALSE(wheel->turns.empty());
    EXPECT_NEAR(wheel->turns.back(), c.angle, 1e-3f) << "the bound call receives the angle";
  }
  EXPECT_EQ(wheel->releases, 0);
}

// As bearings, east is 0, south 90, west 180 and north -90. Five quarters clockwise give 5 x 90 =
// 450, so whole rounds are kept. With a limit of 90 the dial stops there while the pointer goes on
// to west, and the quarter back to south takes it to 0 at once: the part beyond the limit is not
// stored up. In "outsideItsRectToo" the first point is still at bearing 0 and the second at 90.
INSTANTIATE_TEST_SUITE_P(
    Table, Turning,
    ::testing::Values(
        TurnCase{"aQuarterClockwise", nullptr, Dial::kEast, {Dial::kSouth}, 90.0f},
        TurnCase{"aQuarterAnticlockwise", nullptr, Dial::kEast, {Dial::kNorth}, -90.0f},
        TurnCase{"theGrabPointDoesNotMatterOnlyTheChange", nullptr, Dial::kWest, {Dial::kNorth}, 90.0f},
        // Across the left side the bearing wraps from 180 to -180; the turn goes on.
        TurnCase{"pastTheWrapOnTheLeft", nullptr, Dial::kNorth, {Dial::kWest, Dial::kSouth}, -180.0f},
        TurnCase{"moreThanOnceRound",
                 nullptr,
                 Dial::kEast,
                 {Dial::kSouth, Dial::kWest, Dial::kNorth, Dial::kEast, Dial::kSouth},
                 450.0f},
        TurnCase{"heldAtItsLimitAndBackAtOnce", [](DragDial& d) { d.maxAngle = 90.0f; }, Dial::kEast,
                 {Dial::kSouth, Dial::kWest, Dial::kSouth}, 0.0f},
        TurnCase{"outsideItsRectToo", nullptr, Dial::kEast, {{900, 200}, {200, 1000}}, 90.0f},
        // Through the dead middle the bearing means nothing; it counts again from where it comes out.
        TurnCase{"throughTheMiddle", nullptr, Dial::kEast, {{205, 200}, Dial::kWest, Dial::kNorth}, 90.0f},
        TurnCase{"aGrabGoesOnFromTheRestingAngle", [](DragDial& d) { d.restingAngle = [] { return 30.0f; }; },
                 Dial::kEast, {Dial::kSouth}, 120.0f},
        TurnCase{"aRestingAnglePastTheLimitIsHeldToIt",
                 [](DragDial& d) {
                   // The limit holds in both directions: a resting angle of -100 is brought to -60
                   // by the grab itself, as there is no move in this case.
                   d.maxAngle = 60.0f;
                   d.restingAngle = [] { return -100.0f; };
                 },
                 Dial::kEast, {}, -60.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dial, AMoveThatDoesNotTurnItMakesNoCall) {
  // The grab is 90 pixels from the middle and the moves go to 80 and 50, all at bearing 0, so the
  // distance changes but the angle does not.
  down(1, kEast);
  drag(1, {{280, 200}, {250, 200}});  // along the same bearing
  EXPECT_TRUE(wheel->turns.empty());
}

TEST_F(Dial, TheUpLetsGoWhereverItIsAndLaterMovesTurnNothing) {
  down(1, kEast);
  drag(1, {kSouth, {1500, 900}});
  up(1, {1500, 900});
  EXPECT_EQ(wheel->releases, 1);
  EXPECT_FALSE(dial->held());
  const std::size_t turns = wheel->turns.size();
  // Reported without a frame of its own, so it is handled along with the first move below. It
  // lands beside the dial, and a pointer that went down elsewhere does not grab when it later
  // passes over.
  runtime.input().reportPointerDown(1, {1000, 800});  // beside it
  drag(1, {kNorth, kWest});
  EXPECT_EQ(wheel->turns.size(), turns);
  EXPECT_EQ(wheel->grabs, 1);
}

// The second finger can neither turn the dial nor release it with its up. The first finger's drag
// is undisturbed: its quarter from east to south still gives 90.
TEST_F(Dial, ASecondPointerOnItWhileHeldIsIgnored) {
  down(1, kEast);
  down(2, kNorth);
  drag(2, {kWest});
  EXPECT_TRUE(wheel->turns.empty());
  up(2, kWest);
  EXPECT_EQ(wheel->releases, 0);
  drag(1, {kSouth});
  EXPECT_NEAR(dial->angle(), 90.0f, 1e-3f);
  EXPECT_EQ(wheel->grabs, 1);
}

struct StopCase {
  const char* name;
  std::function<void(DragDial&)> stop;
};

class DialStops : public Dial, public ::testing::WithParamInterface<StopCase> {};

// The dial lets go by the next frame without waiting for the finger. The same finger then moves
// and lifts, and neither may turn the dial or add a second release.
TEST_P(DialStops, WhileHeldLetsGoOnce) {
  down(1, kEast);
  GetParam().stop(*dial);
  frames(1);
  EXPECT_EQ(wheel->releases, 1);
  drag(1, {kSouth});
  up(1, kSouth);
  EXPECT_EQ(wheel->releases, 1);
  EXPECT_TRUE(wheel->turns.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DialStops,
    ::testing::Values(StopCase{"madeNotInteractable", [](DragDial& d) { d.interactable = false; }},
                      StopCase{"disabled", [](DragDial& d) { d.setEnabled(false); }},
                      StopCase{"deactivated", [](DragDial& d) { d.gameObject().setActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Two fingers at once: one holds a pedal, the other turns the wheel, and
// each lets go of its own control only.
TEST_F(Dial, OneFingerOnAPedalAndAnotherOnTheWheel) {
  GameObject& o = root->createChild("Gas");
  // The pedal covers 1500 to 1700 by 700 to 900, well away from the dial, so each finger's down
  // can hit just one of the two controls.
  o.addComponent<RectLayout>(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(200.0f), Vec2(1500.0f, 700.0f));
  HoldButton& gas = o.addComponent<HoldButton>();
  gas.onPointerDown.add(*recorder, "Say", "gas");
  gas.onPointerUp.add(*recorder, "Say", "off");

  // Both downs fall in one frame, and so do both moves below, so neither control may take the
  // other's pointer when several events arrive together.
  runtime.input().reportPointerDown(10, {1600, 800});
  runtime.input().reportPointerDown(11, kEast);
  frames(1);
  EXPECT_TRUE(gas.held());
  EXPECT_TRUE(dial->held());
  runtime.input().reportPointerMove(10, {1650, 850});  // the pedal finger wobbles
  runtime.input().reportPointerMove(11, kSouth);
  frames(1);
  EXPECT_NEAR(dial->angle(), 90.0f, 1e-3f);
  up(11, kSouth);
  EXPECT_EQ(wheel->releases, 1);
  EXPECT_TRUE(gas.held());
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Say:gas"}));
  up(10, {1650, 850});
  EXPECT_FALSE(gas.held());
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Say:gas", "Say:off"}));
}

// pressButton has no pointer to follow, so the grab and the release both come within the call,
// without a frame, and no turn lies between them.
TEST_F(Dial, APressGrabsAndLetsGoAtOnce) {
  EXPECT_TRUE(ui.pressButton(*dial));
  EXPECT_EQ(wheel->grabs, 1);
  EXPECT_EQ(wheel->releases, 1);
  EXPECT_TRUE(wheel->turns.empty());
}

}  // namespace
}  // namespace fw::test
