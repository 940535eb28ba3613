// The scenario lexer and parser: any text is read into commands or refused
// with a ScenarioError naming the line, never anything else.
#include <cstdint>

#include "automation/scenario_error.hpp"
#include "automation/scenario_lexer.hpp"
#include "automation/scenario_parser.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fareway;
  // The game's classes and scenes, made once: parsing looks names up in them.
  static fw::Runtime* runtime = [] {
    auto* made = new fw::Runtime;
    installGame(*made);
    return made;
  }();
  const std::string_view text = fuzz::text(data, size);
  try {
    scenario::splitLines(text);
  } catch (const scenario::ScenarioError&) {
  }
  try {
    scenario::parseScenario(text, *runtime);
  } catch (const scenario::ScenarioError&) {
  }
  return 0;
}
