#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fareway::scenario {

// A target as written, taken apart (the forms are listed in the scenario
// language's target table). Resolving it against the running game is
// TargetResolver's work.
struct TargetExpr {
  enum class Base {
    Path,     // /Root/Child: the object at that path in any loaded scene
    Class,    // Class: the live instance of a script class
    ClassAt,  // Class#k: its k-th live instance in scene order
    Tag,      // @Tag: the first object active in hierarchy with that tag
    Binding   // $name: what `let` bound
  };
  struct Step {
    enum class Kind {
      Field,     // .name
      Index,     // [i]
      Child,     // /name
      ChildAt,   // /#k
      Parent,    // /..
      Root,      // /^
      Component  // |Class
    };
    Kind kind;
    std::string name;
    std::size_t index = 0;
  };

  Base base = Base::Path;
  std::string scene;              // Path: the scene's name, empty for any loaded scene
  std::vector<std::string> path;  // Path: names from the root down
  std::string name;               // Class, ClassAt, Tag, Binding
  std::size_t index = 0;          // ClassAt
  std::vector<Step> steps;
  std::string text;  // as written, for messages
};

class TargetSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws TargetSyntaxError naming what is wrong and where.
TargetExpr parseTarget(std::string_view text);

// Script class, field and binding names: a letter or '_', then letters, digits, '_'.
bool isIdentifier(std::string_view text);

}  // namespace fareway::scenario
