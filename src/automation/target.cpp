/*
 * Reads a target's text from left to right into a TargetExpr. The first characters pick the base
 * form, the parser fills in that base, and whatever text is left becomes the list of steps. The
 * parsing methods share one cursor, pos_, so each starts where the one before it stopped. Text
 * that fits no form throws TargetSyntaxError, so a returned expression accounts for the whole
 * text.
 */
#include "automation/target.hpp"

namespace fareway::scenario {

namespace {

bool identStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool identChar(char c) { return identStart(c) || (c >= '0' && c <= '9'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

class TargetParser {
 public:
  explicit TargetParser(std::string_view text) : text_(text) {}

  TargetExpr parse() {
    TargetExpr t;
    t.text = std::string(text_);
    if (text_.empty()) fail("an empty target");
    const char first = text_[0];
    if (first == '/') {
      t.base = TargetExpr::Base::Path;
      parsePath(t);
    } else if (first == '$') {
      ++pos_;
      t.base = TargetExpr::Base::Binding;
      t.name = identifier("a name after '$'");
    } else if (first == '@') {
      ++pos_;
      t.base = TargetExpr::Base::Tag;
      t.name = segment();
      if (t.name.empty()) fail("a tag after '@'");
    } else if (const auto colon = sceneColon(); colon != std::string_view::npos) {
      t.base = TargetExpr::Base::Path;
      t.scene = std::string(text_.substr(0, colon));
      // The cursor moves past the colon: "Main:/HUD/Score" gives scene "Main", the cursor at 5 on
      // the '/', and the path {HUD, Score}.
      pos_ = colon + 1;
      if (pos_ >= text_.size() || text_[pos_] != '/')
        fail("a path starting with '/' after \"" + t.scene + ":\"");
      parsePath(t);
    } else {
      // Text that matched no other form ends up here, so the error message lists every form a
      // target can begin with.
      t.name = identifier("a script class name, a path starting with '/', '@Tag' or '$name'");
      t.base = TargetExpr::Base::Class;
      if (pos_ < text_.size() && text_[pos_] == '#') {
        ++pos_;
        t.base = TargetExpr::Base::ClassAt;
        t.index = number("an instance number after '#'");
      }
    }
    // Runs for each base and reads to the end of the text. "Door#2.open" arrives here with name
    // Door and index 2, and gains one Field step.
    steps(t);
    return t;
  }

 private:
  // Quotes the text from pos_ onward, so a caller must leave the cursor on the offending character
  // before it fails.
  [[noreturn]] void fail(const std::string& wanted) const {
    std::string where = pos_ < text_.size() ? "at '" + std::string(text_.substr(pos_)) + "'" : "at its end";
    throw TargetSyntaxError("bad target '" + std::string(text_) + "': expected " + wanted + " " + where);
  }

  // "Scene:/..." : a colon before any character that starts a step.
  std::size_t sceneColon() const {
    for (std::size_t i = 0; i < text_.size(); ++i) {
      const char c = text_[i];
      // A colon in first place has no scene name before it and does not count; the text then fails
      // as an identifier.
      if (c == ':') return i > 0 ? i : std::string_view::npos;
      if (c == '/' || c == '|' || c == '.' || c == '[' || c == '#' || c == '$' || c == '@') break;
    }
    return std::string_view::npos;
  }

  std::string identifier(const std::string& wanted) {
    const std::size_t start = pos_;
    if (pos_ >= text_.size() || !identStart(text_[pos_])) fail(wanted);
    while (pos_ < text_.size() && identChar(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  std::size_t number(const std::string& wanted) {
    const std::size_t start = pos_;
    std::size_t value = 0;
    while (pos_ < text_.size() && digit(text_[pos_])) {
      // Nine digits are the limit, leading zeros included, so the value stays at or below
      // 999999999 and cannot overflow even a 32-bit size_t.
      if (pos_ - start >= 9) fail("a smaller number");
      value = value * 10 + static_cast<std::size_t>(text_[pos_] - '0');
      ++pos_;
    }
    if (pos_ == start) fail(wanted);
    return value;
  }

  // An object name in a path: everything up to the next '/' or '|'.
  std::string segment() {
    // '.' and '[' do not end a name: "/Root/Door.open" names a child "Door.open", while
    // "/Root/Door|Lock.open" reads a field. The result may be empty, which callers must test.
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != '/' && text_[pos_] != '|') ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  // The plain names of a leading path; '..', '^' and '#k' end it and become steps.
  void parsePath(TargetExpr& t) {
    while (pos_ < text_.size() && text_[pos_] == '/') {
      const std::size_t slash = pos_;
      ++pos_;
      std::string name = segment();
      if (name.empty()) fail("an object name after '/'");
      if (name == ".." || name == "^" || name[0] == '#') {
        if (t.path.empty()) fail("a root object's name first");
        // Back to the slash, because steps() has to read this part itself. "/A/B/../C" gives the
        // path {A, B}, then a Parent step, then Child "C".
        pos_ = slash;
        return;
      }
      t.path.push_back(std::move(name));
    }
    if (t.path.empty()) fail("an object name after '/'");
  }

  void steps(TargetExpr& t) {
    using Kind = TargetExpr::Step::Kind;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '.') {
        ++pos_;
        t.steps.push_back({Kind::Field, identifier("a field name after '.'")});
      } else if (c == '[') {
        ++pos_;
        const std::size_t i = number("an entry number after '['");
        if (pos_ >= text_.size() || text_[pos_] != ']') fail("']'");
        ++pos_;
        t.steps.push_back({Kind::Index, {}, i});
      } else if (c == '|') {
        ++pos_;
        t.steps.push_back({Kind::Component, identifier("a component class name after '|'")});
      } else if (c == '/') {
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '#') {
          ++pos_;
          const std::size_t k = number("a child number after '/#'");
          t.steps.push_back({Kind::ChildAt, {}, k});
          // Only another '/' or '|' may follow a child number, so "/#2.name" is refused here
          // instead of being read as a field of the object.
          if (pos_ < text_.size() && text_[pos_] != '/' && text_[pos_] != '|')
            fail("'/' or '|' after the child number");
          continue;
        }
        std::string name = segment();
        if (name.empty()) fail("an object name, '..', '^' or '#k' after '/'");
        if (name == "..") {
          t.steps.push_back({Kind::Parent, {}});
        } else if (name == "^") {
          t.steps.push_back({Kind::Root, {}});
        } else {
          t.steps.push_back({Kind::Child, std::move(name)});
        }
      } else {
        fail("'.field', '[i]', '/child' or '|Class'");
      }
    }
  }

  // A view of the caller's characters, which must outlive the parser; the strings put into the
  // TargetExpr are copies.
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

TargetExpr parseTarget(std::string_view text) { return TargetParser(text).parse(); }

// Applies the parser's identifier rule to the whole text, so one foreign character anywhere, or an
// empty text, gives false.
bool isIdentifier(std::string_view text) {
  if (text.empty() || !identStart(text[0])) return false;
  for (char c : text) {
    if (!identChar(c)) return false;
  }
  return true;
}

}  // namespace fareway::scenario
