/*
 * Bound calls name a class and an operation as text, and here a CallList runs them against a
 * component that writes down what reached it. The tests compare three traces: the recorder's
 * calls, the number invoke returns and the lines in the runtime's log. Later tests drive such
 * lists through their owners, a button's onClick and a slider's onValueChanged, where the slider
 * hands its new value to calls that carry no argument of their own. Targets are filled in inside
 * the test bodies, because the recorder exists only once the fixture is built.
 */
#include "ui_fixture.hpp"

namespace fw::test {
namespace {

struct BindingCase {
  const char* name;
  BoundCall call;  // target is filled in with the recorder's object
  std::vector<std::string> expected;
};

class Binding : public UiFixture, public ::testing::WithParamInterface<BindingCase> {};

// invoke returns the number of calls that failed, so 0 and an empty log together mean the call was
// found, its argument fitted and nothing was reported.
TEST_P(Binding, CallsTheReflectedOperation) {
  CallList list;
  // A copy, because the parameter is const and shared, while the target belongs to this one test's
  // runtime.
  BoundCall call = GetParam().call;
  call.target.reset(&recorder->gameObject());
  list.calls.push_back(call);
  EXPECT_EQ(list.invoke(runtime.log()), 0);
  EXPECT_EQ(recorder->calls, GetParam().expected);
  EXPECT_TRUE(runtime.log().lines().empty());
}

// The fields of a call are, in order: target, class, operation, kind of argument, string, float.
// The kind decides which of the last two is read, so "emptyString" passes an empty text where None
// would pass nothing. Floats are compared as std::to_string prints them, 0.25 as "0.250000".
INSTANTIATE_TEST_SUITE_P(
    Table, Binding,
    ::testing::Values(
        BindingCase{"noArgument", {{}, "Recorder", "Ping", CallArgument::None, "", 0.0f}, {"Ping"}},
        BindingCase{"stringArgument", {{}, "Recorder", "Say", CallArgument::String, "Level3", 0.0f}, {"Say:Level3"}},
        BindingCase{"emptyString", {{}, "Recorder", "Say", CallArgument::String, "", 0.0f}, {"Say:"}},
        BindingCase{"floatArgument", {{}, "Recorder", "Volume", CallArgument::Float, "", 0.25f},
                    {"Volume:" + std::to_string(0.25f)}},
        // A fixed argument is passed even to an operation that takes none.
        BindingCase{"argumentToAnOperationWithout", {{}, "Recorder", "Ping", CallArgument::String, "x", 0.0f},
                    {"Ping"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A call that must fail and the whole log line it must leave. With dropTarget set the target stays
// empty, which is how the "noTarget" case gets "none" in place of an object path.
struct FailureCase {
  const char* name;
  BoundCall call;
  bool dropTarget;
  std::string expectedLine;
};

class BindingFailure : public UiFixture, public ::testing::WithParamInterface<FailureCase> {};

// A good Ping is listed after the bad call. One failure returned and one Ping recorded show that
// the failure neither stops the walk nor reaches the recorder.
TEST_P(BindingFailure, WritesOneErrorLineAndTheNextCallsStillRun) {
  const FailureCase& c = GetParam();
  CallList list;
  BoundCall bad = c.call;
  if (!c.dropTarget) bad.target.reset(&recorder->gameObject());
  list.calls.push_back(bad);
  list.add(*recorder, "Ping");

  EXPECT_EQ(list.invoke(runtime.log()), 1);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Ping"}));
  // An assertion that ends the test, because the next two lines read the first entry.
  ASSERT_EQ(runtime.log().lines().size(), 1u);
  EXPECT_EQ(runtime.log().lines()[0].level, Log::Level::Error);
  EXPECT_EQ(runtime.log().lines()[0].text, c.expectedLine);
}

// The log texts are compared whole, so a change of wording in the error messages has to be made
// here as well.
INSTANTIATE_TEST_SUITE_P(
    Table, BindingFailure,
    ::testing::Values(
        FailureCase{
            "unknownOperation",
            {{}, "Recorder", "DoorOpen", CallArgument::None, "", 0.0f},
            false,
            "call to Recorder.DoorOpen on /Recorder failed: the class declares no operation of that name"},
        FailureCase{"unknownClass",
                    {{}, "GamePlay", "Ping", CallArgument::None, "", 0.0f},
                    false,
                    "call to GamePlay.Ping on /Recorder failed: the object has no component of that class"},
        FailureCase{
            "caseMatters",
            {{}, "Recorder", "ping", CallArgument::None, "", 0.0f},
            false,
            "call to Recorder.ping on /Recorder failed: the class declares no operation of that name"},
        FailureCase{"missingArgument",
                    {{}, "Recorder", "Say", CallArgument::None, "", 0.0f},
                    false,
                    "call to Recorder.Say on /Recorder failed: this operation takes an argument"},
        FailureCase{"argumentThatDoesNotFit",
                    {{}, "Recorder", "Volume", CallArgument::String, "loud", 0.0f},
                    false,
                    "call to Recorder.Volume on /Recorder failed: the argument \"loud\" is not a number"},
        // Read as the rest of the game reads numbers; what std::stod let through is refused.
        FailureCase{"numberWithALeadingSpace",
                    {{}, "Recorder", "Volume", CallArgument::String, " 1", 0.0f},
                    false,
                    "call to Recorder.Volume on /Recorder failed: the argument \" 1\" is not a number"},
        FailureCase{"hexNumber",
                    {{}, "Recorder", "Volume", CallArgument::String, "0x10", 0.0f},
                    false,
                    "call to Recorder.Volume on /Recorder failed: the argument \"0x10\" is not a number"},
        FailureCase{"infinity",
                    {{}, "Recorder", "Volume", CallArgument::String, "inf", 0.0f},
                    false,
                    "call to Recorder.Volume on /Recorder failed: the argument \"inf\" is not a number"},
        FailureCase{"noTarget",
                    {{}, "Recorder", "Ping", CallArgument::None, "", 0.0f},
                    true,
                    "call to Recorder.Ping on none failed: the target object is gone or was never set"}),
    [](const auto& info) { return std::string(info.param.name); });

class Calls : public UiFixture {};

// The list holds a handle to the target and not a bare pointer. Once the object is destroyed and a
// frame has run, the handle reads empty, so the line says "none" and not the old path /Other.
TEST_F(Calls, ADestroyedTargetIsReportedNotCalled) {
  GameObject& other = add(std::make_unique<GameObject>("Other"));
  Recorder& gone = other.addComponent<Recorder>();
  CallList list;
  list.add(gone, "Ping");
  runtime.destroy(other);
  frames(1);
  EXPECT_EQ(list.invoke(runtime.log()), 1);
  EXPECT_TRUE(runtime.log().contains("call to Recorder.Ping on none failed: the target object is gone or was never set"));
}

TEST_F(Calls, TheNestedObjectIsNamedByItsPath) {
  // Btn gets no Recorder, so the call is bound to fail: the error line is where the path can be
  // read. Adding by class name accepts this, as the class is looked up when the call runs.
  GameObject& child = recorder->gameObject().createChild("Panel").createChild("Btn");
  CallList list;
  list.add(child, "Recorder", "Ping");
  list.invoke(runtime.log());
  EXPECT_TRUE(runtime.log().contains(
      "call to Recorder.Ping on /Recorder/Panel/Btn failed: the object has no component of that class"));
}

// The button comes with one Say call of its own, and 64 Pings follow. Grow goes in front of them
// and adds 256 more while the press is still running. The recorder hears 1 + 64 = 65 calls, and
// the list ends with 1 + 1 + 64 + 256 = 322.
TEST_F(Calls, ACallThatChangesItsOwnListIsSafe) {
  GameObject& root = canvas("Canvas");
  Button& b = button(root, "Grow", {0, 0}, {10, 10});
  for (int i = 0; i < 64; ++i) b.onClick.add(*recorder, "Ping");
  // Growing the list from inside a call must not disturb the walk over it.
  struct Grower : Behaviour {
    FW_COMPONENT(Grower)
   public:
    CallList* list = nullptr;
    GameObject* target = nullptr;
    void Grow() {
      for (int i = 0; i < 256; ++i) list->add(*target, "Recorder", "Ping");
    }
    // The call list finds Grow by this registered name; without it the call would fail and the
    // list would not grow.
    void reflect(Reflection& r) override { r.operation("Grow", &Grower::Grow); }
  };
  Grower& grower = root.addComponent<Grower>();
  grower.list = &b.onClick;
  grower.target = &recorder->gameObject();
  // Put first on purpose: 65 calls are still to come when the list grows. At the end, the growth
  // would come after all the others had run and would test much less.
  b.onClick.calls.insert(b.onClick.calls.begin(), BoundCall{Ref<GameObject>(root), "Grower", "Grow", CallArgument::None, "", 0.0f});

  ASSERT_TRUE(ui.pressButton(b));
  EXPECT_EQ(recorder->calls.size(), 1u + 64u) << "the calls of this press are the ones listed when it began";
  EXPECT_EQ(b.onClick.size(), 1u + 1u + 64u + 256u);
}

// Walks from the button down to a single argument: the onClick record, its list of calls, then the
// fields of the first call. Each level is reflected into a Reflection of its own.
TEST_F(Calls, AreReachableThroughTheReflection) {
  GameObject& root = canvas("Canvas");
  Button& b = button(root, "Level3", {0, 0}, {10, 10});
  Reflection r(&b);
  b.reflect(r);
  const Field* onClick = r.findField("onClick");
  ASSERT_NE(onClick, nullptr);
  ASSERT_EQ(onClick->kind, Field::Kind::Record);
  Reflection list;
  onClick->reflect(list);
  const Field* calls = list.findField("calls");
  ASSERT_NE(calls, nullptr);
  ASSERT_EQ(calls->size(), 1u);
  Reflection entry;
  calls->element(0).reflect(entry);
  EXPECT_EQ(entry.findField("operation")->get(), Value(std::string("Say")));
  EXPECT_EQ(entry.findField("stringArgument")->get(), Value(std::string("Level3")));
  // The write must reach the live call and not a copy, which the press below proves by saying
  // Level4 although the button was made as Level3.
  EXPECT_TRUE(entry.findField("stringArgument")->set(Value(std::string("Level4"))));
  ui.pressButton(b);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Say:Level4"}));
}

class Sliders : public UiFixture {
 public:
  // A slider 400 pixels wide and 40 high with its corner at (100, 100), standing at its minimum.
  // The range is set before the value, because values are clamped to it, and the value is set
  // silently so that a test starts without events.
  Slider& slider(float min = 0.0f, float max = 1.0f) {
    GameObject& root = canvas("Canvas");
    GameObject& o = root.createChild("Volume");
    o.addComponent<RectLayout>(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(400, 40), Vec2(100, 100));
    Slider& s = o.addComponent<Slider>();
    s.minValue = min;
    s.maxValue = max;
    s.setValueWithoutNotify(min);
    return s;
  }
};

// One change to 0.75 reaches three calls: the first has no argument and gets 0.75, the second
// keeps its own 0.5, and Ping takes none. The subscriber in code hears 0.75 once.
TEST_F(Sliders, ValueEventsPassTheValueUnlessTheCallHasItsOwn) {
  Slider& s = slider();
  s.onValueChanged.add(*recorder, "Volume");
  s.onValueChanged.add(*recorder, "Volume", 0.5f);
  s.onValueChanged.add(*recorder, "Ping");
  std::vector<float> heard;
  s.valueChanged.subscribe([&](float v) { heard.push_back(v); });

  s.setValue(0.75f);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Volume:" + std::to_string(0.75f),
                                                       "Volume:" + std::to_string(0.5f), "Ping"}));
  EXPECT_EQ(heard, (std::vector<float>{0.75f}));
  EXPECT_TRUE(runtime.log().lines().empty());
}

// Of the five sets only the 9.0 notifies: it clamps to 1 and so moves the slider from 0. Setting 1
// again changes nothing, and the last set moves the value silently.
TEST_F(Sliders, OnlyChangesNotify) {
  Slider& s = slider();
  s.onValueChanged.add(*recorder, "Volume");
  s.setValue(0.0f);  // already there
  s.setValue(-3.0f);  // clamps to where it is
  EXPECT_TRUE(recorder->calls.empty());
  s.setValue(9.0f);
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
  s.setValue(1.0f);
  s.setValueWithoutNotify(0.3f);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Volume:" + std::to_string(1.0f)}));
  EXPECT_FLOAT_EQ(s.value(), 0.3f);
}

TEST_F(Sliders, WholeNumbersRound) {
  Slider& s = slider(0.0f, 10.0f);
  s.wholeNumbers = true;
  s.setValue(3.4f);
  EXPECT_FLOAT_EQ(s.value(), 3.0f);
  s.setValue(3.6f);
  EXPECT_FLOAT_EQ(s.value(), 4.0f);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0.4f);
}

// The track runs from x = 100 to 500, so a press at 200 is (200 - 100) / 400 = 0.25 along, and
// 0.25 of the range 0 to 2 is 0.5. The later press at 400 would give 1.5 if the slider still took
// it.
TEST_F(Sliders, APressSetsTheValueAtThatPoint) {
  Slider& s = slider(0.0f, 2.0f);
  s.onValueChanged.add(*recorder, "Volume");
  runtime.input().reportPointerPress({200, 120});  // a quarter of the way along
  frames(1);
  EXPECT_FLOAT_EQ(s.value(), 0.5f);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Volume:" + std::to_string(0.5f)}));

  s.interactable = false;
  runtime.input().reportPointerPress({400, 120});
  frames(1);
  EXPECT_FLOAT_EQ(s.value(), 0.5f);
}

// The slider's object is not in the runtime yet when 0.6 is set, so the value is kept but no call
// is made. Adding the tree does not make up for it either; the first change afterwards notifies.
TEST_F(Sliders, StartValuesSetWhileBuildingDoNotNotify) {
  auto tree = std::make_unique<GameObject>("Menu");
  Slider& s = tree->addComponent<Slider>();
  s.onValueChanged.add(*recorder, "Volume");
  s.setValue(0.6f);
  EXPECT_FLOAT_EQ(s.value(), 0.6f);
  add(std::move(tree));
  EXPECT_TRUE(recorder->calls.empty());
  s.setValue(0.2f);
  EXPECT_EQ(recorder->calls.size(), 1u);
}

}  // namespace
}  // namespace fw::test
