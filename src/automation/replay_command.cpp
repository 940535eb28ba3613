// `replay FILE [until SECONDS]`: a recorded run played inside a scenario,
// from its start, so that checks can follow what it did. It counts as one
// check, which fails when a second of it went otherwise than recorded.

#include <filesystem>
#include <optional>
#include <ostream>

#include "automation/scenario_commands.hpp"
#include "automation/scenario_error.hpp"
#include "engine/core/runtime.hpp"
#include "replay/game_version.hpp"
#include "replay/replay_player.hpp"
#include "replay/start_state.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway::scenario {

namespace {

CommandFn parseReplay(ArgumentReader& args, ParseContext&) {
  const std::string file = args.word("FILE").text;
  std::optional<double> until;
  if (!args.atEnd()) {
    args.keyword("until", {"until"});
    until = args.nonNegative("SECONDS");
  }
  return [file, until](ScenarioContext& ctx) {
    fw::Runtime& runtime = ctx.runtime();
    if (runtime.time().frameCount() != 0) {
      throw ScenarioError(
          "replay starts the game over from where the recording started, so it comes before "
          "any command that runs frames");
    }
    // A relative name is read from the scenario's own folder.
    std::filesystem::path path(file);
    if (path.is_relative()) path = std::filesystem::path(ctx.file()).parent_path() / path;
    std::optional<replay::ReplayReader> reader;
    try {
      reader.emplace(replay::ReplayReader::open(path, replay::gameVersion()));
    } catch (const replay::ReplayError& e) {
      throw ScenarioError(e.what());
    }
    // The consent answer goes where the ad network reads it.
    auto* ads = runtime.module<fw::ads::MobileAds>();
    const std::filesystem::path folder = ads != nullptr ? ads->consentInformation().file().parent_path() : "";
    try {
      replay::restoreStart(reader->header().start, runtime, folder);
    } catch (const std::runtime_error& e) {
      throw ScenarioError(e.what());
    }
    if (ads != nullptr) ads->reopenConsent(reader->header().start.window);
    replay::ReplayPlayer player(runtime, std::move(*reader));
    while ((!until || player.seconds() < *until - 1e-9) && player.step()) ctx.raiseDeferred();
    // One check, as an autopilot command is one: the part played went as recorded.
    ctx.report({!player.difference(), "the replay to go as recorded", player.report()});
  };
}

}  // namespace

void addReplayCommand(std::vector<CommandEntry>& t) {
  t.push_back({"replay", "replay FILE [until SECONDS]", parseReplay});
}

}  // namespace fareway::scenario
