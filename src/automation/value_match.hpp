#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "automation/argument_reader.hpp"
#include "automation/check_result.hpp"
#include "automation/target_resolver.hpp"

namespace fw {
class Asset;
}

namespace fareway::scenario {

inline constexpr double kDefaultTolerance = 1e-4;

// A VALUE as a check writes it. What it means depends on the value it is
// compared with: a number, a boolean, a string, `none`, a target naming an
// object, or `=TARGET`, the value of another target.
struct ExpectedValue {
  Word word;
  std::optional<TargetExpr> reference;  // written =TARGET
};

// Reads VALUE (and checks the syntax of an =TARGET at once).
ExpectedValue readExpected(ArgumentReader& args, std::string_view what = "VALUE");

// Compares what a target names now with what the scenario expects: numbers
// within tolerance, strings exactly, objects and assets by identity (an asset
// also by its name), `none` for empty.
// Throws ScenarioError when VALUE cannot be read as the kind of value the
// target holds (a word where a number is held).
CheckResult compareValue(const Resolved& actual, const ExpectedValue& expected, double tolerance,
                         const TargetResolver& resolver);
// The same for two values both taken from the game.
bool sameValue(const fw::Value& a, const fw::Value& b, double tolerance);

// The asset a value refers to (a material, a texture...); null for anything else or none.
const fw::Asset* assetIn(const fw::Value& value);
// An unquoted word written where an asset is expected: the target it names,
// or nullopt when it is the asset's name. Asset names are bare words, so a
// word counts as a target only when it is written as one: a path, a $name,
// an @Tag, Class#k..., or Class.field... of a script class the game knows.
std::optional<TargetExpr> assetTargetIn(const Word& word, const TargetResolver& resolver);

// VALUE as a value of the same kind as like, for writing into a field;
// nullopt with the reason in why when it does not fit.
std::optional<fw::Value> valueFromWord(const fw::Value& like, const Word& word,
                                       const TargetResolver& resolver, std::string& why);

// Numbers shown with just enough digits to tell them apart at that tolerance.
std::string formatNumber(double value, double tolerance = kDefaultTolerance);
// "(1, 2, 3)".
std::string formatTuple(std::initializer_list<double> values, double tolerance = kDefaultTolerance);
std::string describeValue(const fw::Value& value, double tolerance = kDefaultTolerance);
std::string describeResolved(const Resolved& r, double tolerance = kDefaultTolerance);

// Up to n numbers written in one word: "1 2 3", "1,2,3" or "(1, 2, 3)".
std::optional<std::vector<double>> parseNumbers(std::string_view text, std::size_t n);

}  // namespace fareway::scenario
