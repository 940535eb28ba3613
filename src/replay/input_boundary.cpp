/*
 * Each door records its event, if there is a recorder, and then passes the same value on to the
 * ads, the UI or the runtime. Pointer moves are the exception: they wait in pendingMove_ until
 * another event or the end of the frame. frame() turns seconds into whole ticks, and
 * frameOfTicks() runs the frame, takes a checkpoint when one is due and closes the recorded frame.
 * apply() sends recorded events back through these same methods.
 */
#include "replay/input_boundary.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_module.hpp"
#include "replay/recorder.hpp"
#include "replay/run_checksum.hpp"
#include "replay/sdk_boundary.hpp"
#include "sdk/ads/input_routing.hpp"
#include "sdk/ads/mobile_ads.hpp"

namespace fareway::replay {

InputBoundary::InputBoundary(fw::Runtime& runtime, Recorder* recorder, double tickSeconds)
    : runtime_(runtime), recorder_(recorder), tickSeconds_(tickSeconds) {
  // The SdkBoundary writes into the same recorder, so what it records falls among the same frames
  // as the input.
  if (recorder_ != nullptr) SdkBoundary::of(runtime_).record(recorder_);
}

InputBoundary::~InputBoundary() {
  // Takes the recorder away from the SdkBoundary again. The runtime must still be alive at this
  // point.
  if (recorder_ != nullptr) SdkBoundary::of(runtime_).record(nullptr);
}

void InputBoundary::record(const Event& event) {
  if (recorder_ == nullptr) return;
  // The waiting move happened before this event, so it has to be recorded first.
  flushMove();
  recorder_->event(event);
}

void InputBoundary::flushMove() {
  if (!pendingMove_) return;
  // recorder_ needs no null check here, since a move is only kept waiting when there is a
  // recorder.
  const Pointer move = *pendingMove_;
  pendingMove_.reset();
  recorder_->event(move);
}

// Keys and pointers are recorded before the ads see them (input_routing.hpp),
// so that a replay hands the ads the same ones in the same state.
void InputBoundary::reportKeyDown(std::string_view key) {
  record(Key{std::string(key), true});
  fw::ads::routeKey(runtime_, key, true);
}

void InputBoundary::reportKeyUp(std::string_view key) {
  record(Key{std::string(key), false});
  fw::ads::routeKey(runtime_, key, false);
}

void InputBoundary::reportPointerDown(fw::PointerId pointer, const fw::Vec2& position) {
  record(Pointer{pointer, fw::PointerPhase::Down, position});
  fw::ads::routePointer(runtime_, pointer, fw::PointerPhase::Down, position);
}

void InputBoundary::reportPointerMove(fw::PointerId pointer, const fw::Vec2& position) {
  if (recorder_ != nullptr) {
    // Moves of pointers 1, 1, 2 and 1 are recorded as three: the second, third and fourth. The
    // runtime is still given all four.
    if (pendingMove_ && pendingMove_->pointer != pointer) flushMove();
    pendingMove_ = Pointer{pointer, fw::PointerPhase::Move, position};
  }
  fw::ads::routePointer(runtime_, pointer, fw::PointerPhase::Move, position);
}

void InputBoundary::reportPointerUp(fw::PointerId pointer, const fw::Vec2& position) {
  record(Pointer{pointer, fw::PointerPhase::Up, position});
  fw::ads::routePointer(runtime_, pointer, fw::PointerPhase::Up, position);
}

void InputBoundary::setAxis(std::string_view name, float value) {
  // Setting an axis to what it holds changes nothing, and is not recorded.
  if (runtime_.input().axis(name) == value) return;
  record(Axis{std::string(name), value});
  runtime_.input().setAxis(name, value);
}

void InputBoundary::focus(bool focused) {
  record(Focus{focused});
  // Let go of first, so that nothing is held any more when the services learn of the change.
  if (!focused) runtime_.input().releaseAll();
  runtime_.services().setFocused(focused);
}

void InputBoundary::screen(int width, int height, float density) {
  record(Screen{width, height, density});
  // Either module may be absent and is then passed over. The density goes only to the ads.
  if (auto* ui = runtime_.module<fw::UiModule>()) ui->setScreenSize(width, height);
  if (auto* ads = runtime_.module<fw::ads::MobileAds>()) {
    fw::ads::Display display;
    display.width = width;
    display.height = height;
    display.density = density;
    ads->setDisplay(display);
  }
}

void InputBoundary::quit() {
  record(Quit{});
  runtime_.services().quit();
}

bool InputBoundary::press(fw::Selectable& control) {
  // The control's place is worked out before the press, which may itself change the scene. The
  // press is recorded even if it turns out not to be taken.
  record(pressOf(control));
  if (auto* ui = runtime_.module<fw::UiModule>()) return ui->pressButton(control);
  return control.press();
}

// Because it uses the public doors, a boundary that has a recorder records the applied events
// again. Clock readings and deliveries match no branch and return true.
bool InputBoundary::apply(const Event& event) {
  if (const auto* k = std::get_if<Key>(&event)) {
    k->down ? reportKeyDown(k->key) : reportKeyUp(k->key);
  } else if (const auto* p = std::get_if<Pointer>(&event)) {
    switch (p->phase) {
      case fw::PointerPhase::Down:
        reportPointerDown(p->pointer, p->position);
        break;
      case fw::PointerPhase::Move:
        reportPointerMove(p->pointer, p->position);
        break;
      case fw::PointerPhase::Up:
        reportPointerUp(p->pointer, p->position);
        break;
    }
  } else if (const auto* a = std::get_if<Axis>(&event)) {
    setAxis(a->axis, a->value);
  } else if (const auto* f = std::get_if<Focus>(&event)) {
    focus(f->focused);
  } else if (const auto* s = std::get_if<Screen>(&event)) {
    screen(s->width, s->height, s->density);
  } else if (std::holds_alternative<Quit>(event)) {
    quit();
  } else if (const auto* l = std::get_if<LoadSteps>(&event)) {
    runtime_.setAsyncStepsNextFrame(l->steps);
  } else if (const auto* pr = std::get_if<Press>(&event)) {
    fw::Selectable* control = controlAt(runtime_, *pr);
    if (control == nullptr) return false;
    // The result of the press is not passed on: true here means only that the control was found.
    press(*control);
  }
  return true;
}

std::optional<Checkpoint> InputBoundary::frame(double seconds) {
  // carry_ is negative after rounding up. With ticks of 0.01, a frame of 0.016 seconds gives 2
  // ticks and carries -0.004; the next 0.016 leaves 0.012, so 1 tick and 0.002 carried. The lower
  // limit of 0 keeps a negative time from giving negative ticks.
  const double owed = std::max(seconds + carry_, 0.0);
  const auto ticks = static_cast<std::int64_t>(std::llround(owed / tickSeconds_));
  carry_ = owed - static_cast<double>(ticks) * tickSeconds_;
  return frameOfTicks(ticks);
}

std::optional<Checkpoint> InputBoundary::frameOfTicks(std::int64_t ticks) {
  // The time is computed from the whole ticks, so the same number of ticks gives exactly the same
  // value in a replay.
  runtime_.frame(static_cast<double>(ticks) * tickSeconds_);
  std::optional<Checkpoint> checkpoint;
  const auto second = static_cast<std::int64_t>(std::floor(runtime_.time().realtimeSinceStartup()));
  // A frame that crosses several seconds gets one checkpoint, for the latest. Second 0 has none,
  // as lastSecond_ starts there.
  if (second > lastSecond_) {
    lastSecond_ = second;
    checkpoint = Checkpoint{second, poseHash(), storeHash(runtime_)};
  }
  if (recorder_ != nullptr) {
    // The last move belongs to this frame, so it must be recorded before endFrame() closes it.
    flushMove();
    // The number of steps is known only after the frame has run, so it comes last among the
    // frame's events.
    if (const int steps = runtime_.asyncStepsLastFrame(); steps > 0) recorder_->event(LoadSteps{steps});
    recorder_->endFrame(ticks, checkpoint);
  }
  return checkpoint;
}

Press pressOf(const fw::Selectable& control) {
  Press p;
  const fw::GameObject* o = &control.gameObject();
  // Collects sibling indices from the control upwards, then turns them round: place 2 under place
  // 0 under root 3 is gathered as 2, 0, 3 and stored as 3, 0, 2. The loop stops at the root, whose
  // index is added separately.
  for (; o->parent() != nullptr; o = o->parent()) p.path.push_back(o->siblingIndex());
  p.path.push_back(o->siblingIndex());
  std::reverse(p.path.begin(), p.path.end());
  const fw::Scene* scene = o->scene();
  p.scene = scene != nullptr ? scene->buildIndex() : -1;
  return p;
}

fw::Selectable* controlAt(fw::Runtime& runtime, const Press& press) {
  const fw::Scene* scene = nullptr;
  for (const fw::Scene* s : runtime.liveScenes()) {
    // The search goes on after a match, so of several live scenes with this build index the last
    // is taken.
    if (s->buildIndex() == press.scene) scene = s;
  }
  if (scene == nullptr || press.path.empty()) return nullptr;
  const auto& roots = scene->roots();
  // Each index is checked before use, because the scenes at replay may not hold what they held
  // when the press was recorded.
  if (press.path[0] < 0 || static_cast<std::size_t>(press.path[0]) >= roots.size()) return nullptr;
  fw::GameObject* o = roots[static_cast<std::size_t>(press.path[0])].get();
  for (std::size_t i = 1; i < press.path.size(); ++i) {
    const auto& children = o->children();
    if (press.path[i] < 0 || static_cast<std::size_t>(press.path[i]) >= children.size()) return nullptr;
    o = children[static_cast<std::size_t>(press.path[i])].get();
  }
  return o->getComponent<fw::Selectable>();
}

}  // namespace fareway::replay
