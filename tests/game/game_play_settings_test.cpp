/*
 * Checks the controller's settings, driving controls and ways out of a level, mostly through
 * tables of cases. Many tests first put the scene, the time scale or the preferences into the
 * opposite state, so that a call which did nothing would fail. Level start itself writes the
 * control preference and the steering mode, so tests that need other values set them after open().
 * Scene changes take effect on the next frame, while the time scale and the chosen level change
 * within the call.
 */
#include "engine/core/log.hpp"
#include "game/state/progress.hpp"
#include "game_fixture.hpp"
#include "vehicle/dashboard_display.hpp"
#include "vehicle/mobile_buttons.hpp"

namespace fareway::test {
namespace {

// Dereferences the component without a check, so the object at that path must carry one. The
// reference is valid only as long as the loaded scene, so look it up again after a reload.
fw::MobileButtons& buttons(GameWorld& w, std::string_view path) { return *w.object(path).getComponent<fw::MobileButtons>(); }
fw::DashboardDisplay& dashboard(GameWorld& w, std::string_view path) {
  return *w.object(path).getComponent<fw::DashboardDisplay>();
}

// --- Start-up

struct StartCase {
  std::string name;
  int mode;
  bool objectivePanel;
  bool engineButton;
};

class LevelStart : public GameTableTest<StartCase> {};

TEST_P(LevelStart, StartsWithTheSteeringWheelAndTheBriefingOrTheEngineButton) {
  const StartCase& c = GetParam();
  // The control type, time scale and frame rate all start away from the values expected below,
  // which shows that level start overwrites them.
  prefs().setInt(keys::control, 0);
  runtime.time().setTimeScale(0.0);
  runtime.time().setTargetFrameRate(30);
  open(c.mode, 1, 1);

  // The static instance must already point to the live script after the frame in which the scene
  // switches in.
  EXPECT_EQ(GamePlay::Instance.get(), &game());
  EXPECT_EQ(prefs().getInt(keys::control), 1);
  EXPECT_EQ(buttons(*this, "HUD").steeringMode(), fw::SteeringMode::SteeringWheel);
  EXPECT_TRUE(active("HUD/SteeringBG"));
  EXPECT_EQ(runtime.time().timeScale(), 1.0);
  EXPECT_EQ(runtime.time().targetFrameRate(), 0);
  EXPECT_EQ(active("HUD/ObjectivePanel"), c.objectivePanel);
  EXPECT_EQ(active("HUD/EngineBtn"), c.engineButton);
}

// Modes 1 and 2 open with the briefing panel. Mode 3 and an unset mode skip it and show the engine
// button straight away.
INSTANTIATE_TEST_SUITE_P(Table, LevelStart,
                         ::testing::Values(StartCase{"Outdoor", 1, true, false}, StartCase{"Indoor", 2, true, false},
                                           StartCase{"Endless", 3, false, true},
                                           StartCase{"NoModeChosen", 0, false, true}),
                         CaseName{});

TEST_F(GameTest, StartsWithoutAnAdFacade) {
  open(1, 1, 1);
  EXPECT_TRUE(GamePlay::Instance);
  EXPECT_TRUE(active("HUD/ObjectivePanel")) << "start-up went on past the skipped banner request";
}

// --- Volumes

TEST_F(GameTest, MusicAndListenerVolumesFollowTheSettingsEveryFrame) {
  open(1, 1, 1);
  auto& music = *object("Sounds/Music").getComponent<fw::AudioSource>();
  auto& audio = *runtime.module<fw::AudioSystem>();
  EXPECT_FLOAT_EQ(music.volume(), 0.8f);
  EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.8f);
  // The setters are checked one frame later, since the per-frame update is what carries the
  // settings over to the source and the listener.
  game().SetVolume(0.3f);
  game().SetSfx(0.5f);
  frames(1);
  EXPECT_FLOAT_EQ(music.volume(), 0.3f);
  EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.5f);
  // Bypasses the setting: the next frame must overwrite it with 0.3, so a volume set directly on
  // the source does not last.
  music.setVolume(1.0f);
  frames(1);
  EXPECT_FLOAT_EQ(music.volume(), 0.3f);
}

// --- Driving controls

TEST_F(GameTest, ControlDisableAndControlActiveSwitchTheDrivingControls) {
  open(1, 1, 1);
  // ControlDisable must leave this image as it is, and EngineStartCalling must hide it, so it has
  // to be showing from the start.
  object("HUD/BlackImage").setActive(true);
  game().ControlDisable();
  EXPECT_FALSE(active("HUD/ControlBtns"));
  EXPECT_FALSE(buttons(*this, "HUD").enabled());
  EXPECT_FALSE(dashboard(*this, "HUD").enabled());
  EXPECT_TRUE(active("HUD/BlackImage"));

  game().EngineStartCalling();
  EXPECT_TRUE(active("HUD/ControlBtns"));
  EXPECT_TRUE(buttons(*this, "HUD").enabled());
  EXPECT_TRUE(dashboard(*this, "HUD").enabled());
  EXPECT_FALSE(active("HUD/BlackImage"));
  // This canvas has a MobileButtons component of its own, so enabling by a scene-wide search
  // instead of on the controller's object would show up here.
  EXPECT_FALSE(buttons(*this, "TarvoCanvas").enabled()) << "only the controller's own object";
}

TEST_F(GameTest, SoundsAndKinematicOff) {
  open(3, 1, 1);
  game().EngineSound();
  EXPECT_TRUE(played("Sounds/StartEngineMessage"));
  EXPECT_FALSE(played("Sounds/Horn"));
  game().HornPlay();
  EXPECT_TRUE(played("Sounds/Horn"));
  // The bus has to be kinematic first, or the check after KinematicOff would prove nothing.
  ASSERT_TRUE(kinematic());
  game().KinematicOff();
  EXPECT_FALSE(kinematic());
}

// --- Quality

struct QualityCase {
  std::string name;
  std::string value;
  bool low, med, high;  // shown afterwards
  bool popUp;
};

class QualityChoice : public GameTableTest<QualityCase> {};

TEST_P(QualityChoice, HidesTheChosenIndicatorAndShowsThePopUpForTwoSeconds) {
  const QualityCase& c = GetParam();
  open(3, 1, 1);
  // A mixed start pattern of on, off, on. A valid choice hides its own indicator and shows the
  // other two, so "low" gives off, on, on, while an unknown value must leave the pattern as it
  // was.
  object("HUD/Low").setActive(true);
  object("HUD/Med").setActive(false);
  object("HUD/High").setActive(true);
  game().Quality(c.value);

  EXPECT_EQ(active("HUD/Low"), c.low);
  EXPECT_EQ(active("HUD/Med"), c.med);
  EXPECT_EQ(active("HUD/High"), c.high);
  EXPECT_EQ(active("HUD/PopUpChanged"), c.popUp);
  // Checks either side of the two-second mark: 1.9 s is just before it, and 1.9 + 0.15 = 2.05 s
  // just after.
  advance(1.9);
  EXPECT_EQ(active("HUD/PopUpChanged"), c.popUp);
  advance(0.15);
  EXPECT_FALSE(active("HUD/PopUpChanged"));
}

// Values match exactly, including case, so "High" counts as unknown just like "ultra" or an empty
// string: no indicator changes and no pop-up appears.
INSTANTIATE_TEST_SUITE_P(Table, QualityChoice,
                         ::testing::Values(QualityCase{"Low", "low", false, true, true, true},
                                           QualityCase{"Med", "med", true, false, true, true},
                                           QualityCase{"High", "high", true, true, false, true},
                                           QualityCase{"CaseMatters", "High", true, false, true, false},
                                           QualityCase{"Unknown", "ultra", true, false, true, false},
                                           QualityCase{"Empty", "", true, false, true, false}),
                         CaseName{});

// A new press does not cancel the hide still pending from an earlier one. Presses at 0 and 1 s
// hide the pop-up at 2 and 3 s, so the third press, at about 2.05 s, keeps it up for less than one
// second instead of two.
TEST_F(GameTest, TwoQualityPressesWithinTwoSecondsLetTheFirstHideThePopUp) {
  open(3, 1, 1);
  game().Quality("low");
  advance(1.0);
  game().Quality("high");
  advance(1.05);
  EXPECT_FALSE(active("HUD/PopUpChanged")) << "hidden 2 s after the first press";
  game().Quality("med");
  EXPECT_TRUE(active("HUD/PopUpChanged"));
  // Reaches about 2.95 s, before the second press's hide; the following 0.1 s passes it.
  advance(0.9);
  EXPECT_TRUE(active("HUD/PopUpChanged"));
  advance(0.1);
  EXPECT_FALSE(active("HUD/PopUpChanged")) << "the second press's sequence ends at 3 s";
}

// --- ChangeControl

struct ControlCase {
  std::string name;
  int stored;
  int after;
  fw::SteeringMode steering;
  bool background;
  bool logged;
};

class ControlSwitch : public GameTableTest<ControlCase> {};

TEST_P(ControlSwitch, TogglesTheStoredControlTypeAndTheSteeringMode) {
  const ControlCase& c = GetParam();
  open(3, 1, 1);
  // Start from the other control, so that a switch shows.
  const bool arrows = c.stored == 0;
  // A stored 0 starts with arrows, anything else with the wheel. The unknown value 5 therefore
  // expects the wheel and its background to remain as set here.
  buttons(*this, "HUD").setSteeringMode(arrows ? fw::SteeringMode::Arrows : fw::SteeringMode::SteeringWheel);
  object("HUD/SteeringBG").setActive(!arrows);
  // Must follow open(), because level start stores 1 and would wipe out the case's value.
  prefs().setInt(keys::control, c.stored);
  runtime.log().clear();

  game().ChangeControl();

  EXPECT_EQ(prefs().getInt(keys::control), c.after);
  EXPECT_EQ(buttons(*this, "HUD").steeringMode(), c.steering);
  EXPECT_EQ(active("HUD/SteeringBG"), c.background);
  EXPECT_EQ(logged("Switch Control"), c.logged);
}

// The stored value 0 stands for arrows and 1 for the wheel. The log line is written only on the
// way from arrows to the wheel.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlSwitch,
    ::testing::Values(ControlCase{"ArrowsToWheel", 0, 1, fw::SteeringMode::SteeringWheel, true, true},
                      ControlCase{"WheelToArrows", 1, 0, fw::SteeringMode::Arrows, false, false},
                      ControlCase{"UnknownValueChangesNothing", 5, 5, fw::SteeringMode::SteeringWheel, true, false}),
    CaseName{});

// Level start leaves the wheel selected, so the first call goes to arrows, without a log line, and
// the second comes back with one.
TEST_F(GameTest, ChangeControlTwiceFromALevelStartGoesToArrowsAndBack) {
  open(1, 1, 1);
  runtime.log().clear();
  game().ChangeControl();
  EXPECT_EQ(prefs().getInt(keys::control), 0);
  EXPECT_EQ(buttons(*this, "HUD").steeringMode(), fw::SteeringMode::Arrows);
  EXPECT_FALSE(active("HUD/SteeringBG"));
  EXPECT_FALSE(logged("Switch Control"));
  game().ChangeControl();
  EXPECT_EQ(prefs().getInt(keys::control), 1);
  EXPECT_EQ(buttons(*this, "HUD").steeringMode(), fw::SteeringMode::SteeringWheel);
  EXPECT_TRUE(active("HUD/SteeringBG"));
  EXPECT_TRUE(logged("Switch Control"));
}

// --- Leaving the level

struct NextCase {
  std::string name;
  int levelNo;
  int levelAfter;
  std::string scene;  // active after the next frame
  bool reloaded;
};

class NextLevel : public GameTableTest<NextCase> {};

TEST_P(NextLevel, AdvancesTheLevelOrReturnsToTheMenu) {
  const NextCase& c = GetParam();
  open(2, c.levelNo, 1);
  // This handle tests false once the script it points to is destroyed, which tells a reloaded
  // scene from one that merely kept its name.
  fw::Ref<GamePlay> before = GamePlay::Instance;
  runtime.time().setTimeScale(0.0);
  game().Next();
  EXPECT_EQ(runtime.time().timeScale(), 1.0);
  // The level changes inside Next itself, before the new scene is loaded, so the reloaded scene
  // starts with the new number.
  EXPECT_EQ(Selection::levelNo, c.levelAfter);
  frames(1);
  EXPECT_EQ(runtime.activeScene()->name(), c.scene);
  // The old script is gone after a reload and also after leaving for the menu; it survives only
  // when no scene was loaded.
  EXPECT_EQ(!before, c.reloaded || c.scene != "GamePlay");
  EXPECT_EQ(Selection::mode, 2) << "the mode stays";
}

// Levels below 10 advance and reload, and level 10 goes to the menu with its number unchanged.
// Level 12 is past both branches, so the same scene stays and only the time scale is reset.
INSTANTIATE_TEST_SUITE_P(Table, NextLevel,
                         ::testing::Values(NextCase{"FirstToSecond", 1, 2, "GamePlay", true},
                                           NextCase{"NineToTen", 9, 10, "GamePlay", true},
                                           NextCase{"TenToMenu", 10, 10, "MainMenu", false},
                                           NextCase{"TwelveOnlyResetsTheTimeScale", 12, 12, "GamePlay", false}),
                         CaseName{});

TEST_F(GameTest, RestartReloadsTheSceneAndMenuLoadsBuildIndexOne) {
  open(1, 5, 1);
  fw::Ref<GamePlay> before = GamePlay::Instance;
  runtime.time().setTimeScale(0.0);
  game().Restart();
  EXPECT_EQ(runtime.time().timeScale(), 1.0);
  frames(1);
  // The scene name is the same before and after a restart, so the dead handle is what proves that
  // it was really loaded again.
  EXPECT_FALSE(before);
  EXPECT_EQ(runtime.activeScene()->name(), "GamePlay");
  EXPECT_EQ(Selection::levelNo, 5);

  runtime.time().setTimeScale(0.0);
  // Called on the script of the reloaded scene, as game() looks up the current instance each time.
  game().Menu();
  EXPECT_EQ(runtime.time().timeScale(), 1.0);
  frames(1);
  EXPECT_EQ(runtime.activeScene()->buildIndex(), 1);
}

}  // namespace
}  // namespace fareway::test
