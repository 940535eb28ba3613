// The built program as a player or a script starts it: arguments, exit
// status, what it prints, where it keeps its files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_folder.hpp"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace fareway {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  // Stays -1 when the program could not be started or was ended by a signal. Exit statuses run
  // from 0 to 255, so it can't be mistaken for one.
  int status = -1;
  std::string out;
  std::string err;
};

// A file that is missing or can't be opened reads as an empty string, so a child that never
// started shows up through its status, not here.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the binary without a shell; env replaces HOME, XDG_DATA_HOME and
// TMPDIR. Every run here is headless (a scenario is), so none opens a window.
Outcome fareway(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
  // Made in the test's own process, so the TMPDIR given to the child has no bearing on it and the
  // output files don't turn up in the folder that tests expect to find empty.
  const DataFolder scratch = DataFolder::temporary();
  const fs::path outFile = scratch.path() / "out";
  const fs::path errFile = scratch.path() / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Output goes to files instead of pipes: a pipe could fill up and block the child while this
  // function sits in waitpid.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<std::string> words{FAREWAY_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken only once words is complete, since a later insertion could move the
  // strings. The null at the end is how the child finds the end of its arguments.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  std::vector<std::string> vars;
  // Everything else is inherited. The three names are dropped even when env does not set them, so
  // a test that leaves out XDG_DATA_HOME runs with it unset, whatever the developer's shell has.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v(*e);
    const std::string name = v.substr(0, v.find('='));
    if (name != "HOME" && name != "XDG_DATA_HOME" && name != "TMPDIR") vars.push_back(v);
  }
  for (const auto& [k, v] : env) vars.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  Outcome r;
  // posix_spawn returns an error number directly instead of setting errno; zero means that pid is
  // valid and must be waited for.
  if (posix_spawn(&pid, FAREWAY_BINARY, &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // Read after waitpid, when the child has ended and written all it will.
  r.out = slurp(outFile);
  r.err = slurp(errFile);
  return r;
}

// Gives each test its own home and temporary folder below a scratch folder, so runs can't see each
// other's progress or the developer's.
class Binary : public ::testing::Test {
 protected:
  Outcome run(const std::vector<std::string>& args) {
    // XDG_DATA_HOME is left out on purpose: the program then falls back to HOME, which makes
    // playerData_ the folder it uses by default.
    return fareway(args, {{"HOME", (home_ / "home").string()}, {"TMPDIR", (home_ / "tmp").string()}});
  }
  // The .local/share/fareway part is not made here, so its existence after a run shows that the
  // program made it.
  void SetUp() override {
    fs::create_directories(home_ / "home");
    fs::create_directories(home_ / "tmp");
  }
  fs::path scenario(const std::string& name, const std::string& text) {
    const fs::path p = home_ / name;
    std::ofstream(p) << text;
    return p;
  }

  // Owns everything below home_, and comes first because the two paths after it are derived from
  // it in turn.
  DataFolder scratch_ = DataFolder::temporary();
  const fs::path home_ = scratch_.path();
  const fs::path playerData_ = home_ / "home" / ".local" / "share" / "fareway";
};

// A headless run never loads the window, drawing or sound libraries (SDL
// brings the audio ones with it): the dynamic loader's own account of what it
// loaded says so.
TEST_F(Binary, AHeadlessRunLoadsNoWindowOrSoundLibrary) {
  const Outcome r = fareway(
      {"--headless", "--frames", "30"},
      {{"HOME", (home_ / "home").string()}, {"TMPDIR", (home_ / "tmp").string()}, {"LD_DEBUG", "files"}});
  EXPECT_EQ(r.status, 0) << r.err;
  // Guards the loop below: with no loader output at all, every library would count as absent and
  // the test would pass without showing anything.
  ASSERT_NE(r.err.find("libsqlite3"), std::string::npos) << "the loader's account is there";
  for (const char* library : {"libSDL2", "libasound", "libpulse", "libGL", "libepoxy", "libfareway_window"}) {
    EXPECT_EQ(r.err.find(library), std::string::npos) << library;
  }
}

TEST_F(Binary, HelpAndVersion) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(help.out.rfind("Usage: fareway", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--scenario FILE"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const Outcome version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "fareway 0.1.0\n");
}

TEST_F(Binary, ABadArgumentIsOneLineOnStderrAndExitTwo) {
  const Outcome r = run({"--headless", "--frames", "lots"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "fareway: --frames: 'lots' is not a whole number of frames (0 or more)\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(playerData_)) << "nothing is made for a run that does not start";
}

TEST_F(Binary, TheHeadlessDemoKeepsItsLogAndProgressInTheDataFolder) {
  const Outcome r = run({"--headless", "--frames", "30"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("30 frames"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(playerData_ / "fareway.log"));
  EXPECT_TRUE(fs::exists(playerData_ / "prefs.sqlite3"));
}

TEST_F(Binary, XdgDataHomeAndDataDirChooseTheFolder) {
  const fs::path xdg = home_ / "xdg";
  // Calls fareway directly because run can't pass XDG_DATA_HOME.
  const Outcome a = fareway({"--headless", "--frames", "1"},
                            {{"HOME", (home_ / "home").string()}, {"XDG_DATA_HOME", xdg.string()}});
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_TRUE(fs::exists(xdg / "fareway" / "fareway.log"));

  const fs::path given = home_ / "given" / "dir";
  const Outcome b = run({"--headless", "--frames", "1", "--data-dir", given.string()});
  EXPECT_EQ(b.status, 0) << b.err;
  EXPECT_TRUE(fs::exists(given / "fareway.log"));
  // Covers both runs: neither the XDG choice nor --data-dir may also create the default folder,
  // though HOME is set each time.
  EXPECT_FALSE(fs::exists(playerData_));
}

TEST_F(Binary, ADataDirThatCannotBeAFolderIsRefused) {
  std::ofstream(home_ / "file") << "x";
  const Outcome r = run({"--headless", "--data-dir", (home_ / "file").string()});
  EXPECT_EQ(r.status, 2);
  // Only the beginning is compared, which leaves the text after the path free.
  EXPECT_EQ(r.err.rfind("fareway: --data-dir: cannot make the data folder " + (home_ / "file").string(), 0),
            0u)
      << r.err;
}

TEST_F(Binary, ScenariosReportChecksAndExitWithTheirStatus) {
  const fs::path pass =
      scenario("pass.scn", "launch\nexpect scene Startup\nexpect log \"Fareway started\"\n");
  const Outcome ok = run({"--headless", "--scenario", pass.string()});
  EXPECT_EQ(ok.status, 0) << ok.err;
  // Only the expect lines are counted: the script has three lines, but launch is a step and not a
  // check.
  EXPECT_EQ(ok.out, "2 passed, 0 failed\n");
  EXPECT_EQ(ok.err, "") << "the log stays out of a scenario's output";

  const fs::path fail = scenario("fail.scn", "launch\nexpect scene MainMenu\n");
  const Outcome bad = run({"--headless", "--scenario", fail.string()});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out,
            fail.string() + ":2: expected scene MainMenu, got Startup (build index 0)\n0 passed, 1 failed\n");

  const fs::path wrong = scenario("wrong.scn", "launch\n\nzoom 3\n");
  const Outcome w = run({"--headless", "--scenario", wrong.string()});
  EXPECT_EQ(w.status, 2);
  EXPECT_EQ(w.err, wrong.string() + ":3: unknown command 'zoom'\n");
}

TEST_F(Binary, AScenarioStartsFromAFreshDataFolderThatIsRemovedAfterwards) {
  const fs::path first =
      scenario("first.scn", "expect prefs coins absent\nprefs set coins 10\nexpect prefs coins 10\n");
  // The second pass is the real test: the script begins by expecting no coins, which fails if the
  // 10 set by the first pass were still there.
  for (int i = 0; i < 2; ++i) {
    const Outcome r = run({"--headless", "--scenario", first.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
  }
  EXPECT_TRUE(fs::is_empty(home_ / "tmp")) << "the run's folder is removed";
  EXPECT_FALSE(fs::exists(playerData_)) << "the player's own folder is not touched";
}

TEST_F(Binary, AScenarioWithDataDirKeepsItsProgress) {
  const fs::path dir = home_ / "kept";
  const fs::path write = scenario("write.scn", "prefs set levels 4\n");
  const fs::path read = scenario("read.scn", "expect prefs levels 4\n");
  // Writing and reading happen in two processes, so the value can only arrive through the files in
  // the folder.
  EXPECT_EQ(run({"--scenario", write.string(), "--data-dir", dir.string()}).status, 0);
  const Outcome r = run({"--scenario", read.string(), "--data-dir", dir.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// One data file damaged: the run never starts, says where and why in one
// line, exits 2 and leaves no temporary folder behind.
struct DamagedFile {
  std::string name;
  std::string file;  // under data/
  std::string bytes;
  std::string place;  // "LINE:COLUMN: reason" as the message gives it
};

// Joins the home and run helpers of Binary with GetParam, so each damaged file becomes a test of
// its own.
class DamagedDataFile : public Binary, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedDataFile, StopsTheStartWithOneLineAndExitTwo) {
  const fs::path data = home_ / "data";
  // Copies the complete data folder first, so the one file overwritten next is the only thing
  // wrong with it.
  fs::copy(fs::path(FAREWAY_TEST_DATA_DIR) / ".." / "data", data, fs::copy_options::recursive);
  std::ofstream(data / GetParam().file, std::ios::trunc) << GetParam().bytes;
  const fs::path play = scenario("play.scn", "launch\nexpect scene Startup\n");
  const std::map<std::string, std::string> env{{"HOME", (home_ / "home").string()},
                                               {"TMPDIR", (home_ / "tmp").string()},
                                               {"FAREWAY_DATA_DIR", data.string()}};
  const std::string line = "fareway: " + (data / GetParam().file).string() + ":" + GetParam().place + "\n";
  // Both ways of starting must stop at the same point with the same line. args[1], either
  // --scenario or --frames, tells them apart in a failure message.
  for (const auto& args : {std::vector<std::string>{"--headless", "--scenario", play.string()},
                           std::vector<std::string>{"--headless", "--frames", "5"}}) {
    const Outcome r = fareway(args, env);
    EXPECT_EQ(r.status, 2) << args[1];
    EXPECT_EQ(r.err, line) << args[1];
    EXPECT_TRUE(fs::is_empty(home_ / "tmp")) << "the run's temporary folder is removed";
  }
}

// Lines and columns count from 1. In Levels the second comma is character 25; in Briefings the
// text has five characters, so the missing bracket is reported at column 6; in Chunks the stray x
// follows two line breaks and two spaces, giving 3:3. An empty file is reported at 1:1.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDataFile,
    ::testing::Values(DamagedFile{"Levels", "levels/outdoor.json", "{\"levels\": [ {\"name\": 3,,}",
                                  "1:25: expected a key in quotes"},
                      DamagedFile{"Briefings", "levels/briefings.json", "[1, 2", "1:6: expected ',' or ']'"},
                      DamagedFile{"Chunks", "endless/chunks.json", "{}\n\n  x",
                                  "3:3: unexpected text after the end of the value"},
                      DamagedFile{"Links", "links.json", "",
                                  "1:1: expected a value, found the end of the file"}),
    [](const auto& info) { return info.param.name; });

// A run recorded by one process and played by another (its addresses laid
// out elsewhere) goes the same way, second for second.
TEST_F(Binary, ARecordedRunReplaysInAnotherProcessExactly) {
  const fs::path file = home_ / "demo.fwreplay";
  const Outcome recorded = run({"--headless", "--frames", "900", "--record", file.string()});
  // Stops here on failure, as there would be no recording to play.
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const Outcome played = run({"--headless", "--replay", file.string()});
  EXPECT_EQ(played.status, 0) << played.err;
  // 900 frames make 15 s, so a second of the recording is 60 frames.
  EXPECT_EQ(played.out,
            "replay " + file.string() + ": 900 of 900 frames, 15 s; every second matched the recording\n");
  EXPECT_EQ(played.err, "");
  EXPECT_FALSE(fs::exists(playerData_ / "replays")) << "a replay keeps nothing of its own";
}

TEST_F(Binary, AReplayThatCannotBePlayedIsOneLineAndExitTwo) {
  const fs::path file = home_ / "demo.fwreplay";
  ASSERT_EQ(run({"--headless", "--frames", "60", "--record", file.string()}).status, 0);
  std::string bytes = slurp(file);
  // Another version of the game recorded it (the version follows the eight bytes of "FWREPLAY" and its
  // length).
  std::string other = bytes;
  // Eight bytes of name and one of length put the version at offset 9. The new text has five
  // characters like the old one, so the length byte stays right and nothing after it shifts.
  other.replace(9, 5, "0.0.9");
  std::ofstream(home_ / "other.fwreplay", std::ios::binary) << other;
  const Outcome r = run({"--headless", "--replay", (home_ / "other.fwreplay").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "fareway: " + (home_ / "other.fwreplay").string() +
                ": it was recorded by fareway 0.0.9 and this is fareway 0.1.0; a replay plays only in the "
                "version that recorded it\n");
  EXPECT_EQ(r.out, "");
  const Outcome missing = run({"--headless", "--replay", (home_ / "none.fwreplay").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "fareway: " + (home_ / "none.fwreplay").string() + ": there is no such file\n");
}

TEST_F(Binary, ARecordingThatCannotBeWrittenStopsTheStart) {
  // The folders no/such are never made, so the file can't be opened for writing. The run must end
  // with status 2 instead of playing its frame without a recording.
  const Outcome r =
      run({"--headless", "--frames", "1", "--record", (home_ / "no" / "such" / "x.fwreplay").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(
      r.err.rfind("fareway: --record: cannot write " + (home_ / "no" / "such" / "x.fwreplay").string(), 0),
      0u)
      << r.err;
}

}  // namespace
}  // namespace fareway
