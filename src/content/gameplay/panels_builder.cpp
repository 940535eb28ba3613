// The briefing, pause, level-complete and level-fail panels, the settings
// pop-up and the black fade over the hand-back at a stop.

#include "content/gameplay/gameplay_build.hpp"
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
void counters(fw::GameObject& card, fw::Ref<fw::Text>& earning, fw::Ref<fw::Text>& timer,
              fw::Ref<fw::Text>& net, const std::string& start) {
  const char* captions[3] = {"EARNING", "TIME BONUS", "NET EARNING"};
  fw::Ref<fw::Text>* fields[3] = {&earning, &timer, &net};
  for (int i = 0; i < 3; ++i) {
    const float y = 200.0f + 90.0f * static_cast<float>(i);
    ui_kit::label(card, std::string(captions[i]) + "Caption", {{0.0f, 0.0f}, {380.0f, 70.0f}, {80.0f, y}},
                  captions[i], 36.0f)
        .alignment = fw::TextAnchor::MiddleLeft;
    *fields[i] = &ui_kit::label(card, std::string(captions[i]) + "Value",
                                {{1.0f, 0.0f}, {300.0f, 70.0f}, {-80.0f, y}}, start, 44.0f, colors::kCoin);
  }
}

fw::GameObject& card(fw::GameObject& panel, const std::string& title, const fw::Color& tint) {
  fw::GameObject& c = ui_kit::box(panel, "Card", {{0.5f, 0.5f}, {900.0f, 720.0f}, {0.0f, 0.0f}});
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
                                    {{1.0f, 0.0f}, {480.0f, 50.0f}, {-80.0f, y + 5}});
    s.addComponent<fw::Image>(colors::kQuiet);
    auto& slider = s.addComponent<fw::Slider>();
    slider.setValueWithoutNotify(0.8f);
    slider.onValueChanged.add(g, ops[i]);
  }
  // Quality: the indicator of the chosen one is hidden, the others show.
  const char* levels[3] = {"low", "med", "high"};
  fw::Ref<fw::GameObject>* marks[3] = {&g.Low, &g.Med, &g.High};
  for (int i = 0; i < 3; ++i) {
    fw::Button& q =
        ui_kit::button(pauseCard, std::string("Quality_") + levels[i],
                       {{0.0f, 0.0f}, {220.0f, 80.0f}, {140.0f + 230.0f * static_cast<float>(i), 390.0f}},
                       levels[i], g, "Quality", std::string(levels[i]), colors::kQuiet);
    fw::Image& mark = ui_kit::image(q.gameObject(), "Unselected",
                                    {{0.5f, 0.5f}, {220.0f, 80.0f}, {0.0f, 0.0f}}, {0.0f, 0.0f, 0.0f, 0.45f});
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
  fw::GameObject& objective = ui_kit::panel(hud, "ObjectivePanel", {0.0f, 0.0f, 0.0f, 0.35f}, false);
  auto& briefing = objective.addComponent<Objective>();
  briefing.Instructions = b.content.briefings;
  fw::GameObject& note = ui_kit::box(objective, "Card", {{0.5f, 0.25f}, {1200.0f, 330.0f}, {0.0f, 0.0f}});
  note.addComponent<fw::Image>(colors::kCard);
  ui_kit::label(note, "Title", {{0.5f, 0.0f}, {1100.0f, 70.0f}, {0.0f, 20.0f}}, "OBJECTIVE", 48.0f,
                colors::kCoin);
  fw::Text& text =
      ui_kit::label(note, "Instruction", {{0.5f, 1.0f}, {1100.0f, 220.0f}, {0.0f, -20.0f}}, "", 38.0f);
  text.alignment = fw::TextAnchor::UpperLeft;
  auto& typing = text.gameObject().addComponent<TextTypeWritter>();
  typing.m_characterInterval = kTypingInterval;
  briefing.ObjectiveText = &text;
  briefing.EngineBtn = g.EngineBtn;
  g.ObjectivePanel = &objective;

  fw::GameObject& pause = ui_kit::panel(hud, "PausePanel", colors::kPanel, false);
  fw::GameObject& pauseCard = card(pause, "PAUSED", colors::kText);
  buildSettings(b, pauseCard);
  ui_kit::button(pauseCard, "Resume", {{0.5f, 1.0f}, {240.0f, 100.0f}, {-270.0f, -50.0f}}, "RESUME", g,
                 "Resume", std::nullopt, colors::kGo);
  ui_kit::button(pauseCard, "Restart", {{0.5f, 1.0f}, {240.0f, 100.0f}, {0.0f, -50.0f}}, "RESTART", g,
                 "Restart");
  ui_kit::button(pauseCard, "Menu", {{0.5f, 1.0f}, {240.0f, 100.0f}, {270.0f, -50.0f}}, "MENU", g, "Menu",
                 std::nullopt, colors::kQuiet);
  g.pausePanel = &pause;

  fw::GameObject& complete = ui_kit::panel(hud, "LevelCompletePanel", colors::kPanel, false);
  fw::GameObject& completeCard = card(complete, "LEVEL COMPLETE", colors::kGo);
  counters(completeCard, g.LevelUpEarnig, g.LevelUpTimer, g.LevelUpNetEarning, "0");
  ui_kit::button(completeCard, "Next", {{0.5f, 1.0f}, {240.0f, 100.0f}, {270.0f, -50.0f}}, "NEXT", g, "Next",
                 std::nullopt, colors::kGo);
  ui_kit::button(completeCard, "Restart", {{0.5f, 1.0f}, {240.0f, 100.0f}, {0.0f, -50.0f}}, "RESTART", g,
                 "Restart");
  ui_kit::button(completeCard, "Menu", {{0.5f, 1.0f}, {240.0f, 100.0f}, {-270.0f, -50.0f}}, "MENU", g, "Menu",
                 std::nullopt, colors::kQuiet);
  g.levelCompletePanel = &complete;

  fw::GameObject& fail = ui_kit::panel(hud, "LevelFailPanel", colors::kPanel, false);
  fw::GameObject& failCard = card(fail, "LEVEL FAILED", colors::kStop);
  counters(failCard, g.LevelFEarnig, g.LevelFTimer, g.LevelFNetEarning, "0");
  ui_kit::button(failCard, "Restart", {{0.5f, 1.0f}, {240.0f, 100.0f}, {-140.0f, -50.0f}}, "RESTART", g,
                 "Restart", std::nullopt, colors::kGo);
  ui_kit::button(failCard, "Menu", {{0.5f, 1.0f}, {240.0f, 100.0f}, {140.0f, -50.0f}}, "MENU", g, "Menu",
                 std::nullopt, colors::kQuiet);
  g.levelFailPanel = &fail;

  fw::GameObject& popUp = ui_kit::box(hud, "PopUpChanged", {{0.5f, 0.15f}, {560.0f, 100.0f}, {0.0f, 0.0f}});
  popUp.addComponent<fw::Image>(colors::kGo);
  ui_kit::label(popUp, "Text", {{0.5f, 0.5f}, {540.0f, 80.0f}, {0.0f, 0.0f}}, "Setting changed", 40.0f);
  popUp.setActive(false);
  g.PopUpChanged = &popUp;

  fw::GameObject& adLoading = ui_kit::panel(hud, "AdvertisementLoadingPanel", colors::kPanel, false);
  ui_kit::label(adLoading, "Text", {{0.5f, 0.5f}, {800.0f, 100.0f}, {0.0f, 0.0f}}, "Loading...", 56.0f);
  g.AdvertisementLoadingPanel = &adLoading;

  // Over everything: the fade to black while the passengers take their seats.
  fw::GameObject& black = ui_kit::panel(hud, "BlackImage", {0.0f, 0.0f, 0.0f, 0.0f}, false);
  black.addComponent<fw::Animator>(fadeController(b.library));
  g.BlackImage = &black;
}

}  // namespace fareway
