// The scenario command `replay FILE [until SECONDS]`: a recording played in a
// scenario from its start, so that checks can follow; where it may stand
// and what it says of a file that cannot be played.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "automation/scenario_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "recorded_runs.hpp"
#include "replay/game_version.hpp"
#include "replay/recorder.hpp"
#include "replay/replay_reader.hpp"
#include "temp_folder.hpp"

namespace fareway::replay {
namespace {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

class ReplayInAScenario : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { demo_ = new Ending(recordDemo(100'000)); }
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }

  ReplayInAScenario() {
    std::ofstream(folder / "demo.fwreplay", std::ios::binary)
        .write(reinterpret_cast<const char*>(demo_->file.data()),
               static_cast<std::streamsize>(demo_->file.size()));
  }

  // The scenario, as if written in the folder beside the recording, run in
  // a game installed as a scenario run installs it.
  RunResult run(const std::string& text) {
    fw::Runtime runtime;
    GameOptions options;
    options.dataFolder = folder / "data";
    std::filesystem::create_directories(options.dataFolder);
    installGame(runtime, options);
    scenario::ScenarioRunner runner(runtime);
    std::ostringstream out;
    std::ostringstream err;
    RunResult r;
    r.status = runner.runText(text, (folder / "test.scn").string(), out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  }
  std::string scenarioName() const { return (folder / "test.scn").string(); }

  fw::test::TempFolder folder;
  static inline Ending* demo_ = nullptr;
};

TEST_F(ReplayInAScenario, ChecksFollowWhatTheRecordedRunDid) {
  ASSERT_EQ(demo_->store.size() > 0, true) << "the demo stored nothing";
  const RunResult r =
      run("prefs set coins 99\n"  // the replay starts from the store it recorded
          "replay demo.fwreplay\n"
          "expect active GamePlay.levelCompletePanel true\n"
          "expect prefs coins 1500\n"
          "expect prefs levels 2\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "4 passed, 0 failed\n");
}

TEST_F(ReplayInAScenario, UntilStopsPartWayAndTheScenarioGoesOn) {
  const RunResult r =
      run("replay demo.fwreplay until 20\n"
          "expect active GamePlay.levelCompletePanel false\n"
          "expect prefs coins absent\n"
          "advance 1\n"
          "expect scene GamePlay\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "4 passed, 0 failed\n");
}

// A recording whose frame 300 lasts twice as long as it did in the run it
// claims to be goes otherwise from that second on: the replay's check fails,
// naming the second.
TEST_F(ReplayInAScenario, ARunThatGoesOtherwiseFailsItsCheck) {
  ReplayReader reader(demo_->file, "demo.fwreplay", gameVersion());
  Recorder recorder(reader.header());
  Frame f;
  for (std::int64_t i = 0; reader.next(f); ++i) {
    for (const Event& e : f.events) recorder.event(e);
    recorder.endFrame(i == 300 ? 2 * f.ticks : f.ticks, f.checkpoint);
  }
  const std::vector<std::uint8_t> file = recorder.file();
  std::ofstream(folder / "other.fwreplay", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  const RunResult r = run("replay other.fwreplay\n");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_THAT(
      r.out, ::testing::HasSubstr(scenarioName() + ":1: expected the replay to go as recorded, got replay "));
  EXPECT_THAT(r.out, ::testing::HasSubstr("; it differs from second "));
  EXPECT_THAT(r.out, ::testing::EndsWith("0 passed, 1 failed\n"));
}

TEST_F(ReplayInAScenario, ComesBeforeAnyFrameRuns) {
  const RunResult r = run("frames 1\nreplay demo.fwreplay\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            scenarioName() +
                ":2: replay starts the game over from where the recording started, so it comes before any "
                "command that runs frames\n");
}

TEST_F(ReplayInAScenario, AFileThatCannotBePlayedIsAWrongScenario) {
  std::ofstream(folder / "cut.fwreplay", std::ios::binary)
      .write(reinterpret_cast<const char*>(demo_->file.data()), 100);
  const RunResult r = run("replay cut.fwreplay\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, scenarioName() + ":1: " + (folder / "cut.fwreplay").string() +
                       ": byte 100: the file ends without its end record: it was cut short\n");
  EXPECT_EQ(run("replay demo.fwreplay until soon\n").status, 2);
}

}  // namespace
}  // namespace fareway::replay
