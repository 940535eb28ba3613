// The screen: the window's size, a pointer's click at a UI element, the
// window's picture, and the checks of what is on screen. A headless run lays
// its UI and its ads out for the same size, so it sees what the window would.

#include <algorithm>
#include <stdexcept>

#include "automation/check_helpers.hpp"
#include "automation/scenario_commands.hpp"
#include "automation/screen_layout.hpp"
#include "engine/core/runtime.hpp"
#include "sdk/ads/input_routing.hpp"

namespace fareway::scenario {

namespace {

constexpr int kMinSide = 64;     // pixels, as --size allows
constexpr int kMaxSide = 16384;  // pixels

CommandFn parseWindow(ArgumentReader& args, ParseContext&) {
  const Word* first = args.peek();
  if (first != nullptr && !first->quoted && (first->text == "portrait" || first->text == "landscape")) {
    const bool portrait = args.word("portrait or landscape").text == "portrait";
    return [portrait](ScenarioContext& ctx) {
      ScenarioDisplay& d = ctx.display();
      const int longer = std::max(d.width(), d.height());
      const int shorter = std::min(d.width(), d.height());
      if (portrait) {
        d.resize(shorter, longer);
      } else {
        d.resize(longer, shorter);
      }
    };
  }
  const int width = static_cast<int>(args.integer("W", kMinSide, kMaxSide));
  const int height = static_cast<int>(args.integer("H", kMinSide, kMaxSide));
  return [width, height](ScenarioContext& ctx) { ctx.display().resize(width, height); };
}

// A pointer down and up at the centre of the element, then the frame that
// reads them: the ads see the down first, then the topmost control there. A
// centre off the screen is where no finger can touch: nothing is pressed.
CommandFn parseClick(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  return [t](ScenarioContext& ctx) {
    const ScreenLayout layout(ctx.runtime());
    const fw::Vec2 at = layout.spotOf(ctx.object(t)).rect.center();
    const fw::Rect screen{0.0f, 0.0f, layout.screenSize().x, layout.screenSize().y};
    if (screen.contains(at)) {
      fw::ads::routePointer(ctx.runtime(), fw::Input::kMouse, fw::PointerPhase::Down, at);
      fw::ads::routePointer(ctx.runtime(), fw::Input::kMouse, fw::PointerPhase::Up, at);
    }
    ctx.runFrame();
  };
}

CommandFn parseScreenshot(ArgumentReader& args, ParseContext&) {
  const std::string file = args.word("FILE").text;
  if (file.empty()) args.fail("FILE must not be empty");
  return [file](ScenarioContext& ctx) {
    try {
      ctx.display().screenshot(file);
    } catch (const std::runtime_error& e) {
      throw ScenarioError("screenshot " + file + ": " + e.what());
    }
  };
}

CheckFn parseOnScreen(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const bool want = args.boolean("BOOL");
  return [t, want](ScenarioContext& ctx) -> CheckResult {
    const ScreenSpot spot = ScreenLayout(ctx.runtime()).spotOf(ctx.object(t));
    return {spot.onScreen() == want, t.text + (want ? " on screen" : " not on screen"), spot.describe()};
  };
}

CheckFn parseControlsOnScreen(ArgumentReader&, ParseContext&) {
  return [](ScenarioContext& ctx) -> CheckResult {
    std::string off;
    for (const ScreenSpot& spot : ScreenLayout(ctx.runtime()).controls()) {
      if (!spot.onScreen()) off += (off.empty() ? "" : "; ") + spot.path + " " + spot.describe();
    }
    return {off.empty(), "every active, interactable control on screen", off};
  };
}

}  // namespace

void addScreenCommands(std::vector<CommandEntry>& t) {
  t.push_back({"window", "window W H | window portrait | window landscape", parseWindow});
  t.push_back({"click", "click TARGET", parseClick});
  t.push_back({"screenshot", "screenshot FILE", parseScreenshot});
}

void addScreenChecks(std::vector<CheckEntry>& t) {
  t.push_back({"on-screen", "on-screen TARGET BOOL", parseOnScreen});
  t.push_back({"controls-on-screen", "controls-on-screen", parseControlsOnScreen});
}

}  // namespace fareway::scenario
