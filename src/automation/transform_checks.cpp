// Checks of where objects are: world position and rotation, local scale,
// parents, and movement since a `mark`.

#include <cmath>

#include "automation/check_helpers.hpp"
#include "automation/scenario_commands.hpp"
#include "automation/value_match.hpp"
#include "engine/core/runtime.hpp"

namespace fareway::scenario {

namespace {

std::string vec(const fw::Vec3& v, double tol) { return formatTuple({v.x, v.y, v.z}, tol); }

// Each axis is compared by itself, so the tolerance is a box and not a sphere: with 0.1,
// differences of 0.09 on all three axes pass, although the points are about 0.156 apart.
bool near(const fw::Vec3& a, const fw::Vec3& b, double tol) {
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(static_cast<double>(a[i]) - static_cast<double>(b[i])) > tol) return false;
  }
  return true;
}

// Degrees between two rotations, 0 to 180; in double so that a tolerance of
// 1e-4 degrees means what it says.
double degreesBetween(const fw::Quat& a, const fw::Quat& b) {
  // The glm constructor takes w first.
  const glm::dquat qa(a.w, a.x, a.y, a.z);
  const glm::dquat qb(b.w, b.x, b.y, b.z);
  // The rotation that leads from a to b. Normalizing removes the drift in length that float
  // quaternions pick up.
  const glm::dquat d = glm::normalize(glm::inverse(qa) * qb);
  const double v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // v is the sine of half the angle and |d.w| the cosine: for a quarter turn both are about 0.707,
  // atan2 gives 45 degrees and doubling gives 90. The absolute value makes q and -q, which are the
  // same rotation, agree and caps the result at 180. atan2 stays precise near zero, where an
  // arccosine of w would not.
  return glm::degrees(2.0 * std::atan2(v, std::fabs(d.w)));
}

fw::Vec3 readVec3(ArgumentReader& args) {
  const double x = args.number("X");
  const double y = args.number("Y");
  const double z = args.number("Z");
  // Narrowed to float like the engine's own vectors, so a written 0.1 equals a stored 0.1f exactly
  // instead of differing by the rounding.
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// The words are read once, in the order of the usage line. The returned function holds copies and
// looks the target up whenever it is called, so it sees the object as it is then. The checks below
// follow the same pattern.
CheckFn parsePosition(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const fw::Vec3 want = readVec3(args);
  const double tol = args.tolerance().value_or(kDefaultTolerance);
  return [t, want, tol](ScenarioContext& ctx) -> CheckResult {
    const fw::Vec3 is = ctx.object(t).transform().position();
    return {near(is, want, tol), t.text + " at " + vec(want, tol), vec(is, tol)};
  };
}

CheckFn parseRotation(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const fw::Vec3 want = readVec3(args);
  const double tol = args.tolerance().value_or(kDefaultTolerance);
  return [t, want, tol](ScenarioContext& ctx) -> CheckResult {
    const fw::Quat is = ctx.object(t).transform().rotation();
    // Compared as rotations and not angle by angle, because different X Y Z triples can describe
    // the same rotation.
    const double off = degreesBetween(fw::quatFromEuler(want), is);
    // The found angles may look far from the wanted ones even for a close rotation, so the message
    // adds the angle that was really tested.
    return {off <= tol, t.text + " rotated " + vec(want, tol),
            vec(fw::eulerFromQuat(is), tol) + ", " + formatNumber(off, tol) + " degrees away"};
  };
}

CheckFn parseScale(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const fw::Vec3 want = readVec3(args);
  const double tol = args.tolerance().value_or(kDefaultTolerance);
  return [t, want, tol](ScenarioContext& ctx) -> CheckResult {
    // Relative to the parent, so scaling the parent does not alter the result.
    const fw::Vec3 is = ctx.object(t).transform().localScale();
    return {near(is, want, tol), t.text + " scaled " + vec(want, tol), vec(is, tol)};
  };
}

CheckFn parseParent(ArgumentReader& args, ParseContext&) {
  const TargetExpr child = args.target("TARGET");
  const Word& w = args.word("TARGET or none");
  std::optional<TargetExpr> parent;
  // Only an unquoted none means no parent; a quoted "none" is read as a target like any other
  // word.
  if (w.quoted || w.text != "none") parent = args.targetFrom(w.text);
  return [child, parent](ScenarioContext& ctx) -> CheckResult {
    const fw::GameObject* is = ctx.object(child).parent();
    const fw::GameObject* want = parent ? &ctx.object(*parent) : nullptr;
    // Compares identity with the direct parent, so a grandparent fails. For none both pointers are
    // null when the object is a root, and the check passes.
    return {is == want, child.text + " under " + (parent ? parent->text : "no parent"),
            is != nullptr ? pathOf(*is) : "no parent"};
  };
}

CheckFn parseSamePosition(ArgumentReader& args, ParseContext&) {
  const TargetExpr a = args.target("A");
  const TargetExpr b = args.target("B");
  const double tol = args.tolerance().value_or(kDefaultTolerance);
  return [a, b, tol](ScenarioContext& ctx) -> CheckResult {
    const fw::Vec3 pa = ctx.object(a).transform().position();
    const fw::Vec3 pb = ctx.object(b).transform().position();
    // B is the reference and A the object under test: B's position goes into the wanted text and
    // A's into the found text. Both are read in the same call, so B may move between calls.
    return {near(pa, pb, tol), a.text + " at the position of " + b.text + " " + vec(pb, tol), vec(pa, tol)};
  };
}

CheckFn parseSameRotation(ArgumentReader& args, ParseContext&) {
  const TargetExpr a = args.target("A");
  const TargetExpr b = args.target("B");
  const double tol = args.tolerance().value_or(kDefaultTolerance);
  return [a, b, tol](ScenarioContext& ctx) -> CheckResult {
    const fw::Quat qa = ctx.object(a).transform().rotation();
    const fw::Quat qb = ctx.object(b).transform().rotation();
    const double off = degreesBetween(qa, qb);
    return {off <= tol, a.text + " rotated as " + b.text + " " + vec(fw::eulerFromQuat(qb), tol),
            vec(fw::eulerFromQuat(qa), tol) + ", " + formatNumber(off, tol) + " degrees away"};
  };
}

// A missing mark throws instead of failing the check, since there is nothing to measure from and
// the scenario itself needs changing.
const ScenarioContext::Mark& markFor(ScenarioContext& ctx, const TargetExpr& t, fw::GameObject& o) {
  const ScenarioContext::Mark* m = ctx.markOf(o);
  if (m == nullptr)
    throw ScenarioError(t.text + " has no mark; write 'mark " + t.text + "' before this check");
  return *m;
}

CheckFn parseMoved(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const double want = args.nonNegative("METRES");
  const double tol = args.tolerance().value_or(kDefaultTolerance);
  return [t, want, tol](ScenarioContext& ctx) -> CheckResult {
    fw::GameObject& o = ctx.object(t);
    const auto& m = markFor(ctx, t, o);
    // The straight line from the mark, not the length of the way: 3 m along X and then 4 m along Z
    // gives 5, and going out and back gives 0.
    const double d = glm::distance(glm::dvec3(o.transform().position()), glm::dvec3(m.position));
    // The tolerance works both ways, so moving too far fails just as moving too little does.
    return {std::fabs(d - want) <= tol, t.text + " moved " + formatNumber(want, tol) + " m",
            formatNumber(d, tol) + " m"};
  };
}

CheckFn parseTurned(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const double want = args.nonNegative("DEGREES");
  const double tol = args.tolerance().value_or(kDefaultTolerance);
  return [t, want, tol](ScenarioContext& ctx) -> CheckResult {
    fw::GameObject& o = ctx.object(t);
    const auto& m = markFor(ctx, t, o);
    // The shortest turn, at most 180 degrees: three quarters of a turn reads as 90 and a full one
    // as 0, so DEGREES has to be given in that form.
    const double d = degreesBetween(m.rotation, o.transform().rotation());
    return {std::fabs(d - want) <= tol, t.text + " turned " + formatNumber(want, tol) + " degrees",
            formatNumber(d, tol) + " degrees"};
  };
}

}  // namespace

// Each entry pairs a keyword and its usage text with the parser for it. The usage must list the
// words in the order the parser reads them, so change the two together. Entries are appended to
// what t already holds.
void addTransformChecks(std::vector<CheckEntry>& t) {
  t.push_back({"position", "position TARGET X Y Z [~TOL]", parsePosition});
  t.push_back({"rotation", "rotation TARGET X Y Z [~TOL]", parseRotation});
  t.push_back({"scale", "scale TARGET X Y Z [~TOL]", parseScale});
  t.push_back({"parent", "parent TARGET TARGET|none", parseParent});
  t.push_back({"same-position", "same-position A B [~TOL]", parseSamePosition});
  t.push_back({"same-rotation", "same-rotation A B [~TOL]", parseSameRotation});
  t.push_back({"moved", "moved TARGET METRES [~TOL]", parseMoved});
  t.push_back({"turned", "turned TARGET DEGREES [~TOL]", parseTurned});
}

}  // namespace fareway::scenario
