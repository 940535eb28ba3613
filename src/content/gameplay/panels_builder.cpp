// The briefing, pause, level-complete and level-fail panels, the settings
// pop-up and the black fade over the hand-back at a stop.

#include "content/gameplay/gameplay_build.hpp"
#include "content/gameplay/hud_panel_cover.hpp"
#include "content/ui_kit.hpp"
#include "engine/media/animation_clip.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/level/game_play.hpp"
#include "game/level/objective.hpp"
#include "game/level/text_type_writter.hpp"

namespace fareway {

namespace {

using ui_kit::Place;
namespace colors = ui_kit::colors;

constexpr float kTypingInterval = 0.035f;  // seconds per character of the briefing
constexpr double kFadeSeconds = 4.0;       // the black fade, in and out

fw::AnimatorController* fadeController(fw::AssetLibrary& lib) {
  return &lib.findOrAdd<fw::AnimatorController>("BlackFade", [&lib] {
    auto& clip = lib.add(std::make_unique<fw::AnimationClip>("BlackScreen", kFadeSeconds, false));
    clip.addTrack("", fw::TrackProperty::Alpha,
                  {{0.0, {0.0f, 0, 0}},
                   {0.6, {1.0f, 0, 0}},
                   {kFadeSeconds - 0.8, {1.0f, 0, 0}},
                   {kFadeSeconds, {0.0f, 0, 0}}});
    auto c = std::make_unique<fw::AnimatorController>("BlackFade");
    c->addState("BlackScreen", &clip);
    return c;
  });
}

// Three counters of an end panel, with their captions.
constexpr float kCountersTop =
    230.0f;  // reference pixels from a card's top: under the title and the fail's reason

void counters(fw::GameObject& card, fw::Ref<fw::Text>& earning, fw::Ref<fw::Text>& timer,
              fw::Ref<fw::Text>& net, const std::string& start) {
  const char* captions[3] = {"EARNING", "TIME BONUS", "NET EARNING"};
  fw::Ref<fw::Text>* fields[3] = {&earning, &timer, &net};
  for (int i = 0; i < 3; ++i) {
    const float y = kCountersTop + 90.0f * static_cast<float>(i);
    ui_kit::label(card, std::string(captions[i]) + "Caption", {{0.0f, 0.0f}, {380.0f, 70.0f}, {80.0f, y}},
                  captions[i], 36.0f)
        .alignment = fw::TextAnchor::MiddleLeft;
    *fields[i] = &ui_kit::label(card, std::string(captions[i]) + "Value",
                                {{1.0f, 0.0f}, {300.0f, 70.0f}, {-80.0f, y}}, start, 44.0f, colors::kCoin);
  }
}

// A button along the bottom of an end or pause card, x from the card's middle,
// calling the controller's operation of its name; its keys press it too.
void panelButton(fw::GameObject& card, const char* name, float x, const char* caption, GamePlay& g,
                 const fw::Color& color, std::vector<std::string> keys, const char* hint) {
  ui_kit::keys(ui_kit::button(card, name, {{0.5f, 1.0f}, {240.0f, 100.0f}, {x, -50.0f}}, caption, g, name,
                              std::nullopt, color),
               std::move(keys), hint);
}

constexpr float kCardHeight = 720.0f;       // reference pixels: an end panel's card
constexpr float kPauseCardHeight = 820.0f;  // the pause card's, with its row for SAVE REPLAY

fw::GameObject& card(fw::GameObject& panel, const std::string& title, const fw::Color& tint,
                     float height = kCardHeight) {
  fw::GameObject& c = ui_kit::box(panel, "Card", {{0.5f, 0.5f}, {900.0f, height}, {0.0f, 0.0f}});
  c.addComponent<fw::Image>(colors::kCard);
  ui_kit::label(c, "Title", {{0.5f, 0.0f}, {860.0f, 110.0f}, {0.0f, 40.0f}}, title, 72.0f, tint);
  return c;
}

void buildSettings(GameplayBuild& b, fw::GameObject& pauseCard) {
  GamePlay& g = *b.gameplay;
  const char* names[2] = {"Music", "Sound"};
  const char* ops[2] = {"SetVolume", "SetSfx"};
  for (int i = 0; i < 2; ++i) {
    const float y = 200.0f + 90.0f * static_cast<float>(i);
    ui_kit::label(pauseCard, std::string(names[i]) + "Caption", {{0.0f, 0.0f}, {220.0f, 60.0f}, {80.0f, y}},
                  names[i], 34.0f);
    fw::GameObject& s = ui_kit::box(pauseCard, std::string(names[i]) + "Slider",
                                    {{1.0f, 0.0f}, {480.0f, 60.0f}, {-80.0f, y}});
    s.addComponent<fw::Image>(colors::kQuiet);
    auto& slider = s.addComponent<fw::Slider>();
    slider.setValueWithoutNotify(0.8f);
    slider.onValueChanged.add(g, ops[i]);
  }
  // Quality: the indicator of the chosen one is hidden, the others show.
  ui_kit::label(pauseCard, "QualityCaption", {{0.0f, 0.0f}, {220.0f, 60.0f}, {80.0f, 400.0f}}, "Quality",
                34.0f);
  const char* levels[3] = {"low", "med", "high"};
  const char* captions[3] = {"LOW", "MEDIUM", "HIGH"};
  fw::Ref<fw::GameObject>* marks[3] = {&g.Low, &g.Med, &g.High};
  const fw::Vec2 size{180.0f, 80.0f};
  for (int i = 0; i < 3; ++i) {
    fw::Button& q = ui_kit::button(pauseCard, std::string("Quality_") + levels[i],
                                   {{0.0f, 0.0f}, size, {320.0f + 190.0f * static_cast<float>(i), 390.0f}},
                                   captions[i], g, "Quality", std::string(levels[i]), colors::kGo);
    fw::Image& mark = ui_kit::image(q.gameObject(), "Unselected", {{0.5f, 0.5f}, size, {0.0f, 0.0f}},
                                    {0.0f, 0.0f, 0.0f, 0.45f});
    mark.raycastTarget = false;
    *marks[i] = &mark.gameObject();
  }
  g.Med->setActive(false);  // the scene starts at medium quality
}

}  // namespace

void buildPanels(GameplayBuild& b) {
  fw::GameObject& hud = *b.hud;
  GamePlay& g = *b.gameplay;

  // The briefing: its label types the level's instruction.
  // No shade, no wall: the card leaves the HUD's controls in sight and in
  // reach, so the player may pause while the briefing types.
  fw::GameObject& objective = ui_kit::panel(hud, "ObjectivePanel", {0.0f, 0.0f, 0.0f, 0.0f}, false);
  objective.getComponent<fw::Image>()->raycastTarget = false;
  auto& briefing = objective.addComponent<Objective>();
  briefing.Instructions = b.content.briefings;
  fw::GameObject& note = ui_kit::box(objective, "Card", {{0.5f, 0.25f}, {1200.0f, 330.0f}, {0.0f, 0.0f}});
  ui_kit::inPortrait(note, {{0.5f, 0.25f}, {1000.0f, 460.0f}, {0.0f, 0.0f}});
  note.addComponent<fw::Image>(colors::kCard);
  ui_kit::label(note, "Title", {{0.5f, 0.0f}, {900.0f, 70.0f}, {0.0f, 20.0f}}, "OBJECTIVE", 48.0f,
                colors::kCoin);
  fw::Text& text =
      ui_kit::label(note, "Instruction", {{0.5f, 1.0f}, {1100.0f, 220.0f}, {0.0f, -20.0f}}, "", 38.0f);
  ui_kit::inPortrait(text, {{0.5f, 1.0f}, {920.0f, 350.0f}, {0.0f, -20.0f}});
  text.alignment = fw::TextAnchor::UpperLeft;
  auto& typing = text.gameObject().addComponent<TextTypeWritter>();
  typing.m_characterInterval = kTypingInterval;
  briefing.ObjectiveText = &text;
  briefing.EngineBtn = g.EngineBtn;
  g.ObjectivePanel = &objective;

  fw::GameObject& pause = ui_kit::panel(hud, "PausePanel", colors::kPanel, false);
  fw::GameObject& pauseCard = card(pause, "PAUSED", colors::kText, kPauseCardHeight);
  buildSettings(b, pauseCard);
  // Between the settings and the row of buttons; F9 saves the same anywhere in the window.
  ui_kit::keys(ui_kit::button(pauseCard, "SaveReplay", {{0.5f, 0.0f}, {420.0f, 90.0f}, {0.0f, 525.0f}},
                              "SAVE REPLAY", g, "SaveReplay", std::nullopt, colors::kQuiet),
               {"f9"}, "F9");
  panelButton(pauseCard, "Resume", -270.0f, "RESUME", g, colors::kGo, {"escape", "p", "pad-start"}, "Esc");
  panelButton(pauseCard, "Restart", 0.0f, "RESTART", g, colors::kButton, {"r"}, "R");
  panelButton(pauseCard, "Menu", 270.0f, "MENU", g, colors::kQuiet, {"m"}, "M");
  g.pausePanel = &pause;

  fw::GameObject& complete = ui_kit::panel(hud, "LevelCompletePanel", colors::kPanel, false);
  fw::GameObject& completeCard = card(complete, "LEVEL COMPLETE", colors::kGo);
  counters(completeCard, g.LevelUpEarnig, g.LevelUpTimer, g.LevelUpNetEarning, "0");
  panelButton(completeCard, "Next", 270.0f, "NEXT", g, colors::kGo, {"n", "return", "keypad enter"}, "Enter");
  panelButton(completeCard, "Restart", 0.0f, "RESTART", g, colors::kButton, {"r"}, "R");
  panelButton(completeCard, "Menu", -270.0f, "MENU", g, colors::kQuiet, {"m"}, "M");
  g.levelCompletePanel = &complete;

  fw::GameObject& fail = ui_kit::panel(hud, "LevelFailPanel", colors::kPanel, false);
  fw::GameObject& failCard = card(fail, "LEVEL FAILED", colors::kStop);
  // Why, in one line under the title; the fail sequence writes it.
  g.LevelFReason =
      &ui_kit::label(failCard, "Reason", {{0.5f, 0.0f}, {820.0f, 60.0f}, {0.0f, 150.0f}}, "", 38.0f);
  counters(failCard, g.LevelFEarnig, g.LevelFTimer, g.LevelFNetEarning, "0");
  panelButton(failCard, "Restart", -140.0f, "RESTART", g, colors::kGo, {"r", "return", "keypad enter"},
              "Enter");
  panelButton(failCard, "Menu", 140.0f, "MENU", g, colors::kQuiet, {"m"}, "M");
  g.levelFailPanel = &fail;

  fw::GameObject& popUp = ui_kit::box(hud, "PopUpChanged", {{0.5f, 0.15f}, {560.0f, 100.0f}, {0.0f, 0.0f}});
  popUp.addComponent<fw::Image>(colors::kGo);
  ui_kit::label(popUp, "Text", {{0.5f, 0.5f}, {540.0f, 80.0f}, {0.0f, 0.0f}}, "Setting changed", 40.0f);
  popUp.setActive(false);
  g.PopUpChanged = &popUp;

  fw::GameObject& adLoading = ui_kit::panel(hud, "AdvertisementLoadingPanel", colors::kPanel, false);
  ui_kit::label(adLoading, "Text", {{0.5f, 0.5f}, {800.0f, 100.0f}, {0.0f, 0.0f}}, "Loading...", 56.0f);
  g.AdvertisementLoadingPanel = &adLoading;

  hud.addComponent<HudPanelCover>().panels = {&pause, &complete, &fail};

  // Over everything: the fade to black while the passengers take their seats.
  fw::GameObject& black = ui_kit::panel(hud, "BlackImage", {0.0f, 0.0f, 0.0f, 0.0f}, false);
  black.addComponent<fw::Animator>(fadeController(b.library));
  g.BlackImage = &black;
}

}  // namespace fareway
