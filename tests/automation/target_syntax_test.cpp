/*
 * Checks the target parser by itself, with no runtime or scene, so the names in the tables need
 * not exist anywhere. Well-formed text goes through parseTarget, and shape() flattens the result
 * into one line that is compared with the expected picture. Malformed text must throw
 * TargetSyntaxError with a message that quotes the text and says what was expected. A new kind of
 * base or step needs a case in shape() before a table row can show it.
 */
#include <gtest/gtest.h>

#include "automation/target.hpp"

namespace fareway::scenario {
namespace {

// A compact picture of a parsed target: base, then one token a step.
std::string shape(const TargetExpr& t) {
  using B = TargetExpr::Base;
  using K = TargetExpr::Step::Kind;
  std::string s;
  // There is no default case, so a base not listed here would leave the picture without its first
  // part.
  switch (t.base) {
    case B::Path:
      // The colon is written even when no scene is given, so "/Root" becomes path(:/Root) and
      // can't be mistaken for a path with a scene.
      s = "path(" + t.scene + ":";
      for (const auto& p : t.path) s += "/" + p;
      s += ")";
      break;
    case B::Class:
      s = "class(" + t.name + ")";
      break;
    case B::ClassAt:
      s = "class(" + t.name + "#" + std::to_string(t.index) + ")";
      break;
    case B::Tag:
      s = "tag(" + t.name + ")";
      break;
    case B::Binding:
      s = "bound(" + t.name + ")";
      break;
  }
  // Steps are written in the order they are to be followed. Braces mark where a name starts and
  // ends, and numbers stand bare, so a child named by text and a child picked by number look
  // different.
  for (const auto& st : t.steps) {
    switch (st.kind) {
      case K::Field:
        s += " .{" + st.name + "}";
        break;
      case K::Index:
        s += " [" + std::to_string(st.index) + "]";
        break;
      case K::Child:
        s += " /{" + st.name + "}";
        break;
      case K::ChildAt:
        s += " /#" + std::to_string(st.index);
        break;
      case K::Parent:
        s += " /..";
        break;
      case K::Root:
        s += " /^";
        break;
      case K::Component:
        s += " |{" + st.name + "}";
        break;
    }
  }
  return s;
}

// The second string is the exact picture shape() must give, spaces included.
struct SyntaxCase {
  std::string text;
  std::string shape;
};

class TargetForms : public ::testing::TestWithParam<SyntaxCase> {};

// Comparing one string checks the base, the names, the numbers and the order of steps together,
// and a failure prints both pictures in full.
TEST_P(TargetForms, ParseIntoBaseAndSteps) {
  EXPECT_EQ(shape(parseTarget(GetParam().text)), GetParam().shape);
}

// Leading names belong to the path until a '#n', '..' or '^' appears; from there on, names are
// child steps. So "/Bus/../Stops/Pickup" keeps only Bus in its path and takes three steps. Inside
// a path a dot is part of the name, as in Chunk.001, which is why a field of an object is reached
// through '|' and a class.
INSTANTIATE_TEST_SUITE_P(
    EveryForm, TargetForms,
    ::testing::Values(SyntaxCase{"/Root", "path(:/Root)"},
                      SyntaxCase{"/Root/Child/Grandchild", "path(:/Root/Child/Grandchild)"},
                      SyntaxCase{"/Road/Chunk.001/Exit", "path(:/Road/Chunk.001/Exit)"},
                      SyntaxCase{"GamePlay:/Canvas/Pause", "path(GamePlay:/Canvas/Pause)"},
                      SyntaxCase{"GamePlay", "class(GamePlay)"},
                      SyntaxCase{"GamePlay.pausePanel", "class(GamePlay) .{pausePanel}"},
                      SyntaxCase{"AdsController._LoadingAdStuff.Canvas",
                                 "class(AdsController) .{_LoadingAdStuff} .{Canvas}"},
                      SyntaxCase{"TriggerExit#0", "class(TriggerExit#0)"},
                      SyntaxCase{"TriggerExit#12.done", "class(TriggerExit#12) .{done}"},
                      SyntaxCase{"Level.stops[2]", "class(Level) .{stops} [2]"},
                      SyntaxCase{"Level.stops[2].pos", "class(Level) .{stops} [2] .{pos}"},
                      SyntaxCase{"GamePlay.panel/Title", "class(GamePlay) .{panel} /{Title}"},
                      SyntaxCase{"/Bus/#1", "path(:/Bus) /#1"},
                      SyntaxCase{"/Bus/Door/..", "path(:/Bus/Door) /.."},
                      SyntaxCase{"/Bus/Door/^", "path(:/Bus/Door) /^"},
                      SyntaxCase{"/Bus/../Stops/Pickup", "path(:/Bus) /.. /{Stops} /{Pickup}"},
                      SyntaxCase{"/Passengers/#0|Walker.speed", "path(:/Passengers) /#0 |{Walker} .{speed}"},
                      SyntaxCase{"/Bus|Walker", "path(:/Bus) |{Walker}"},
                      SyntaxCase{"@Player", "tag(Player)"},
                      SyntaxCase{"@Player/Door|Animator", "tag(Player) /{Door} |{Animator}"},
                      SyntaxCase{"$bus", "bound(bus)"}, SyntaxCase{"$bus.speed", "bound(bus) .{speed}"},
                      SyntaxCase{"$bus/Seat/^", "bound(bus) /{Seat} /^"}));

struct BadTarget {
  std::string text;
  std::string reason;
};

class BadTargets : public ::testing::TestWithParam<BadTarget> {};

// FAIL() reports text that was wrongly accepted. It records a failure and returns rather than
// throwing TargetSyntaxError, so the catch below doesn't hide it. An exception of another type is
// not caught here and fails the test as well.
TEST_P(BadTargets, AreRefusedWithWhatWasExpected) {
  try {
    parseTarget(GetParam().text);
    FAIL() << "accepted " << GetParam().text;
  } catch (const TargetSyntaxError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().text), std::string::npos) << e.what();
  }
}

// These fail on their form alone. "/.." is refused because no root name comes before the step up,
// whereas "/World/.." parses and can fail only when it meets a scene.
INSTANTIATE_TEST_SUITE_P(
    Syntax, BadTargets,
    ::testing::Values(BadTarget{"/", "an object name"}, BadTarget{"/A//B", "an object name"},
                      BadTarget{"/..", "a root object's name first"}, BadTarget{"Class.", "a field name"},
                      BadTarget{"Class#", "an instance number"}, BadTarget{"Class.f[", "an entry number"},
                      BadTarget{"Class.f[1", "']'"}, BadTarget{"Class.f[x]", "an entry number"},
                      BadTarget{"$", "a name after '$'"}, BadTarget{"@", "a tag"},
                      BadTarget{"9lives", "a script class name"},
                      BadTarget{"Class|", "a component class name"},
                      BadTarget{"Class-x", "'.field', '[i]', '/child' or '|Class'"},
                      BadTarget{"Scene:Root", "a path starting with '/'"},
                      BadTarget{"/A/#x", "a child number"}));

}  // namespace
}  // namespace fareway::scenario
