/*
 * Checks that a script's members can be listed, read, written and called by name. The script
 * declares them in reflect(), a Reflection collects the entries, and the tests go through those
 * entries and then look at the object itself for the effect. Everything passed in or out is a
 * Value, which describe() turns into text for comparison. The entries reach into the live object
 * rather than holding copies, so the scene with the script has to be open before anything is
 * reflected. Two tables cover the conversions; single tests cover lists, records, references,
 * statics, overloads, sequences and the registry.
 */
#include "engine/core/reflection.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>

#include "core_fixture.hpp"
#include "engine/core/script_registry.hpp"

namespace fw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Has no base class: a reflect member is all a nested record needs to list its own fields.
struct Door {
  float openTime = 0.0f;  // seconds
  bool open = false;
  void reflect(Reflection& r) {
    r.field("openTime", openTime);
    r.field("open", open);
  }
};

// A script as the game writes them: plain fields, references, lists, a
// nested record, statics and operations of every shape a control calls.
class Bus final : public Behaviour {
  FW_COMPONENT(Bus)
 public:
  int laps = 0;
  float speed = 0.0f;
  std::string label;
  bool lit = false;
  Vec3 spawn{0.0f};
  std::optional<float> limit;  // km/h, none without one
  Ref<GameObject> stop;
  Ref<Recorder> driver;
  std::vector<int> seats{1, 2, 3};
  // Two empty references, so the list has elements to assign to from the start.
  std::vector<Ref<GameObject>> stops{nullptr, nullptr};
  std::array<float, 2> mirrors{0.5f, 0.25f};
  Door door;
  std::vector<Door> doors{Door{}, Door{}};
  // Registered through flags, not field, so the byte reads and writes as a boolean instead of a
  // number.
  std::uint8_t horn = 0;                  // a flag
  std::vector<std::uint8_t> lamps{0, 1};  // flags

  // Statics outlive each test and its scene, which is why the ReflectionWorld constructor resets
  // them.
  static inline int Count = 0;
  static inline Ref<Bus> Instance;

  // Log of the operations with their arguments as received, so a test sees both that a call
  // arrived and what its argument was converted to.
  std::vector<std::string> calls;

  // Runs in the load frame, so Instance is set as soon as the scene with the bus has been opened.
  void Awake() override { Instance = this; }
  void Honk() { calls.push_back("Honk"); }
  void Say(std::string text) { calls.push_back("Say:" + text); }
  // Same job as Say, but with a const reference parameter, so both ways of declaring a text
  // argument are covered.
  void Shout(const std::string& text) { calls.push_back("Shout:" + text); }
  void SetSpeed(float value) { calls.push_back("SetSpeed:" + describe(static_cast<double>(value))); }
  void SetLaps(int value) { calls.push_back("SetLaps:" + std::to_string(value)); }
  void Light(bool on) { calls.push_back(on ? "Light:on" : "Light:off"); }
  void Board(int seat, bool fast, Vec3 at, std::function<void()> done) {
    calls.push_back("Board:" + std::to_string(seat) + (fast ? ",fast," : ",slow,") + describe(Value(at)));
    // A caller may pass an empty callback, and calling an empty std::function would throw.
    if (done) done();
  }
  void Toot() { calls.push_back("Toot"); }
  void Toot(int times) { calls.push_back("Toot:" + std::to_string(times)); }
  // Coroutine that runs up to the wait as soon as it is started. The second log line appears only
  // once 0.1 seconds have passed in later frames.
  Sequence Depart() {
    calls.push_back("Depart.begin");
    co_await Wait(0.1);
    calls.push_back("Depart.end");
  }

  // The order of these calls is the order in which fieldNames lists the fields, so moving a line
  // changes what the listing test expects.
  void reflect(Reflection& r) override {
    r.field("laps", laps);
    r.field("speed", speed);
    r.field("label", label);
    r.field("lit", lit);
    r.field("spawn", spawn);
    r.field("limit", limit);
    r.field("stop", stop);
    r.field("driver", driver);
    r.field("seats", seats);
    r.field("stops", stops);
    r.field("mirrors", mirrors);
    r.field("door", door);
    r.field("doors", doors);
    r.flags("horn", horn);
    r.flags("lamps", lamps);
    r.operation("Honk", &Bus::Honk);
    r.operation("Board", &Bus::Board);
    // The cast picks one overload, since &Bus::Toot alone is ambiguous. Both are registered under
    // the same name and told apart by their number of arguments.
    r.operation("Toot", static_cast<void (Bus::*)()>(&Bus::Toot));
    r.operation("Toot", static_cast<void (Bus::*)(int)>(&Bus::Toot));
    r.operation("Say", &Bus::Say);
    r.operation("Shout", &Bus::Shout);
    r.operation("SetSpeed", &Bus::SetSpeed);
    r.operation("SetLaps", &Bus::SetLaps);
    r.operation("Light", &Bus::Light);
    r.operation("Depart", &Bus::Depart);
  }
  // Static, so it can be called without a bus; it may therefore list only static members.
  static void reflectStatics(Reflection& r) {
    r.field("Count", Count);
    r.field("Instance", Instance);
  }
};

class ReflectionWorld : public CoreWorld {
 public:
  ReflectionWorld() {
    Bus::Count = 0;
    Bus::Instance = nullptr;
    // Each root serves a conversion: the stops are plain targets, Driver carries a recorder, and
    // Empty has no component, for the case where a component reference must refuse the object.
    addScene("Depot", [this](Scene& s) {
      s.createRoot("Bus").addComponent<Bus>();
      s.createRoot("Stop1");
      s.createRoot("Stop2");
      record(s.createRoot("Driver"), "driver");
      s.createRoot("Empty");
    });
    // An empty scene to switch to, so that the objects of Depot go away.
    addScene("Elsewhere", [](Scene&) {});
  }
  // Looks the bus up anew on each call, so it works only while Depot is open and the bus exists.
  Bus& bus() { return *object("Bus").getComponent<Bus>(); }
  Value objectValue(std::string_view path) { return Ref<GameObject>(&object(path)); }
  // Takes the first component in the list, so the object must have at least one; Empty would not
  // do here.
  Value componentValue(std::string_view path) { return Ref<Component>(object(path).components().front().get()); }
};

class ReflectionTest : public ::testing::Test, public ReflectionWorld {
 protected:
  // The scenes were registered by the base class constructor, so they can be opened here. The two
  // table fixtures have no SetUp and open the scene in the test body.
  void SetUp() override { open("Depot"); }
};

// --- Fields

struct FieldCase {
  std::string name;
  std::string field;
  // A function and not a stored value, because the table is built before any scene exists and
  // references to objects can be made only once one is open.
  std::function<Value(ReflectionWorld&)> value;
  // The result set must return. On false the field has to keep what it held, which readBack then
  // shows.
  bool accepted;
  std::string readBack;  // describe() of the field afterwards
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldTable : public ::testing::TestWithParam<FieldCase>, public ReflectionWorld {};

TEST_P(FieldTable, SetConvertsOrRefusesAndGetReadsBack) {
  const FieldCase& c = GetParam();
  open("Depot");
  // Creating the Reflection lists nothing yet; the reflect call on the next line fills it.
  Reflection r(&bus());
  bus().reflect(r);
  const Field* field = r.findField(c.field);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->kind, Field::Kind::Scalar);
  EXPECT_EQ(field->set(c.value(*this)), c.accepted);
  EXPECT_EQ(describe(field->get()), c.readBack);
}

// Converts right at the call, so the lambdas in the table return a Value directly.
Value value(Value v) { return v; }

// Each row starts from a fresh bus, so a refused row reads back the member's initial value, such
// as 0 for laps. A component reference also accepts an object and picks the matching component on
// it: Driver yields "/Driver|Recorder", while Empty has none and is refused.
const FieldCase kFields[] = {
    {"IntFromInt", "laps", [](auto&) { return value(std::int64_t{3}); }, true, "3"},
    {"IntFromString", "laps", [](auto&) { return value(std::string("3")); }, false, "0"},
    {"FloatFromDouble", "speed", [](auto&) { return value(12.5); }, true, "12.5"},
    {"FloatFromInt", "speed", [](auto&) { return value(std::int64_t{-4}); }, true, "-4"},
    {"FloatFromVector", "speed", [](auto&) { return value(Vec3(1.0f)); }, false, "0"},
    {"StringFromString", "label", [](auto&) { return value(std::string("Route 7")); }, true, "\"Route 7\""},
    {"StringFromNumber", "label", [](auto&) { return value(5.0); }, false, "\"\""},
    {"BoolFromBool", "lit", [](auto&) { return value(true); }, true, "true"},
    {"BoolFromNonZero", "lit", [](auto&) { return value(std::int64_t{2}); }, true, "true"},
    {"BoolFromString", "lit", [](auto&) { return value(std::string("yes")); }, false, "false"},
    {"VectorFromVector", "spawn", [](auto&) { return value(Vec3(1, 2, 3)); }, true, "(1, 2, 3)"},
    {"VectorFromNumber", "spawn", [](auto&) { return value(1.0); }, false, "(0, 0, 0)"},
    {"OptionalFromNumber", "limit", [](auto&) { return value(40.0); }, true, "40"},
    {"OptionalFromNone", "limit", [](auto&) { return value(std::monostate{}); }, true, "none"},
    {"OptionalFromString", "limit", [](auto&) { return value(std::string("40")); }, false, "none"},
    {"ObjectFromObject", "stop", [](ReflectionWorld& w) { return w.objectValue("Stop1"); }, true, "/Stop1"},
    {"ObjectFromComponent", "stop", [](ReflectionWorld& w) { return w.componentValue("Driver"); }, true, "/Driver"},
    {"ObjectFromNone", "stop", [](auto&) { return value(std::monostate{}); }, true, "none"},
    {"ObjectFromString", "stop", [](auto&) { return value(std::string("Stop1")); }, false, "none"},
    {"ComponentFromItsObject", "driver", [](ReflectionWorld& w) { return w.objectValue("Driver"); }, true,
     "/Driver|Recorder"},
    {"ComponentFromComponent", "driver", [](ReflectionWorld& w) { return w.componentValue("Driver"); }, true,
     "/Driver|Recorder"},
    {"ComponentFromAnObjectWithoutOne", "driver", [](ReflectionWorld& w) { return w.objectValue("Empty"); }, false,
     "none"},
    {"ComponentFromAnotherClass", "driver", [](ReflectionWorld& w) { return w.componentValue("Bus"); }, false,
     "none"},
};
INSTANTIATE_TEST_SUITE_P(Reflection, FieldTable, ::testing::ValuesIn(kFields), CaseName());

TEST_F(ReflectionTest, FieldsAreListedInDeclarationOrder) {
  Reflection r(&bus());
  bus().reflect(r);
  EXPECT_THAT(r.fieldNames(), ElementsAre("laps", "speed", "label", "lit", "spawn", "limit", "stop", "driver", "seats",
                                          "stops", "mirrors", "door", "doors", "horn", "lamps"));
  // Names are matched with their case, for fields and operations alike.
  EXPECT_EQ(r.findField("Laps"), nullptr);
  EXPECT_EQ(r.findOperation("honk"), nullptr);
  EXPECT_EQ(object("Bus").componentByClass("Bus"), &bus());
}

TEST_F(ReflectionTest, ListsReachTheirElements) {
  Reflection r(&bus());
  bus().reflect(r);
  // The entry belongs to the Reflection, so this reference is good only as long as r lives.
  const Field& seats = *r.findField("seats");
  ASSERT_EQ(seats.kind, Field::Kind::Array);
  ASSERT_EQ(seats.size(), 3u);
  EXPECT_EQ(describe(seats.element(1).get()), "2");
  // Writes straight into the vector of the bus; the next line finds 7 between the untouched
  // neighbours 1 and 3.
  EXPECT_TRUE(seats.element(1).set(std::int64_t{7}));
  EXPECT_THAT(bus().seats, ElementsAre(1, 7, 3));
  // The list as a whole takes no scalar.
  EXPECT_FALSE(seats.set(std::int64_t{7}));

  const Field& stops = *r.findField("stops");
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_TRUE(stops.element(1).set(objectValue("Stop2")));
  EXPECT_EQ(bus().stops[1].get(), &object("Stop2"));
  EXPECT_EQ(describe(stops.element(0).get()), "none");

  const Field& mirrors = *r.findField("mirrors");
  ASSERT_EQ(mirrors.size(), 2u);
  EXPECT_EQ(describe(mirrors.element(1).get()), "0.25");

  // A list grown by the script after reflecting is seen at its new size.
  bus().seats.push_back(4);
  EXPECT_EQ(seats.size(), 4u);
}

TEST_F(ReflectionTest, NestedRecordsReflectTheirOwnFields) {
  Reflection r(&bus());
  bus().reflect(r);
  const Field& door = *r.findField("door");
  ASSERT_EQ(door.kind, Field::Kind::Record);
  // Created without a script, since a record is not one. The reflect call adds the fields of the
  // door inside the bus, so writing 2.5 through inner changes bus().door itself.
  Reflection inner;
  door.reflect(inner);
  EXPECT_THAT(inner.fieldNames(), ElementsAre("openTime", "open"));
  EXPECT_TRUE(inner.findField("openTime")->set(2.5));
  EXPECT_FLOAT_EQ(bus().door.openTime, 2.5f);

  const Field& doors = *r.findField("doors");
  const Field second = doors.element(1);
  ASSERT_EQ(second.kind, Field::Kind::Record);
  Reflection secondDoor;
  second.reflect(secondDoor);
  // Only the second door may change; the first is checked as well, to show that each element's
  // entries lead to its own record.
  EXPECT_TRUE(secondDoor.findField("open")->set(true));
  EXPECT_TRUE(bus().doors[1].open);
  EXPECT_FALSE(bus().doors[0].open);
}

TEST_F(ReflectionTest, ReferenceFieldsReadEmptyOnceTheTargetIsDestroyed) {
  Reflection r(&bus());
  bus().reflect(r);
  ASSERT_TRUE(r.findField("stop")->set(objectValue("Stop1")));
  // Given as an object but stored as the Recorder found on it, so both kinds of reference are
  // tested for losing their target.
  ASSERT_TRUE(r.findField("driver")->set(objectValue("Driver")));
  runtime.destroy(object("Stop1"));
  runtime.destroy(object("Driver"));
  step();
  EXPECT_EQ(describe(r.findField("stop")->get()), "none");
  EXPECT_EQ(describe(r.findField("driver")->get()), "none");
}

TEST_F(ReflectionTest, StaticFieldsNeedNoInstance) {
  Reflection statics;
  Bus::reflectStatics(statics);
  const Field& count = *statics.findField("Count");
  EXPECT_TRUE(count.set(std::int64_t{42}));
  EXPECT_EQ(Bus::Count, 42);
  // Awake stored the bus during loading, and the text shows its path followed by its class.
  EXPECT_EQ(describe(statics.findField("Instance")->get()), "/Bus|Bus");
  // Operations declared without an instance are left out rather than bound to nothing.
  statics.operation("Honk", &Bus::Honk);
  EXPECT_EQ(statics.findOperation("Honk"), nullptr);
}

// --- Operations

struct OperationCase {
  std::string name;
  std::string operation;
  // Without a value the operation receives a null pointer, meaning that the control passes no
  // argument at all.
  std::optional<Value> argument;
  bool accepted;
  // The log the bus must hold afterwards; it is empty for a refused call, since the method must
  // not run with a bad argument.
  std::vector<std::string> calls;
  std::string error;
};
void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

class OperationTable : public ::testing::TestWithParam<OperationCase>, public ReflectionWorld {};

TEST_P(OperationTable, CallsWithTheControlsArgument) {
  const OperationCase& c = GetParam();
  open("Depot");
  Reflection r(&bus());
  bus().reflect(r);
  const Operation* op = r.findOperation(c.operation);
  ASSERT_NE(op, nullptr);
  std::string error;
  // The call operator is the form for controls: one optional argument by pointer, and a place for
  // the error text, which must stay empty on success.
  EXPECT_EQ((*op)(c.argument ? &*c.argument : nullptr, &error), c.accepted);
  EXPECT_EQ(bus().calls, c.calls);
  EXPECT_EQ(error, c.error);
}

// Has to stay above kOperations: globals in one file are initialised in the order they are
// defined, and the table copies this text.
const std::string kNeedsArgument = "this operation takes an argument";
std::string notANumber(const std::string& text) { return "the argument \"" + text + "\" is not a number"; }
// Arguments convert only if nothing is lost. The text "0.75" becomes 0.75, but 2.5 is refused as a
// lap count rather than rounded, and 1 << 40 = 1099511627776 does not fit an int. A text parameter
// takes numbers too, so 3 arrives as "3", and an operation without parameters ignores whatever it
// is given.
const OperationCase kOperations[] = {
    {"NoArgument", "Honk", std::nullopt, true, {"Honk"}, ""},
    {"NoArgumentIgnoresAGivenOne", "Honk", Value(std::string("play")), true, {"Honk"}, ""},
    {"StringCommand", "Say", Value(std::string("Outdoor")), true, {"Say:Outdoor"}, ""},
    {"StringByReference", "Shout", Value(std::string("yes")), true, {"Shout:yes"}, ""},
    {"StringFromAWholeNumber", "Say", Value(std::int64_t{3}), true, {"Say:3"}, ""},
    {"StringFromAFraction", "Say", Value(0.5), true, {"Say:0.5"}, ""},
    {"StringMissing", "Say", std::nullopt, false, {}, kNeedsArgument},
    {"FloatFromNumber", "SetSpeed", Value(2.5), true, {"SetSpeed:2.5"}, ""},
    {"FloatFromNumericText", "SetSpeed", Value(std::string("0.75")), true, {"SetSpeed:0.75"}, ""},
    {"FloatFromNegativeText", "SetSpeed", Value(std::string("-2")), true, {"SetSpeed:-2"}, ""},
    {"FloatFromWords", "SetSpeed", Value(std::string("fast")), false, {}, notANumber("fast")},
    {"FloatFromTextWithTrailingWords",
     "SetSpeed",
     Value(std::string("2.5 km/h")),
     false,
     {},
     notANumber("2.5 km/h")},
    {"FloatFromEmptyText", "SetSpeed", Value(std::string()), false, {}, notANumber("")},
    // Read as the rest of the game reads numbers: the whole text, nothing around it.
    {"FloatFromTextWithALeadingSpace", "SetSpeed", Value(std::string(" 1")), false, {}, notANumber(" 1")},
    {"FloatFromTextWithAPlus", "SetSpeed", Value(std::string("+1")), false, {}, notANumber("+1")},
    {"FloatFromNan", "SetSpeed", Value(std::string("nan")), false, {}, notANumber("nan")},
    {"FloatFromInfinity", "SetSpeed", Value(std::string("inf")), false, {}, notANumber("inf")},
    {"FloatFromHex", "SetSpeed", Value(std::string("0x10")), false, {}, notANumber("0x10")},
    {"FloatFromAnObject",
     "SetSpeed",
     Value(Ref<GameObject>()),
     false,
     {},
     "the argument none is not a number"},
    {"FloatMissing", "SetSpeed", std::nullopt, false, {}, kNeedsArgument},
    {"IntFromNumber", "SetLaps", Value(std::int64_t{3}), true, {"SetLaps:3"}, ""},
    {"IntFromWholeText", "SetLaps", Value(std::string("12")), true, {"SetLaps:12"}, ""},
    {"IntFromAFraction", "SetLaps", Value(2.5), false, {}, "the argument 2.5 is not a whole number"},
    {"IntOutOfRange",
     "SetLaps",
     Value(std::int64_t{1} << 40),
     false,
     {},
     "argument 1: 1099511627776 is out of range"},
    {"BoolFromNumber", "Light", Value(std::int64_t{1}), true, {"Light:on"}, ""},
    {"BoolFromFalse", "Light", Value(false), true, {"Light:off"}, ""},
    {"BoolFromText", "Light", Value(std::string("true")), true, {"Light:on"}, ""},
};
INSTANTIATE_TEST_SUITE_P(Reflection, OperationTable, ::testing::ValuesIn(kOperations), CaseName());

TEST_F(ReflectionTest, OperationsTakeSeveralArgumentsOfEveryKind) {
  Reflection r(&bus());
  bus().reflect(r);
  const Operation& board = *r.findOperation("Board");
  EXPECT_THAT(board.parameters(), ElementsAre(ParameterKind::Integer, ParameterKind::Boolean,
                                              ParameterKind::Vector, ParameterKind::Callback));
  int done = 0;
  // The callback counts its calls, so done == 1 proves that Board received a working function and
  // not an empty one.
  const std::vector<Value> args{std::int64_t{4}, true, Vec3(1, 2, 3), Callback{[&] { ++done; }}};
  std::string error;
  ASSERT_TRUE(board.call(args, &error)) << error;
  EXPECT_THAT(bus().calls, ElementsAre("Board:4,fast,(1, 2, 3)"));
  EXPECT_EQ(done, 1);

  // Passing only the first three values must fail on the count, before any of them is used.
  EXPECT_FALSE(board.call(std::span(args).first(3), &error));
  EXPECT_EQ(error, "it takes 4 arguments, not 3");
  // The first two values are exchanged. Here a boolean does not pass for a whole number, and the
  // message counts arguments from 1.
  const std::vector<Value> swapped{true, std::int64_t{4}, Vec3(0.0f), Callback{}};
  EXPECT_FALSE(board.call(swapped, &error));
  EXPECT_EQ(error, "argument 1: true is not a whole number");
  // A control passes one argument at most.
  EXPECT_FALSE(board(nullptr, &error));
  EXPECT_EQ(error, "this operation takes 4 arguments; a control passes one");
  // Still the single entry of the successful call, so none of the three refused ones reached
  // Board.
  EXPECT_EQ(bus().calls.size(), 1u);
}

TEST_F(ReflectionTest, OverloadsAreToldApartByTheirNumberOfArguments) {
  Reflection r(&bus());
  bus().reflect(r);
  EXPECT_THAT(r.aritiesOf("Toot"), ElementsAre(0u, 1u));
  // Kept in a variable because the span only points at the value, which must outlive the call.
  const Value twice = std::int64_t{2};
  ASSERT_TRUE(r.findOperation("Toot", 1)->call(std::span(&twice, 1), nullptr));
  ASSERT_TRUE(r.findOperation("Toot", 0)->call({}, nullptr));
  // No overload takes two arguments, and the lookup must not fall back to another one with the
  // same name.
  EXPECT_EQ(r.findOperation("Toot", 2), nullptr);
  EXPECT_THAT(bus().calls, ElementsAre("Toot:2", "Toot"));
}

TEST_F(ReflectionTest, FlagsReadAndWriteAsBooleans) {
  Reflection r(&bus());
  bus().reflect(r);
  EXPECT_EQ(r.findField("horn")->get(), Value(false));
  EXPECT_TRUE(r.findField("horn")->set(true));
  // The byte itself must become 1, not just read back as true.
  EXPECT_EQ(bus().horn, 1);
  const Field& lamps = *r.findField("lamps");
  ASSERT_EQ(lamps.kind, Field::Kind::Array);
  EXPECT_EQ(lamps.element(1).get(), Value(true));
  EXPECT_TRUE(lamps.element(0).set(true));
  EXPECT_THAT(bus().lamps, ElementsAre(1, 1));
}

TEST_F(ReflectionTest, OperationReturningASequenceStartsItOnTheScript) {
  Reflection r(&bus());
  bus().reflect(r);
  // The sequence begins within the call, so the first log line is there before any frame is
  // stepped.
  ASSERT_TRUE((*r.findOperation("Depart"))(nullptr, nullptr));
  EXPECT_THAT(bus().calls, ElementsAre("Depart.begin"));
  EXPECT_EQ(bus().runningSequences(), 1);
  // Enough frames to outlast the 0.1 second wait in Depart, after which the bus must count no
  // running sequence.
  step(6);
  EXPECT_THAT(bus().calls, ElementsAre("Depart.begin", "Depart.end"));
  EXPECT_EQ(bus().runningSequences(), 0);
}

TEST_F(ReflectionTest, OperationOfADestroyedScriptIsRefused) {
  Reflection r(&bus());
  bus().reflect(r);
  // A copy kept while its script goes away. It has to notice this itself and refuse, as calling
  // the method would touch a destroyed object.
  const Operation honk = *r.findOperation("Honk");
  runtime.loadScene("Elsewhere");
  step();
  std::string error;
  EXPECT_FALSE(honk(nullptr, &error));
  EXPECT_EQ(error, "the object was destroyed");
  // The error text is optional; without a place for it the call must still be refused.
  EXPECT_FALSE(honk(nullptr, nullptr));
}

// --- The registry of script classes

TEST_F(ReflectionTest, RegistryFindsStaticsAndTheInstance) {
  ScriptRegistry& scripts = runtime.scripts();
  // Bus has a static Instance and a reflectStatics, and its entry offers both. Recorder's entry
  // leaves both functions empty, so they must be tested before they are called.
  scripts.add<Bus>("Bus");
  scripts.add<Recorder>("Recorder");

  const ScriptRegistry::Entry* busEntry = scripts.find("Bus");
  ASSERT_NE(busEntry, nullptr);
  ASSERT_TRUE(busEntry->instance);
  ASSERT_TRUE(busEntry->reflectStatics);
  // A function and not a stored pointer: each call reads the current state, which is why the same
  // entry returns null after the scene has changed.
  EXPECT_EQ(busEntry->instance(), &bus());
  Reflection statics;
  busEntry->reflectStatics(statics);
  EXPECT_NE(statics.findField("Count"), nullptr);

  const ScriptRegistry::Entry* plain = scripts.find("Recorder");
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->instance);
  EXPECT_FALSE(plain->reflectStatics);
  EXPECT_EQ(scripts.find("bus"), nullptr);
  EXPECT_EQ(scripts.entries().size(), 2u);

  // The instance left over from an unloaded scene reads as none.
  runtime.loadScene("Elsewhere");
  step();
  EXPECT_EQ(busEntry->instance(), nullptr);
}

// A date and time (an ad's expiry) reads and writes as seconds since 1970.
TEST(ReflectionTime, ADateReadsAsSecondsSinceTheEpoch) {
  struct Expiry {
    // Starts a quarter of a second past a whole one, so reading 1740821400.25 shows that the
    // fraction is kept.
    std::chrono::system_clock::time_point at{std::chrono::seconds(1740821400) + std::chrono::milliseconds(250)};
    void reflect(Reflection& r) { r.field("at", at); }
  } expiry;
  // No script stands behind this struct, so null is passed; fields work without one.
  Reflection r(nullptr);
  expiry.reflect(r);
  const Field* at = r.findField("at");
  ASSERT_NE(at, nullptr);
  EXPECT_DOUBLE_EQ(toNumber(at->get()), 1740821400.25);
  EXPECT_TRUE(at->set(Value(std::int64_t{60})));
  // Writing 60 replaces the old time altogether and gives one minute after the epoch.
  EXPECT_EQ(expiry.at, std::chrono::system_clock::time_point(std::chrono::minutes(1)));
  EXPECT_FALSE(at->set(Value(std::string("tomorrow"))));
}

// Booleans count as numbers here, text does not, even if it reads "2"; toNumber then gives 0. This
// is stricter than operation arguments, where numeric text is converted.
TEST(ValueTest, NumbersAndObjectsConvert) {
  EXPECT_TRUE(isNumber(Value(true)));
  EXPECT_TRUE(isNumber(Value(std::int64_t{2})));
  EXPECT_FALSE(isNumber(Value(std::string("2"))));
  EXPECT_EQ(toNumber(Value(std::int64_t{-2})), -2.0);
  EXPECT_EQ(toNumber(Value(std::string("2"))), 0.0);
  // A value that holds no object yields null, not an error.
  EXPECT_EQ(toObject(Value(1.0)), nullptr);
  EXPECT_EQ(describe(Value()), "none");
  EXPECT_EQ(describe(Value(Color{1, 0, 0.5f, 1})), "(1, 0, 0.5, 1)");
}

}  // namespace
}  // namespace fw::test
