// The heads-up display on the vehicle package's canvas: the driving
// controls, the dashboard, the level read-outs and the buttons of the drive.

#include "content/gameplay/engine_key.hpp"
#include "content/gameplay/gameplay_build.hpp"
#include "content/gameplay/hud_wheel_marker.hpp"
#include "content/gameplay/world_content.hpp"
#include "content/ui_kit.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/drag_dial.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/text.hpp"
#include "game/level/game_play.hpp"
#include "game/level/level_seletion.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/level/timer_test.hpp"
#include "game/level/timer_warning.hpp"
#include "vehicle/dashboard_display.hpp"
#include "vehicle/mobile_buttons.hpp"

namespace fareway {

namespace {

using ui_kit::Place;
namespace colors = ui_kit::colors;

constexpr float kPedalCaption =
    48.0f;  // reference pixels: "BRAKE" fits the 170-wide pedal with room to spare
constexpr float kArrowCaption = 80.0f;  // reference pixels
constexpr float kKnobRadius = 142.0f;   // reference pixels from the wheel's middle to its knob, on the rim

void buildSteeringWheel(GameplayBuild& b, fw::GameObject& controls, fw::MobileButtons& buttons) {
  // Its background shows while it is the chosen control.
  fw::GameObject& steeringBg =
      ui_kit::box(controls, "SteeringBG", {{0.0f, 1.0f}, {420.0f, 420.0f}, {40.0f, -10.0f}});
  steeringBg.addComponent<fw::Image>(fw::Color{0.0f, 0.0f, 0.0f, 0.35f}).raycastTarget = false;
  b.gameplay->SteeringBG = &steeringBg;
  // Grabbed and turned round its middle; let go, the controls turn it back.
  fw::GameObject& wheel =
      ui_kit::box(controls, "SteeringWheel", {{0.0f, 1.0f}, {380.0f, 380.0f}, {60.0f, -30.0f}});
  // A round rim, hub and knob: rings of the library tinted by their images.
  fw::Texture& rim = b.library.findOrAdd<fw::Texture>(
      "HudWheelRim", [] { return fw::Texture::ring("HudWheelRim", 256, 0.78f); });
  fw::Texture& disc =
      b.library.findOrAdd<fw::Texture>("HudDisc", [] { return fw::Texture::ring("HudDisc", 128, 0.0f); });
  ui_kit::image(wheel, "Rim", {{0.5f, 0.5f}, {340.0f, 340.0f}, {0.0f, 0.0f}}, {0.15f, 0.15f, 0.17f, 0.9f})
      .texture = &rim;
  ui_kit::image(wheel, "Hub", {{0.5f, 0.5f}, {120.0f, 120.0f}, {0.0f, 0.0f}}, colors::kQuiet).texture = &disc;
  fw::Image& knobImage =
      ui_kit::image(wheel, "Knob", {{0.5f, 0.5f}, {56.0f, 56.0f}, {0.0f, -kKnobRadius}}, colors::kCoin);
  knobImage.texture = &disc;
  fw::GameObject& knob = knobImage.gameObject();
  auto& marker = knob.addComponent<HudWheelMarker>();
  marker.buttons = &buttons;
  marker.radius = kKnobRadius;
  auto& dial = wheel.addComponent<fw::DragDial>();
  dial.maxAngle = buttons.steeringWheelLock;
  dial.restingAngle = [turned = fw::Ref<fw::MobileButtons>(&buttons)] {
    return turned ? turned->wheelAngle() : 0.0f;
  };
  dial.onGrab.add(buttons, "wheelGrab");
  dial.onTurn.add(buttons, "wheelDrag");
  dial.onRelease.add(buttons, "wheelRelease");
  buttons.steeringWheelControls = &wheel;
}

// The pedals and the arrows act while they are held, each finger on its own.
// The group spans the bottom of the safe area, the wheel or the arrows at its
// left, the pedals at its right, in both orientations.
void buildDrivingControls(GameplayBuild& b, fw::GameObject& hud, fw::MobileButtons& buttons) {
  fw::GameObject& controls = hud.createChild("ControlBtns");
  auto& row =
      controls.addComponent<fw::RectLayout>(fw::Vec2(0.0f, 1.0f), fw::Vec2(1.0f, 1.0f), fw::Vec2(0.5f, 1.0f),
                                            fw::Vec2(0.0f, 420.0f), fw::Vec2(0.0f));
  row.insideSafeArea = true;
  controls.setActive(false);
  b.gameplay->ControlBtns = &controls;
  buttons.controls = &controls;

  ui_kit::holdButton(controls, "Gas", {{1.0f, 1.0f}, {170.0f, 260.0f}, {-60.0f, -50.0f}}, "GAS",
                     kPedalCaption, buttons, "gasDown", "gasUp", colors::kGo);
  ui_kit::holdButton(controls, "Brake", {{1.0f, 1.0f}, {170.0f, 200.0f}, {-260.0f, -50.0f}}, "BRAKE",
                     kPedalCaption, buttons, "brakeDown", "brakeUp", colors::kStop);

  fw::GameObject& arrows = ui_kit::box(controls, "Arrows", {{0.0f, 1.0f}, {560.0f, 220.0f}, {60.0f, -50.0f}});
  ui_kit::holdButton(arrows, "Left", {{0.0f, 0.5f}, {200.0f, 200.0f}, {0.0f, 0.0f}}, "<", kArrowCaption,
                     buttons, "leftDown", "leftUp", colors::kQuiet);
  ui_kit::holdButton(arrows, "Right", {{1.0f, 0.5f}, {200.0f, 200.0f}, {0.0f, 0.0f}}, ">", kArrowCaption,
                     buttons, "rightDown", "rightUp", colors::kQuiet);
  buttons.arrowControls = &arrows;

  buildSteeringWheel(b, controls, buttons);
}

void buildReadouts(GameplayBuild& b, fw::GameObject& hud, fw::DashboardDisplay& dashboard) {
  // Between the wheel and the pedals; above the controls where a portrait screen has no room beside them.
  fw::GameObject& dash = ui_kit::box(hud, "Dashboard", {{0.5f, 1.0f}, {420.0f, 150.0f}, {0.0f, -30.0f}});
  ui_kit::inPortrait(ui_kit::keepSafe(dash), {{0.5f, 1.0f}, {420.0f, 150.0f}, {0.0f, -450.0f}});
  dash.addComponent<fw::Image>(colors::kCard);
  dash.setActive(false);
  dashboard.panel = &dash;
  dashboard.speedLabel =
      &ui_kit::label(dash, "Speed", {{0.3f, 0.5f}, {220.0f, 110.0f}, {0.0f, 0.0f}}, "0", 84.0f);
  ui_kit::label(dash, "Unit", {{0.3f, 1.0f}, {200.0f, 30.0f}, {0.0f, -10.0f}}, "km/h", 24.0f);
  fw::GameObject& gear = ui_kit::box(dash, "Gear", {{0.8f, 0.5f}, {120.0f, 110.0f}, {0.0f, 0.0f}});
  dashboard.gearLabel = &gear.addComponent<fw::Text>("N");
  dashboard.gearLabel->fontSize = 72.0f;
  dashboard.gearLabel->color = colors::kCoin;
  b.selection->gear = &gear;

  // Under the top banner; on a portrait screen a row lower, below the pause and control buttons.
  fw::GameObject& bar = ui_kit::box(hud, "TopBar", {{0.5f, 0.0f}, {900.0f, 90.0f}, {0.0f, 20.0f}});
  ui_kit::inPortrait(ui_kit::keepSafe(bar), {{0.5f, 0.0f}, {900.0f, 90.0f}, {0.0f, 150.0f}});
  bar.addComponent<fw::Image>(colors::kPanel).raycastTarget = false;
  buildLevelTimer(b, bar);
  // The clock warns as the time runs out.
  fw::GameObject& time = *b.selection->levelTime;
  auto& warning = time.addComponent<TimerWarning>();
  warning.timer = time.getComponent<TimerTest>();
  warning.label = warning.timer->levelTime;
  warning.tick = &build::sound(*b.sounds_, "ClockTick", b.sounds.clockTick);
  fw::GameObject& endless = ui_kit::box(bar, "EndlessCoin", {{0.5f, 0.5f}, {300.0f, 80.0f}, {0.0f, 0.0f}});
  ui_kit::label(endless, "Caption", {{0.0f, 0.5f}, {110.0f, 60.0f}, {0.0f, 0.0f}}, "COINS", 26.0f,
                colors::kCoin);
  b.selection->endlessCoinCounter =
      &ui_kit::label(endless, "Value", {{1.0f, 0.5f}, {180.0f, 70.0f}, {0.0f, 0.0f}}, "  0", 44.0f);
  endless.setActive(false);
  b.selection->endlessCoin = &endless;
}

}  // namespace

void buildHud(GameplayBuild& b) {
  fw::GameObject& hud = b.scene->createRoot("TarvoCanvas");
  ui_kit::canvas(hud, 1);
  b.hud = &hud;
  GamePlay& gameplay = hud.addComponent<GamePlay>();
  b.gameplay = &gameplay;
  gameplay.TarvoCanvas = &hud;
  gameplay.TarvoCamera = b.chaseCamera->find("TarvoCamera");
  // The driving controls and the dashboard come on with the engine button.
  auto& buttons = hud.addComponent<fw::MobileButtons>();
  buttons.car = b.bus->getComponent<fw::CarController>();
  buttons.setEnabled(false);
  auto& dashboard = hud.addComponent<fw::DashboardDisplay>();
  dashboard.car = b.bus->getComponent<fw::CarController>();
  dashboard.setEnabled(false);

  buildDrivingControls(b, hud, buttons);
  buildReadouts(b, hud, dashboard);

  // Enter presses whichever of the door and engine buttons is on show.
  fw::Button& door = ui_kit::button(hud, "DoorButton", {{1.0f, 0.5f}, {260.0f, 140.0f}, {-60.0f, 0.0f}},
                                    "OPEN DOOR", gameplay, "DoorOpen", std::nullopt, colors::kGo);
  ui_kit::keys(door, {"return", "keypad enter"}, "Enter");
  gameplay.DoorButton = &ui_kit::keepSafe(door);
  gameplay.DoorButton->setActive(false);

  fw::Button& engine =
      ui_kit::button(hud, "EngineBtn", {{0.5f, 0.6f}, {360.0f, 150.0f}, {0.0f, 0.0f}}, "START ENGINE",
                     gameplay, "EngineStartCalling", std::nullopt, colors::kButton);
  ui_kit::keys(engine, {"return", "keypad enter"}, "Enter");
  ui_kit::keepSafe(engine);
  engine.onClick.add(gameplay, "EngineSound");
  engine.onClick.add(gameplay, "KinematicOff");
  auto& key = engine.gameObject().addComponent<EngineKey>();
  key.bus = b.bus;
  engine.onClick.add(key, "TurnOn");
  engine.gameObject().setActive(false);
  gameplay.EngineBtn = &engine.gameObject();
  gameplay.EngineButton = &engine.gameObject();

  fw::Button& pause = ui_kit::button(hud, "PauseButton", {{1.0f, 0.0f}, {110.0f, 110.0f}, {-30.0f, 20.0f}},
                                     "II", gameplay, "Pause", std::nullopt, colors::kQuiet);
  ui_kit::keys(pause, {"escape", "p", "pad-start"}, "Esc");
  ui_kit::keepSafe(pause);
  // Beside the brake; above the pedals on a portrait screen, where the dashboard takes the middle.
  fw::Button& horn = ui_kit::button(hud, "HornButton", {{1.0f, 1.0f}, {150.0f, 110.0f}, {-460.0f, -60.0f}},
                                    "HORN", gameplay, "HornPlay", std::nullopt, colors::kQuiet);
  ui_kit::keys(horn, {"h"}, "H");
  ui_kit::inPortrait(ui_kit::keepSafe(horn), {{1.0f, 1.0f}, {150.0f, 110.0f}, {-60.0f, -340.0f}});
  ui_kit::keepSafe(ui_kit::button(hud, "ControlSwitch", {{0.0f, 0.0f}, {200.0f, 90.0f}, {30.0f, 20.0f}},
                                  "CONTROLS", gameplay, "ChangeControl", std::nullopt, colors::kQuiet));
  buildGuide(b);
  buildViewButton(b);

  // The scene's sounds that the controller plays.
  fw::GameObject& s = *b.sounds_;
  gameplay.Music = &build::sound(s, "Music", b.sounds.music, true);
  gameplay.Music->playOnAwake = true;
  gameplay.CoinCount = &build::sound(s, "CoinCount", b.sounds.coinCount);
  gameplay.DoorbtnSound = &build::sound(s, "DoorbtnSound", b.sounds.click);
  gameplay.DoorMusic = &build::sound(s, "DoorMusic", b.sounds.door);
  gameplay.StartEngineMessage = &build::sound(s, "StartEngineMessage", b.sounds.engineVoice);
  gameplay.horn = &build::sound(s, "Horn", b.sounds.horn);
  b.handler->BusArrivedMessage = &build::sound(s, "BusArrivedMessage", b.sounds.arrivedChime);
  b.handler->AskingServicesMessage = &build::sound(s, "AskingServicesMessage", b.sounds.servicesChime);
  b.handler->noiseSound = &build::sound(s, "noiseSound", b.sounds.trafficNoise);
}

}  // namespace fareway
