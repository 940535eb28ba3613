#include "game_fixture.hpp"

#include <memory>
#include <stdexcept>

#include "content/script_classes.hpp"
#include "engine/media/animation_clip.hpp"
#include "engine/media/animator_controller.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/media/media.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/ui/ui_module.hpp"
#include "vehicle/dashboard_display.hpp"
#include "vehicle/follow_camera.hpp"
#include "vehicle/mobile_buttons.hpp"

namespace fareway::test {

namespace {

// Pointers to shared assets that the runtime's library owns. They can be copied freely but must
// not be used after that runtime is gone.
struct Assets {
  fw::AudioClip* beep = nullptr;
  fw::AnimatorController* moves = nullptr;
  fw::Material* body[2] = {};
  fw::Texture* livery[4] = {};
};

// Needs the media module to be installed already, since it adds to that module's library.
Assets makeAssets(fw::Runtime& runtime) {
  fw::AssetLibrary& library = fw::mediaOf(runtime).assets;
  Assets a;
  a.beep = &library.add(std::make_unique<fw::AudioClip>("beep", 0.1));
  a.moves = &library.add(std::make_unique<fw::AnimatorController>("moves"));
  // The first state is the default one: a figure stands until told otherwise.
  for (const char* state : {"Idle", "Walk", "Sit", "Open", "BlackScreen"}) {
    auto& clip = library.add(std::make_unique<fw::AnimationClip>(state, 1.0, false));
    a.moves->addState(state, &clip);
  }
  a.body[0] = &library.add(std::make_unique<fw::Material>("Body1"));
  a.body[1] = &library.add(std::make_unique<fw::Material>("Body2"));
  for (int i = 0; i < 4; ++i) {
    a.livery[i] = &library.add(fw::Texture::solid("Livery" + std::to_string(i + 1), 4, 4, fw::Color{}));
  }
  return a;
}

// Creates a child with its starting state. Much of the scene starts inactive, so a test can see
// what the scripts switch on.
fw::GameObject& child(fw::GameObject& parent, const std::string& name, bool active = true) {
  fw::GameObject& o = parent.createChild(name);
  o.setActive(active);
  return o;
}

// Sets the pose relative to the parent and replaces the whole rotation, leaving just the yaw. It
// returns the object so that calls can be nested.
fw::GameObject& at(fw::GameObject& o, fw::Vec3 position, float yawDegrees = 0.0f) {
  o.transform().setLocalPosition(position);
  o.transform().setLocalEulerAngles(fw::Vec3(0.0f, yawDegrees, 0.0f));
  return o;
}

// Gives every sound an object of its own with the same clip, so plays are told apart by source and
// not by clip.
fw::Ref<fw::AudioSource> sound(fw::GameObject& sounds, const std::string& name, const Assets& a) {
  auto& source = child(sounds, name).addComponent<fw::AudioSource>();
  source.clip = a.beep;
  return source;
}

fw::Ref<fw::Text> label(fw::GameObject& parent, const std::string& name) {
  return child(parent, name).addComponent<fw::Text>("");
}

fw::GameObject& animated(fw::GameObject& o, const Assets& a) {
  o.addComponent<fw::Animator>(a.moves);
  return o;
}

// Makes a trigger volume that is recognised by its tag. Tests reach it by path through enter(), so
// its position does not matter.
fw::GameObject& trigger(fw::GameObject& parent, const std::string& name, const std::string& tag,
                        bool active = true) {
  fw::GameObject& o = child(parent, name, active);
  o.setTag(tag);
  o.addComponent<fw::BoxCollider>().setTrigger(true);
  return o;
}

// One group of four walkers with their boarding and alighting paths: each
// walker boards along two points to a seat in the bus, then alights along
// two points to its place.
fw::GameObject& passengerGroup(fw::Scene& scene, fw::GameObject& seats, int k, const Assets& a) {
  fw::GameObject& group = scene.createRoot("Group" + std::to_string(k));
  group.setActive(false);
  std::vector<fw::GameObject*> walkers;
  // The walkers must be the group's first children, in order: GameWorld::walker() finds walker i
  // as child i. Paths is therefore created after them.
  for (int i = 0; i < 4; ++i) {
    walkers.push_back(&animated(at(child(group, "Walker" + std::to_string(i)), fw::Vec3(2.0f * i, 0.0f, 4.0f)), a));
  }
  fw::GameObject& paths = child(group, "Paths");
  // Walker i keeps to its own lane at x = 2i. Walker 3, at x = 6, starts at z = 4, boards by way
  // of z = 2 and 0, and later alights by way of -2 and -4 to its place at -6, facing the other
  // way.
  for (int i = 0; i < 4; ++i) {
    const float x = 2.0f * i;
    const std::string n = std::to_string(i);
    auto& boarding = walkers[i]->addComponent<PassengerPick>();
    boarding.speed = 4.0f;
    boarding.points = {at(child(paths, "Board" + n + "a"), fw::Vec3(x, 0.0f, 2.0f)),
                       at(child(paths, "Board" + n + "b"), fw::Vec3(x, 0.0f, 0.0f))};
    // Seat i belongs to walker i, so the seats must exist before the group is built and number at
    // least four.
    boarding.Passenger_Point = seats.child(static_cast<std::size_t>(i));
    auto& alighting = walkers[i]->addComponent<PassengerDrop>();
    alighting.speed = 4.0f;
    alighting.points = {at(child(paths, "Alight" + n + "a"), fw::Vec3(x, 0.0f, -2.0f)),
                        at(child(paths, "Alight" + n + "b"), fw::Vec3(x, 0.0f, -4.0f))};
    alighting.Passenger_Point = at(child(paths, "Place" + n), fw::Vec3(x, 0.0f, -6.0f), 180.0f);
    // Both scripts sit on the same walker, so alighting starts disabled and boarding alone is on
    // at first.
    alighting.setEnabled(false);
  }
  return group;
}

// Creates the objects and connects them to the scripts' fields by hand. Objects are made before
// the fields that point to them, which sets much of the order here: the seats come before the
// passenger groups, and the engine button before the objective panel that shares it.
void buildGamePlay(fw::Scene& scene, const Assets& a) {
  fw::GameObject& sounds = scene.createRoot("Sounds");

  // The bus, first in scene order like the real one.
  fw::GameObject& bus = scene.createRoot("Bus");
  bus.setTag("Player");
  bus.addComponent<fw::Rigidbody>().setKinematic(true);
  // The engine starts off, so a test can follow the starting of it.
  bus.addComponent<fw::CarController>().engineRunning = false;
  auto& handler = bus.addComponent<PlayerCollisionControl>();
  // Both bodies start hidden, so a test can tell which one the scripts have shown. Each has its
  // own door, matched by number in the fields below.
  fw::GameObject& body1 = child(bus, "Body1", false);
  fw::GameObject& body2 = child(bus, "Body2", false);
  fw::GameObject& seats = child(bus, "Seats");
  for (int i = 0; i < 4; ++i) at(child(seats, "Seat" + std::to_string(i)), fw::Vec3(0.6f * i, 1.0f, 1.0f), 90.0f);

  fw::GameObject& chase = scene.createRoot("Chase");
  auto& follow = chase.addComponent<fw::FollowCamera>();
  follow.target = &bus;
  follow.distance = 16.0f;
  follow.height = 6.0f;
  follow.pitch = 15.0f;
  // The camera sits two levels down, on Lens, while the follow script moves Chase; a lookup of the
  // camera has to name Lens.
  child(child(chase, "Arm"), "Lens").addComponent<fw::Camera>();

  auto& loader = scene.createRoot("Loader").addComponent<TruckLoad>();
  loader.Truck1 = &bus;
  loader.Cam = &chase;

  fw::GameObject& stopCamera = scene.createRoot("PassengerCam");
  stopCamera.addComponent<fw::Camera>();
  stopCamera.setActive(false);
  fw::GameObject& finish = scene.createRoot("Finish");
  finish.setActive(false);

  handler.Player = &bus;
  handler.BusBody1 = &body1;
  handler.BusBody2 = &body2;
  handler.DoorBus1 = &animated(child(body1, "Door1"), a);
  handler.DoorBus2 = &animated(child(body2, "Door2"), a);
  handler.PassengerCam = &stopCamera;
  handler.FinishParticles = &finish;
  handler.Body = {a.body[0], a.body[1]};
  handler.Buses_Textures = {a.livery[0], a.livery[1], a.livery[2], a.livery[3]};
  handler.BusArrivedMessage = sound(sounds, "BusArrived", a);
  handler.AskingServicesMessage = sound(sounds, "AskingServices", a);
  handler.noiseSound = sound(sounds, "Noise", a);
  // These two are factories and not scene objects: each call makes a new effect object.
  handler.CoinParticles = [] { return std::make_unique<fw::GameObject>("CoinEffect"); };
  handler.explosionCheckPoint = [] { return std::make_unique<fw::GameObject>("CheckPointEffect"); };

  fw::GameObject& drops = scene.createRoot("Drops");
  fw::GameObject& standing = scene.createRoot("Standing");
  // The three lists run in step: entry k of the pick-up groups, the standing figures and the drop
  // points belong together, so they must be filled in the same loop. The drop triggers start
  // inactive.
  for (int k = 0; k < GameWorld::kGroups; ++k) {
    const std::string n = std::to_string(k);
    handler.PassengerPickUp.push_back(&passengerGroup(scene, seats, k, a));
    handler.DummyPickUpPassenger.push_back(&child(standing, "Standing" + n));
    fw::GameObject& drop = trigger(drops, "Drop" + n, "Drop", false);
    // Drop points are aligned at 180 degrees and the pick-up below at 90, so a test can tell which
    // one the bus was turned to.
    at(child(drop, "Align"), fw::Vec3(0.0f), 180.0f);
    handler.DropPoint.push_back(&drop);
  }

  fw::GameObject& triggers = scene.createRoot("Triggers");
  at(child(trigger(triggers, "Pickup", "Pickup"), "Align"), fw::Vec3(0.0f), 90.0f);
  trigger(triggers, "Heart", "Heart");
  // The rain and snow zones hold their weather as inactive children, ready to be switched on when
  // the zone is entered.
  fw::GameObject& rainZone = trigger(triggers, "RainZone", "Effect");
  child(rainZone, "Clouds", false);
  child(rainZone, "Drops", false);
  fw::GameObject& snowZone = trigger(triggers, "SnowZone", "Effect1");
  child(snowZone, "Clouds", false);
  child(snowZone, "Flakes", false);
  trigger(triggers, "CheckPoint", "CheckPoint");
  trigger(triggers, "TrafficCar", "TrafficCar");
  // The tags of these two differ just in the case of the first letter, which lets a test check
  // that the tag is compared exactly.
  trigger(triggers, "Hurdle", "hurdle");
  trigger(triggers, "WrongCase", "Hurdle");

  fw::GameObject& hud = scene.createRoot("HUD");
  auto& game = hud.addComponent<GamePlay>();
  // The buttons and the dashboard exist twice, here and on TarvoCanvas, where they start disabled,
  // so one set is live at the start.
  hud.addComponent<fw::MobileButtons>();
  hud.addComponent<fw::DashboardDisplay>();
  fw::GameObject& canvas = scene.createRoot("TarvoCanvas");
  canvas.addComponent<fw::MobileButtons>().setEnabled(false);
  canvas.addComponent<fw::DashboardDisplay>().setEnabled(false);
  fw::GameObject& tarvoCamera = scene.createRoot("TarvoCamera");
  tarvoCamera.setActive(false);

  game.pausePanel = &child(hud, "PausePanel", false);
  // The fail and complete panels use the same names for their labels, so a lookup must include the
  // panel.
  fw::GameObject& fail = child(hud, "FailPanel", false);
  game.levelFailPanel = &fail;
  game.LevelFEarnig = label(fail, "Earning");
  game.LevelFTimer = label(fail, "Timer");
  game.LevelFNetEarning = label(fail, "NetEarning");
  fw::GameObject& complete = child(hud, "CompletePanel", false);
  game.levelCompletePanel = &complete;
  game.LevelUpEarnig = label(complete, "Earning");
  game.LevelUpTimer = label(complete, "Timer");
  game.LevelUpNetEarning = label(complete, "NetEarning");
  game.ControlBtns = &child(hud, "ControlBtns");
  game.TarvoCamera = &tarvoCamera;
  game.TarvoCanvas = &canvas;
  game.BlackImage = &animated(child(hud, "BlackImage", false), a);
  game.SteeringBG = &child(hud, "SteeringBG", false);
  game.DoorButton = &child(hud, "DoorButton", false);
  game.PopUpChanged = &child(hud, "PopUpChanged", false);
  game.Low = &child(hud, "Low");
  game.Med = &child(hud, "Med");
  game.High = &child(hud, "High");
  // One button, two users: both the GamePlay script and the objective panel point to it, so a
  // change made by one is seen by the other.
  fw::GameObject& engineButton = child(hud, "EngineBtn", false);
  game.EngineBtn = &engineButton;
  game.Music = sound(sounds, "Music", a);
  game.CoinCount = sound(sounds, "CoinCount", a);
  game.DoorbtnSound = sound(sounds, "DoorbtnSound", a);
  game.DoorMusic = sound(sounds, "DoorMusic", a);
  game.StartEngineMessage = sound(sounds, "StartEngineMessage", a);
  game.horn = sound(sounds, "Horn", a);

  fw::GameObject& panel = child(hud, "ObjectivePanel", false);
  game.ObjectivePanel = &panel;
  auto& objective = panel.addComponent<Objective>();
  fw::GameObject& instruction = child(panel, "Instruction");
  // The label and the typewriter start with the same placeholder, so a test can tell whether a
  // level's instruction has replaced it.
  objective.ObjectiveText = instruction.addComponent<fw::Text>("scene text");
  auto& typing = instruction.addComponent<TextTypeWritter>();
  typing.m_text = "scene text";
  typing.m_characterInterval = 0.05f;
  // Instruction n is stored at index n - 1, like the levels and poses further down.
  for (int n = 1; n <= 10; ++n) objective.Instructions.push_back("Drive to stop " + std::to_string(n));
  objective.EngineBtn = &engineButton;

  fw::GameObject& levelRoot = scene.createRoot("Level");
  auto& level = levelRoot.addComponent<LevelSeletion>();
  level.Environment = &child(levelRoot, "Environment", false);
  level.levelGenerator = &child(levelRoot, "Generator", false);
  level.levelTime = &child(levelRoot, "LevelTime");
  level.levelNo = &child(levelRoot, "LevelNo");
  level.endlessCoin = &child(levelRoot, "EndlessCoin", false);
  level.gear = &child(levelRoot, "Gear");
  level.rain = &child(levelRoot, "Rain", false);
  level.snow = &child(levelRoot, "Snow", false);
  level.endlessCoinCounter = label(levelRoot, "EndlessCoinLabel");
  fw::GameObject& outdoor = child(levelRoot, "Outdoor");
  fw::GameObject& indoor = child(levelRoot, "Indoor");
  fw::GameObject& poses = child(levelRoot, "Poses");
  // Level n is at index n - 1 in all four lists. Poses differ by level and by list, so a wrong
  // choice shows: level 3 is at (30, 0.5, 0) with yaw 30 outdoors, and at (30, 0.5, 100) with yaw
  // -30 indoors.
  for (int n = 1; n <= 10; ++n) {
    const std::string s = std::to_string(n);
    level.levels.push_back(&child(outdoor, "Level" + s));
    level.levelsTwo.push_back(&child(indoor, "Level" + s));
    level.PlayerPos.push_back(&at(child(poses, "Out" + s), fw::Vec3(10.0f * n, 0.5f, 0.0f), 10.0f * n));
    level.PlayerPosTwo.push_back(&at(child(poses, "In" + s), fw::Vec3(10.0f * n, 0.5f, 100.0f), -10.0f * n));
  }
}

}  // namespace

// The order matters. Statics such as GamePlay::Instance outlive a single world, so they are reset
// before anything is built; media is installed before the assets are added to it; and script
// classes are registered before a scene is loaded. Preferences are kept in memory, so nothing
// carries over from one world to the next.
GameWorld::GameWorld() {
  resetScriptStatics();
  fw::installMedia(runtime);
  runtime.addModule<fw::UiModule>(runtime);
  runtime.setPreferenceStore(fw::PreferenceStore::inMemory());
  registerScriptClasses(runtime.scripts());
  const Assets assets = makeAssets(runtime);
  // The two empty scenes hold the places before GamePlay, which is loaded by index. Scenes must
  // therefore be added in this order.
  runtime.addScene({"Boot", [] { return std::vector<fw::BuildStep>{}; }});
  runtime.addScene({"MainMenu", [] { return std::vector<fw::BuildStep>{}; }});
  // The asset pointers are captured by value because the local goes away when the constructor
  // returns, while the scene is built later.
  runtime.addScene({"GamePlay", [assets] {
                      return std::vector<fw::BuildStep>{[assets](fw::Scene& s) { buildGamePlay(s, assets); }};
                    }});
}

GameWorld::~GameWorld() = default;

// The level is chosen before the scene loads. Sounds of the first frame are dropped, so tests
// count from a quiet start. If loading fails, the assertion leaves this function but not the
// calling test.
void GameWorld::open(int mode, int levelNo, int carNumber) {
  select(mode, levelNo, carNumber);
  ASSERT_TRUE(runtime.loadScene(kGamePlayIndex));
  frames(1);
  clearSounds();
}

void GameWorld::frames(int n, double dt) {
  for (int i = 0; i < n; ++i) runtime.frame(dt);
}

// Runs for a length of real time, which goes on even while game time is stopped. The small margin
// absorbs rounding: sixty frames of 1/60 may add up to just under one second, and without it an
// extra frame would run.
void GameWorld::advance(double seconds, double dt) {
  const double until = runtime.time().realtimeSinceStartup() + seconds - 1e-9;
  while (runtime.time().realtimeSinceStartup() < until) runtime.frame(dt);
}

// Runs to a point in game time, not for a duration, and returns at once if that point has passed.
// Game time must be moving: with the time scale at zero the loop would not end.
void GameWorld::runUntil(double scaledTime, double dt) {
  while (runtime.time().time() < scaledTime - 1e-9) runtime.frame(dt);
}

// Records the failure and then throws, because a function that returns a reference has nothing to
// return when the object is missing, and gtest's ASSERT macros need a void function.
fw::GameObject& GameWorld::object(std::string_view path) const {
  fw::Scene* scene = runtime.activeScene();
  fw::GameObject* o = scene != nullptr ? scene->find(path) : nullptr;
  if (o == nullptr) {
    ADD_FAILURE() << "no object " << path << " in the active scene";
    throw std::runtime_error("missing object");
  }
  return *o;
}

bool GameWorld::played(std::string_view path) const { return playCount(path) > 0; }

// Counts plays since the last clearSounds(). An object without a sound source gives 0, but a path
// that finds no object fails the test.
std::size_t GameWorld::playCount(std::string_view path) const {
  auto* source = object(path).getComponent<fw::AudioSource>();
  auto* audio = runtime.module<fw::AudioSystem>();
  if (source == nullptr || audio == nullptr) return 0;
  return audio->playCountSince(*source, soundMark_);
}

void GameWorld::clearSounds() {
  if (auto* audio = runtime.module<fw::AudioSystem>()) soundMark_ = audio->mark();
}

// The text in brackets makes a failed comparison say that the component is missing, which an empty
// string would not.
std::string GameWorld::lastAnimation(std::string_view path) const {
  auto* animator = object(path).getComponent<fw::Animator>();
  return animator != nullptr ? animator->lastPlayed() : std::string("(no animator)");
}

std::string GameWorld::text(std::string_view path) const {
  auto* label = object(path).getComponent<fw::Text>();
  return label != nullptr ? label->text() : std::string("(no label)");
}

bool GameWorld::cameraOn(std::string_view path) const {
  auto* camera = object(path).getComponent<fw::Camera>();
  return camera != nullptr && camera->enabled();
}

bool GameWorld::kinematic() const { return object("Bus").getComponent<fw::Rigidbody>()->isKinematic(); }

fw::CarController& GameWorld::car() const { return *object("Bus").getComponent<fw::CarController>(); }

namespace {
// Turns a script's static reference into a plain one. It is empty until the scene's script has set
// it, so calling an accessor before open() fails by name instead of following a null reference.
template <class T>
T& live(const fw::Ref<T>& instance, const char* name) {
  if (!instance) {
    ADD_FAILURE() << "no live " << name;
    throw std::runtime_error("missing instance");
  }
  return *instance;
}
}  // namespace

GamePlay& GameWorld::game() const { return live(GamePlay::Instance, "GamePlay"); }
PlayerCollisionControl& GameWorld::handler() const {
  return live(PlayerCollisionControl::Instance, "PlayerCollisionControl");
}
LevelSeletion& GameWorld::level() const { return live(LevelSeletion::Instance, "LevelSeletion"); }
TruckLoad& GameWorld::loader() const { return live(TruckLoad::Instance, "TruckLoad"); }

// The group number is checked by at(), which throws when it is out of range. The walker is found
// by its place among the group's children, as passengerGroup lays them out.
fw::GameObject& GameWorld::walker(int k, int i) const {
  fw::GameObject* group = handler().PassengerPickUp.at(static_cast<std::size_t>(k)).get();
  return *group->child(static_cast<std::size_t>(i));
}

PassengerPick& GameWorld::pick(int k, int i) const { return *walker(k, i).getComponent<PassengerPick>(); }
PassengerDrop& GameWorld::drop(int k, int i) const { return *walker(k, i).getComponent<PassengerDrop>(); }

// Calls the handler directly with the trigger's collider, as if the bus had just touched it, so no
// physics step or movement is needed. The effect is immediate, but anything the handler spreads
// over time still needs frames to run.
void GameWorld::enter(std::string_view path) {
  auto* collider = object(path).getComponent<fw::Collider>();
  ASSERT_NE(collider, nullptr) << path << " has no collider";
  handler().OnTriggerEnter(*collider);
}

}  // namespace fareway::test
