/*
 * Checks what a target in the running game holds against a word from a scenario, and turns such
 * words into values to write back. For a check, readExpected splits off an =TARGET reference, then
 * compareValue lets the kind of value held decide how the word is read. For a write, valueFromWord
 * reads the word as the kind of its like argument and explains a misfit in why instead of
 * throwing. Both paths use assetTargetIn to tell a target from an asset name and parseNumbers for
 * vectors and colours. The functions share no state and pass everything through arguments.
 */
#include "automation/value_match.hpp"

#include <cmath>
#include <cstdio>

#include "automation/scenario_error.hpp"
#include "automation/scene_walk.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/asset.hpp"
#include "engine/media/asset_library.hpp"

namespace fareway::scenario {

namespace {

// The empty value counts as a reference, so none and the three reference types are handled as one
// family wherever this is tested.
bool isRefLike(const fw::Value& v) {
  return std::holds_alternative<std::monostate>(v) || std::holds_alternative<fw::Ref<fw::GameObject>>(v) ||
         std::holds_alternative<fw::Ref<fw::Component>>(v) || std::holds_alternative<fw::Ref<fw::Object>>(v);
}

// A typed reference that points at nothing is none, just like the empty value; a zero or an empty
// string is not.
bool isNone(const fw::Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return true;
  if (auto* o = std::get_if<fw::Ref<fw::GameObject>>(&v)) return !*o;
  if (auto* c = std::get_if<fw::Ref<fw::Component>>(&v)) return !*c;
  if (auto* a = std::get_if<fw::Ref<fw::Object>>(&v)) return !*a;
  return false;
}

bool sameObject(const fw::Value& a, const fw::Value& b) {
  // None is settled first, so an empty value equals an empty reference of another type, and none
  // never equals a live object.
  if (isNone(a) || isNone(b)) return isNone(a) && isNone(b);
  const auto* aa = std::get_if<fw::Ref<fw::Object>>(&a);
  const auto* ab = std::get_if<fw::Ref<fw::Object>>(&b);
  if (aa != nullptr || ab != nullptr) return aa != nullptr && ab != nullptr && aa->get() == ab->get();
  const auto* ca = std::get_if<fw::Ref<fw::Component>>(&a);
  const auto* cb = std::get_if<fw::Ref<fw::Component>>(&b);
  if (ca != nullptr && cb != nullptr) return ca->get() == cb->get();
  // Two components were compared directly above, so different components on one object stay
  // different. For two references, what is left has a game object on at least one side, so both go
  // through fw::toObject.
  return fw::toObject(a) == fw::toObject(b);
}

// A difference of exactly the tolerance still counts as equal. NaN on either side never does,
// since comparisons with NaN are false.
bool close(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

bool unquotedNone(const Word& w) { return !w.quoted && w.text == "none"; }

// Being noreturn lets compareValue use an optional's value right after the check that calls this,
// and end with this call instead of a return.
[[noreturn]] void badValue(const Word& w, const std::string& holds) {
  throw ScenarioError("'" + w.text + "' cannot be compared: the target holds " + holds);
}

// An asset held by a field against VALUE written as none, a quoted name, or
// an unquoted word that is a target (compared by identity) or a name.
CheckResult compareAsset(const fw::Value& actual, const Word& w, const TargetResolver& resolver,
                         CheckResult c) {
  if (unquotedNone(w)) {
    c.holds = isNone(actual);
    return c;
  }
  std::optional<TargetExpr> t;
  // A quoted word is never tried as a target, so quotes can name an asset whose name would parse
  // as one.
  if (!w.quoted) t = assetTargetIn(w, resolver);
  if (t) {
    const Resolved other = resolver.resolve(*t);
    if (other.kind == Resolved::Kind::Array || other.kind == Resolved::Kind::Record) {
      throw ScenarioError(t->text + " names " + describeResolved(other) + ", not an asset");
    }
    c.holds = sameObject(actual, other.asValue());
    return c;
  }
  // A reference with no asset in it gives null here, so the check fails without an error.
  const fw::Asset* asset = assetIn(actual);
  c.holds = asset != nullptr && asset->name() == w.text;
  return c;
}

}  // namespace

const fw::Asset* assetIn(const fw::Value& value) {
  const auto* ref = std::get_if<fw::Ref<fw::Object>>(&value);
  return ref != nullptr ? dynamic_cast<const fw::Asset*>(ref->get()) : nullptr;
}

std::optional<TargetExpr> assetTargetIn(const Word& word, const TargetResolver& resolver) {
  TargetExpr t;
  try {
    t = parseTarget(word.text);
  } catch (const TargetSyntaxError&) {
    return std::nullopt;
  }
  switch (t.base) {
    case TargetExpr::Base::Path:
    case TargetExpr::Base::Tag:
    case TargetExpr::Base::Binding:
    case TargetExpr::Base::ClassAt:
      return t;
    case TargetExpr::Base::Class:
      // A bare word may be an asset name, so a class counts as a target only with steps after it
      // and when the game knows it. Asphalt alone is a name, and so is Car.body when there is no
      // class Car.
      if (!t.steps.empty() && resolver.knowsClass(t.name)) return t;
      return std::nullopt;
  }
  return std::nullopt;
}

ExpectedValue readExpected(ArgumentReader& args, std::string_view what) {
  ExpectedValue e{args.word(what), std::nullopt};
  // The length test leaves a lone = as plain text, and quotes keep a word such as "=5" literal.
  // The = is cut off before parsing, so =Car.speed becomes the target Car.speed.
  if (!e.word.quoted && e.word.text.size() > 1 && e.word.text[0] == '=') {
    e.reference = args.targetFrom(std::string_view(e.word.text).substr(1));
  }
  return e;
}

std::string formatNumber(double value, double tolerance) {
  // Whole numbers below 1e15 print without a decimal point or exponent, so 3.0 gives 3. The bound
  // keeps the text well inside buf; larger values, infinities and NaN go to the loop below.
  if (std::isfinite(value) && value == std::round(value) && std::fabs(value) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  char buf[64];
  for (int precision = 6; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    // The text may be off by a quarter of the tolerance, so values further apart than the
    // tolerance do not print alike. At 1e-4, 1234.56789 is tried as 1234.57 and 1234.568, both too
    // far off, then accepted as 1234.5679. NaN never passes and prints after the last round; 17
    // digits restore any finite double.
    if (std::fabs(std::strtod(buf, nullptr) - value) <= tolerance / 4.0) break;
  }
  return buf;
}

std::string formatTuple(std::initializer_list<double> values, double tolerance) {
  std::string out = "(";
  for (double v : values) {
    if (out.size() > 1) out += ", ";
    out += formatNumber(v, tolerance);
  }
  out += ")";
  return out;
}

std::string describeValue(const fw::Value& value, double tolerance) {
  if (auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&value)) return formatNumber(*d, tolerance);
  if (auto* v = std::get_if<fw::Vec3>(&value)) return formatTuple({v->x, v->y, v->z}, tolerance);
  if (auto* c = std::get_if<fw::Color>(&value)) return formatTuple({c->r, c->g, c->b, c->a}, tolerance);
  if (const fw::Asset* a = assetIn(value)) return std::string(a->kind()) + " \"" + a->name() + "\"";
  return fw::describe(value);
}

std::string describeResolved(const Resolved& r, double tolerance) {
  switch (r.kind) {
    case Resolved::Kind::Array:
      return "an array of " + std::to_string(r.field.size());
    case Resolved::Kind::Record:
      return "a record";
    default:
      return describeValue(r.asValue(), tolerance);
  }
}

std::optional<std::vector<double>> parseNumbers(std::string_view text, std::size_t n) {
  std::vector<double> out;
  std::string token;
  // Ends the current number. An empty token is no error, so separators may follow one another, as
  // the comma and space do in (1, 2, 3); a token that is not a decimal stops the whole parse.
  auto flush = [&]() -> bool {
    if (token.empty()) return true;
    auto v = parseDecimal(token);
    token.clear();
    if (!v) return false;
    out.push_back(*v);
    return true;
  };
  for (char c : text) {
    if (c == ' ' || c == ',' || c == '(' || c == ')' || c == '\t') {
      if (!flush()) return std::nullopt;
    } else {
      token += c;
    }
  }
  // The last number may end with the text instead of a separator, hence one more flush. The count
  // must be exactly n: "1 2" gives nullopt when n is 3.
  if (!flush() || out.size() != n) return std::nullopt;
  return out;
}

bool sameValue(const fw::Value& a, const fw::Value& b, double tolerance) {
  if (isRefLike(a) || isRefLike(b)) return isRefLike(a) && isRefLike(b) && sameObject(a, b);
  // Numbers are compared as doubles whatever type holds them, so 3 and 3.00005 are the same at a
  // tolerance of 1e-4.
  if (fw::isNumber(a) && fw::isNumber(b)) return close(fw::toNumber(a), fw::toNumber(b), tolerance);
  if (auto* s = std::get_if<std::string>(&a)) {
    auto* t = std::get_if<std::string>(&b);
    return t != nullptr && *s == *t;
  }
  if (auto* h = std::get_if<fw::Handle>(&a)) {
    auto* g = std::get_if<fw::Handle>(&b);
    return g != nullptr && *h == *g;
  }
  if (auto* v = std::get_if<fw::Vec3>(&a)) {
    auto* w = std::get_if<fw::Vec3>(&b);
    return w != nullptr && close(v->x, w->x, tolerance) && close(v->y, w->y, tolerance) &&
           close(v->z, w->z, tolerance);
  }
  if (auto* c = std::get_if<fw::Color>(&a)) {
    auto* d = std::get_if<fw::Color>(&b);
    return d != nullptr && close(c->r, d->r, tolerance) && close(c->g, d->g, tolerance) &&
           close(c->b, d->b, tolerance) && close(c->a, d->a, tolerance);
  }
  return false;
}

CheckResult compareValue(const Resolved& actualResolved, const ExpectedValue& expected, double tolerance,
                         const TargetResolver& resolver) {
  if (actualResolved.kind == Resolved::Kind::Array || actualResolved.kind == Resolved::Kind::Record) {
    throw ScenarioError("the target names " + describeResolved(actualResolved) +
                        ", not a value; name an entry with [i] or a field with .name");
  }
  const fw::Value actual = actualResolved.asValue();
  CheckResult c;
  c.got = describeValue(actual, tolerance);
  const Word& w = expected.word;

  // A reference is compared value to value, so two different kinds give a failed check, not an
  // error. The other target's current value follows the word in the result, as in =Car.speed
  // (12.5).
  if (expected.reference) {
    const Resolved other = resolver.resolve(*expected.reference);
    if (other.kind == Resolved::Kind::Array || other.kind == Resolved::Kind::Record) {
      throw ScenarioError(expected.reference->text + " names " + describeResolved(other) + ", not a value");
    }
    const fw::Value b = other.asValue();
    c.expected = w.text + " (" + describeValue(b, tolerance) + ")";
    c.holds = sameValue(actual, b, tolerance);
    return c;
  }

  c.expected = w.quoted ? "\"" + w.text + "\"" : w.text;
  // This must come before the isRefLike test, which is also true for asset references and would
  // have a bare asset name resolved as a target.
  if (std::holds_alternative<fw::Ref<fw::Object>>(actual)) return compareAsset(actual, w, resolver, c);
  // An empty value carries no type, so it lands here too, and VALUE must then be none or a target.
  if (isRefLike(actual)) {
    if (unquotedNone(w)) {
      c.holds = isNone(actual);
      return c;
    }
    TargetExpr t;
    try {
      t = parseTarget(w.text);
    } catch (const TargetSyntaxError& e) {
      throw ScenarioError(std::string(e.what()) +
                          "; the target holds a reference, so VALUE is a target or none");
    }
    const Resolved other = resolver.resolve(t);
    c.holds = sameObject(actual, other.asValue());
    return c;
  }
  if (auto* h = std::get_if<fw::Handle>(&actual)) {
    if (w.quoted || (w.text != "none" && w.text != "some")) badValue(w, "a handle (some or none)");
    // The word is some or none by now, so an unset handle against none gives false == false, which
    // holds.
    c.holds = h->set == (w.text == "some");
    return c;
  }
  if (auto* b = std::get_if<bool>(&actual)) {
    std::optional<bool> want = w.quoted ? std::nullopt : parseBool(w.text);
    // 0 and 1 are taken as false and true besides what parseBool accepts; other numbers are
    // refused.
    if (!want && !w.quoted && (w.text == "0" || w.text == "1")) want = w.text == "1";
    if (!want) badValue(w, "a boolean (true or false)");
    c.holds = *b == *want;
    return c;
  }
  if (fw::isNumber(actual)) {
    auto want = w.quoted ? std::nullopt : parseDecimal(w.text);
    if (!want) badValue(w, "a number");
    c.holds = close(fw::toNumber(actual), *want, tolerance);
    return c;
  }
  if (auto* s = std::get_if<std::string>(&actual)) {
    // A bare none asks for an empty string; to test for the text none itself, VALUE has to be
    // quoted.
    c.holds = unquotedNone(w) ? s->empty() : *s == w.text;
    return c;
  }
  if (std::holds_alternative<fw::Vec3>(actual)) {
    auto n = parseNumbers(w.text, 3);
    if (!n) badValue(w, "a vector; write it as \"X Y Z\"");
    c.holds = sameValue(actual, fw::Vec3((*n)[0], (*n)[1], (*n)[2]), tolerance);
    return c;
  }
  if (std::holds_alternative<fw::Color>(actual)) {
    auto n = parseNumbers(w.text, 4);
    if (!n) badValue(w, "a colour; write it as \"R G B A\"");
    // The written numbers are rounded to float as the stored channels are, so 0.1 matches a
    // channel set to 0.1f even at a tolerance of 0.
    c.holds = sameValue(actual,
                        fw::Color{static_cast<float>((*n)[0]), static_cast<float>((*n)[1]),
                                  static_cast<float>((*n)[2]), static_cast<float>((*n)[3])},
                        tolerance);
    return c;
  }
  badValue(w, "a value of a kind the scenario cannot compare");
}

// Errors thrown while a target is parsed or resolved are caught and end up in why, so the caller
// sees one kind of failure. On success why is left as it was.
std::optional<fw::Value> valueFromWord(const fw::Value& like, const Word& w, const TargetResolver& resolver,
                                       std::string& why) {
  if (std::holds_alternative<fw::Ref<fw::Object>>(like)) {
    // An asset: none, a target that holds one, or an asset's name.
    if (unquotedNone(w)) return fw::Value{};
    std::optional<TargetExpr> t;
    if (!w.quoted) t = assetTargetIn(w, resolver);
    if (t) {
      try {
        const Resolved r = resolver.resolve(*t);
        if (r.kind == Resolved::Kind::Value && std::holds_alternative<fw::Ref<fw::Object>>(r.value)) {
          return r.value;
        }
        why = w.text + " names " + describeResolved(r) + ", not an asset";
      } catch (const std::exception& e) {
        why = e.what();
      }
      return std::nullopt;
    }
    // By name: of the kind the field holds now, when it holds one.
    const auto* assets = resolver.runtime().module<fw::AssetLibrary>();
    // The asset held now narrows the search to its kind, so a field holding a texture is not given
    // a material of the same name. An empty field offers no kind to go by, and findAny then gets
    // the name alone.
    const fw::Asset* now = assetIn(like);
    fw::Asset* found = nullptr;
    if (assets != nullptr && now != nullptr) {
      for (const auto& a : assets->assets()) {
        if (a->kind() == now->kind() && a->name() == w.text) {
          found = a.get();
          break;
        }
      }
    } else if (assets != nullptr) {
      found = assets->findAny(w.text);
    }
    if (found != nullptr) return fw::Value(fw::Ref<fw::Object>(static_cast<fw::Object*>(found)));
    why = "no " + std::string(now != nullptr ? now->kind() : "asset") + " named \"" + w.text + "\"";
    return std::nullopt;
  }
  if (isRefLike(like)) {
    if (unquotedNone(w)) return fw::Value{};
    try {
      const Resolved r = resolver.resolve(parseTarget(w.text));
      // The component is asked for first, so a target that yields both a component and an object
      // keeps the more exact reference.
      if (r.asComponent() != nullptr) return fw::Value(fw::Ref<fw::Component>(r.asComponent()));
      if (fw::GameObject* o = r.asObject()) return fw::Value(fw::Ref<fw::GameObject>(o));
      why = w.text + " names no object";
    } catch (const std::exception& e) {
      why = e.what();
    }
    return std::nullopt;
  }
  if (std::holds_alternative<bool>(like)) {
    if (auto b = parseBool(w.text)) return fw::Value(*b);
    why = "'" + w.text + "' is not true or false";
    return std::nullopt;
  }
  if (std::holds_alternative<std::int64_t>(like)) {
    if (auto i = parseInteger(w.text)) return fw::Value(*i);
    why = "'" + w.text + "' is not a whole number";
    return std::nullopt;
  }
  if (std::holds_alternative<double>(like)) {
    if (auto d = parseDecimal(w.text)) return fw::Value(*d);
    why = "'" + w.text + "' is not a number";
    return std::nullopt;
  }
  if (std::holds_alternative<std::string>(like)) return fw::Value(w.text);
  if (std::holds_alternative<fw::Vec3>(like)) {
    if (auto n = parseNumbers(w.text, 3)) return fw::Value(fw::Vec3((*n)[0], (*n)[1], (*n)[2]));
    why = "'" + w.text + "' is not a vector \"X Y Z\"";
    return std::nullopt;
  }
  if (std::holds_alternative<fw::Color>(like)) {
    if (auto n = parseNumbers(w.text, 4)) {
      return fw::Value(fw::Color{static_cast<float>((*n)[0]), static_cast<float>((*n)[1]),
                                 static_cast<float>((*n)[2]), static_cast<float>((*n)[3])});
    }
    why = "'" + w.text + "' is not a colour \"R G B A\"";
    return std::nullopt;
  }
  if (std::holds_alternative<fw::Handle>(like)) {
    why = "the field holds what the ad network makes; it cannot be written";
    return std::nullopt;
  }
  why = "the field holds a value of a kind a scenario cannot write";
  return std::nullopt;
}

}  // namespace fareway::scenario
