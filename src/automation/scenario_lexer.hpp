#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fareway::scenario {

struct Word {
  std::string text;
  bool quoted = false;  // written in double quotes: never a keyword, always taken as written
};

struct ScenarioLine {
  int number = 0;  // 1-based line in the file
  std::vector<Word> words;
};

// Splits a scenario file into its command lines. Blank lines and lines whose
// first character (after spaces) is '#' are left out. Words are separated by
// spaces or tabs; a word that starts with '"' runs to the next unescaped '"'
// and may hold spaces, \" and \\ (a backslash before anything else is kept).
// In a list, "[" and "," may stand straight before a quoted word and "," and
// "]" straight after it: ["a b","c"] is the words [ "a b" , "c" ].
// Throws ScenarioError (with the line) for an unterminated quote, a quote
// inside an unquoted word, or other text straight after a closing quote.
std::vector<ScenarioLine> splitLines(std::string_view text);

}  // namespace fareway::scenario
