/*
 * Builds the small game world that scenario tests run against, and runs scenario text or files on
 * it with the results captured as strings. installArena registers two scripts and two scenes;
 * ArenaRun clears the Probe statics, installs that world in a new runtime and keeps it. A run
 * hands its text to a scenario runner, which loads a scene by name and reaches the scripts through
 * the names their reflect methods register.
 */
#include "arena.hpp"

#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/media/media.hpp"
#include "engine/ui/ui_module.hpp"

namespace fareway::testing {

// Keeps speed as it stands now, so a scenario can tell a value set before Awake from a later
// change. The focus callback captures this, and OnDestroy needs the stored id to unsubscribe it.
void Probe::Awake() {
  Instance = this;
  speedAtAwake = speed;
  focusSubscription_ = runtime().services().focusChanged().subscribe([this](bool f) {
    ++focusChanges;
    focused = f;
  });
}

void Probe::OnDestroy() { runtime().services().focusChanged().unsubscribe(focusSubscription_); }

void Probe::ReadMemory() { memory = runtime().services().deviceMemoryMB(); }

void Probe::Start() { log().info("probe " + title + " started"); }

void Probe::Update() {
  if (input().getKeyDown("escape")) ++escapes;
  // Stays true from revealAfter on, so Hidden is made active again on later Updates even if
  // something has hidden it since.
  if (time().time() >= revealAfter) {
    if (fw::Scene* s = gameObject().scene()) {
      if (fw::GameObject* hidden = s->find("Hidden")) hidden->setActive(true);
    }
  }
}

void Probe::Quit() { runtime().services().quit(); }
void Probe::Visit() { runtime().services().openUrl("https://example.org/fareway"); }
void Probe::Vanish() {
  if (target) runtime().destroy(*target);
}

// Scenario lines use the strings given here, as in Probe.speed or call Probe Add 4, so changing
// one breaks the scenarios that name it.
void Probe::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("speed", speed);
  r.field("ratio", ratio);
  r.field("ready", ready);
  r.field("title", title);
  r.field("offset", offset);
  r.field("target", target);
  r.field("partner", partner);
  r.field("stops", stops);
  r.field("doors", doors);
  r.field("names", names);
  r.field("ratios", ratios);
  // Stored as bytes; registering them with flags rather than field lets scenarios compare them as
  // booleans.
  r.flags("lamps", lamps);
  r.flags("horn", horn);
  r.field("settings", settings);
  r.field("revealAfter", revealAfter);
  r.field("speedAtAwake", speedAtAwake);
  r.field("escapes", escapes);
  r.field("focusChanges", focusChanges);
  r.field("focused", focused);
  r.field("roll", roll);
  r.field("memory", memory);
  r.operation("Grow", &Probe::Grow);
  r.operation("Roll", &Probe::Roll);
  r.operation("ReadMemory", &Probe::ReadMemory);
  r.operation("Rename", &Probe::Rename);
  r.operation("Add", &Probe::Add);
  r.operation("GrowTwice", &Probe::GrowTwice);
  r.operation("Move", &Probe::Move);
  r.operation("Try", &Probe::Try);
  r.operation("Quit", &Probe::Quit);
  r.operation("Visit", &Probe::Visit);
  r.operation("Vanish", &Probe::Vanish);
  r.operation("Hide", &Probe::Hide);
}

// Scales by elapsed time: speed 6 over 0.5 seconds gives 3 metres. Turning doesn't bend the path,
// because the translation is in world space. The two Walkers on the Bus move the same transform,
// so their speeds add up.
void Walker::Update() {
  ++steps;
  const auto dt = static_cast<float>(time().deltaTime());
  transform().translate(fw::Vec3(0.0f, 0.0f, speed * dt), fw::Space::World);
  transform().rotate(fw::Vec3(0.0f, turnRate * dt, 0.0f), fw::Space::World);
}

void Walker::reflect(fw::Reflection& r) {
  r.field("speed", speed);
  r.field("turnRate", turnRate);
  r.field("steps", steps);
}

void installArena(fw::Runtime& runtime) {
  fw::installMedia(runtime);
  runtime.addModule<fw::UiModule>(runtime);
  runtime.scripts().add<Probe>("Probe");
  runtime.scripts().add<Walker>("Walker");
  runtime.addScene({"Arena", [] {
                      return std::vector<fw::BuildStep>{[](fw::Scene& s) {
                        fw::GameObject& world = s.createRoot("World");
                        Probe& probe = world.addComponent<Probe>();
                        fw::GameObject& bus = world.createChild("Bus");
                        bus.setTag("Player");
                        bus.transform().setLocalPosition({5.0f, 0.0f, 0.0f});
                        bus.addComponent<Walker>();
                        bus.addComponent<Walker>();
                        fw::GameObject& door = bus.createChild("Door");
                        bus.createChild("Seat");
                        fw::GameObject& stops = world.createChild("Stops");
                        fw::GameObject& pickup = stops.createChild("Pickup");
                        pickup.addComponent<Walker>();
                        fw::GameObject& drop = stops.createChild("Drop");
                        drop.addComponent<Walker>();
                        drop.setActive(false);
                        fw::GameObject& hidden = s.createRoot("Hidden");
                        hidden.addComponent<Walker>();
                        hidden.setActive(false);

                        // The references are filled in last, since they point at objects and a
                        // component created above.
                        probe.target.reset(&bus);
                        probe.partner.reset(pickup.getComponent<Walker>());
                        probe.doors = {fw::Ref<fw::GameObject>(&door), fw::Ref<fw::GameObject>(&pickup)};
                        probe.settings.anchor.reset(&drop);
                      }};
                    }});
  runtime.addScene({"Second", [] {
                      return std::vector<fw::BuildStep>{
                          [](fw::Scene& s) { s.createRoot("Other").addComponent<Walker>(); }};
                    }});
}

// counter and Instance are static and outlive a runtime, so without this reset a test could see
// what an earlier one in the same process left.
ArenaRun::ArenaRun() : runtime_(std::make_unique<fw::Runtime>()) {
  Probe::counter = 0;
  Probe::Instance.reset();
  installArena(*runtime_);
}

// file is the name that messages carry, as in test.scn:7. The runner is new for each call but the
// runtime is shared, so a second run meets the state the first one left.
RunResult ArenaRun::run(std::string_view text, const std::string& file) {
  scenario::ScenarioRunner runner(*runtime_);
  std::ostringstream out;
  std::ostringstream err;
  RunResult r;
  r.status = runner.runText(text, file, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

RunResult ArenaRun::runFile(const std::string& path) {
  scenario::ScenarioRunner runner(*runtime_);
  std::ostringstream out;
  std::ostringstream err;
  RunResult r;
  r.status = runner.run(path, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

std::string fixture(std::string_view name) {
  return std::string(FAREWAY_TEST_DATA_DIR) + "/automation/fixtures/" + std::string(name);
}

}  // namespace fareway::testing
