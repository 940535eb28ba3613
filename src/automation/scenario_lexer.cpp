/*
 * Cuts scenario text into numbered lines, and each line into words. splitLines drops blank and
 * comment lines before splitWords sees them, so a ScenarioLine has at least one word, which
 * parseScenario relies on when it takes the front one.
 */
#include "automation/scenario_lexer.hpp"

#include "automation/scenario_error.hpp"

namespace fareway::scenario {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::vector<Word> splitWords(std::string_view line, int number) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && isSpace(line[i])) ++i;
    if (i >= line.size()) break;
    Word w;
    if (line[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          w.text += line[i + 1];
          i += 2;
        } else if (c == '"') {
          closed = true;
          ++i;
          break;
        } else {
          w.text += c;
          ++i;
        }
      }
      if (!closed)
        throw ScenarioError("unterminated quote: a word that starts with \" needs a closing \"", number);
      // In a list a comma or the closing bracket may follow at once: ["a", "b"].
      if (i < line.size() && !isSpace(line[i]) && line[i] != ',' && line[i] != ']') {
        throw ScenarioError("text straight after a closing quote; separate the words with a space", number);
      }
    } else {
      while (i < line.size() && !isSpace(line[i])) {
        // The word so far decides: after [ the loop stops and the quote opens a word of its own on
        // the next pass, while a[ before a quote is refused because of the a.
        if (line[i] == '"') {
          // A list's "[" or "," may come straight before a quoted entry.
          if (!w.text.empty() && w.text.find_first_not_of("[,") == std::string::npos) break;
          throw ScenarioError("a quote inside the word '" + w.text + "\"...'; quote the whole word", number);
        }
        w.text += line[i++];
      }
    }
    words.push_back(std::move(w));
  }
  return words;
}

}  // namespace

std::vector<ScenarioLine> splitLines(std::string_view text) {
  std::vector<ScenarioLine> lines;
  int number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Counted before anything is skipped, so a command after a comment and a blank line is still
    // number 3.
    ++number;
    // isSpace does not cover a carriage return, so without this the last word of a line ending in
    // CRLF would keep it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = 0;
    while (first < line.size() && isSpace(line[first])) ++first;
    // Only a # that starts the line makes a comment; further on it is part of a word.
    if (first < line.size() && line[first] != '#') {
      lines.push_back({number, splitWords(line, number)});
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace fareway::scenario
