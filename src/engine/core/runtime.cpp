/*
 * Drives a tree-based scene world frame by frame and calls the lifecycle callbacks of its
 * behaviours. Code that changes the world mostly leaves a request, such as a scene index, a queued
 * destroy or a dirty flag, and frame() carries these out at fixed points: scene switch, starts,
 * updates, background building, then destroys. Waking runs from wake through enable to
 * pendingStarts_, and a behaviour joins the update list only once runStarts has called its Start.
 * The way out runs through teardown and disable, and memory is freed only after refreshUpdateList
 * has dropped the raw pointers the update list holds. Flags on each behaviour keep callbacks
 * paired even when a callback changes the world again.
 */
#include "engine/core/runtime.hpp"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <ctime>
#include <utility>

namespace fw {

namespace {

std::uint64_t clockSeed() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         static_cast<std::uint64_t>(std::time(nullptr));
}

// Depth first, skipping inactive subtrees: the behaviours that become live
// when top becomes active in hierarchy.
void collectActive(GameObject& o, std::vector<Behaviour*>& out, bool skipDestroyed = true) {
  // Only the object's own flag is tested, so the caller must know that everything above the first
  // object is active. Teardown passes skipDestroyed as false because an object already queued for
  // destruction still has its OnDisable to come.
  if (!o.activeSelf() || (skipDestroyed && o.pendingDestroy())) return;
  for (const auto& c : o.components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b != nullptr && !(skipDestroyed && c->pendingDestroy())) out.push_back(b);
  }
  for (const auto& child : o.children()) collectActive(*child, out, skipDestroyed);
}

void collectObjects(GameObject& o, std::vector<GameObject*>& out, bool activeOnly) {
  if (activeOnly && !o.activeSelf()) return;
  out.push_back(&o);
  for (const auto& child : o.children()) collectObjects(*child, out, activeOnly);
}

// True while some object of the tree has not been torn down yet.
bool hasLive(const GameObject& o) {
  if (!o.expired()) return true;
  for (const auto& child : o.children()) {
    if (hasLive(*child)) return true;
  }
  return false;
}

template <class Fn>
GameObject* findDepthFirst(GameObject& o, Fn&& match) {
  if (!o.activeSelf() || o.pendingDestroy()) return nullptr;
  if (match(o)) return &o;
  for (const auto& c : o.children()) {
    if (GameObject* found = findDepthFirst(*c, match)) return found;
  }
  return nullptr;
}

}  // namespace

Runtime::Runtime()
    : random_(clockSeed()),
      prefs_(PreferenceStore::inMemory()),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  persistent_->runtime_ = this;
  // goLive numbers the loaded scenes 1, 2, 3 and so on, far below this 1048576, and orderKey
  // compares that number right after the execution order.
  persistent_->order_ = 1 << 20;  // after every loaded scene
}

Runtime::~Runtime() {
  // A scene still being built never went live, so it is dropped without unload and its callbacks.
  // The reset is explicit because a caller may still share the operation.
  if (async_ != nullptr) async_->scene_.reset();
  if (active_ != nullptr) unload(*active_);
  unload(*persistent_);
}

// --- Scenes

void Runtime::addScene(SceneRecipe recipe) { buildList_.push_back(std::move(recipe)); }

int Runtime::buildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i) {
    if (buildList_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Runtime::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    log_.error("no scene at build index " + std::to_string(buildIndex));
    return false;
  }
  // Only recorded here; applySceneSwitch acts on it in the next frame. A second request before
  // then replaces the first.
  pendingLoad_ = buildIndex;
  return true;
}

bool Runtime::loadScene(std::string_view name) {
  const int index = buildIndexOf(name);
  if (index < 0) {
    log_.error("no scene named \"" + std::string(name) + "\" in the build list");
    return false;
  }
  return loadScene(index);
}

std::shared_ptr<AsyncOperation> Runtime::loadSceneAsync(std::string_view name) {
  const int index = buildIndexOf(name);
  if (index < 0) {
    log_.error("no scene named \"" + std::string(name) + "\" in the build list");
    return nullptr;
  }
  // The caller may still hold the older operation, so it is marked as cancelled before the new one
  // takes its place.
  if (async_ != nullptr) async_->cancelled_ = true;
  async_ = std::make_shared<AsyncOperation>();
  async_->sceneName_ = std::string(name);
  async_->buildIndex_ = index;
  async_->scene_ = std::make_unique<Scene>(std::string(name), index);
  // The plan is asked for its steps now, but they run later, in stepAsyncLoad.
  async_->steps_ = buildList_[index].plan();
  if (nextLoadHold_) {
    async_->held_ = true;
    async_->progress_ = *nextLoadHold_;
    nextLoadHold_.reset();
  }
  return async_;
}

void Runtime::holdNextAsyncLoad(double progress) {
  // Reported as a share of the build is: 0.9 times the share, so a screen
  // that divides by 0.9 gets the share back as exactly as a build step's.
  constexpr float kBuilt = 0.9f;
  // For example, 0.45 gives a share that rounds to 0.5f, and the hold becomes half of 0.9f.
  nextLoadHold_ = kBuilt * static_cast<float>(progress / kBuilt);
}

void Runtime::releaseAsyncLoad() {
  nextLoadHold_.reset();
  if (async_ != nullptr) async_->held_ = false;
}

std::vector<Scene*> Runtime::liveScenes() const {
  std::vector<Scene*> out;
  if (active_ != nullptr) out.push_back(active_.get());
  out.push_back(persistent_.get());
  return out;
}

// The whole tree moves, not just the object passed in. Its scene is part of every order key below
// it, hence the call to orderChanged.
void Runtime::dontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.root();
  Scene* from = root.scene();
  if (from == nullptr || from == persistent_.get()) return;
  std::unique_ptr<GameObject> moved = from->detachRoot(root);
  persistent_->addRoot(std::move(moved));
  orderChanged();
}

// Runs the whole plan in one go. The index must be valid already; loadScene checks it before
// recording it.
std::unique_ptr<Scene> Runtime::build(int buildIndex) {
  auto scene = std::make_unique<Scene>(buildList_[buildIndex].name, buildIndex);
  for (auto& step : buildList_[buildIndex].plan()) step(*scene);
  return scene;
}

void Runtime::goLive(std::unique_ptr<Scene> scene) {
  // active_ keeps pointing at the old scene while it unloads, so whatever its OnDestroy callbacks
  // instantiate at the root lands there and is torn down with it.
  if (active_ != nullptr) {
    unload(*active_);
    active_.reset();
  }
  active_ = std::move(scene);
  active_->runtime_ = this;
  active_->order_ = ++sceneOrder_;
  orderChanged();
  // All roots go into one list before waking, so that execution order holds across the whole scene
  // and not just within each root.
  std::vector<Behaviour*> waking;
  for (const auto& root : active_->roots()) collectActive(*root, waking);
  wake(waking);
}

void Runtime::unload(Scene& scene) {
  for (auto& m : modules_) m->sceneUnloading(scene);
  // Until nothing is left: OnDisable and OnDestroy may still spawn into the
  // scene, and what they spawn goes with it.
  for (;;) {
    // A snapshot, since callbacks may add roots during the walk. Torn down trees stay in memory
    // until roots_ is cleared below, and hasLive keeps them out of the next pass.
    std::vector<GameObject*> roots;
    for (const auto& r : scene.roots()) {
      if (hasLive(*r)) roots.push_back(r.get());
    }
    if (roots.empty()) break;
    for (GameObject* r : roots) teardown(*r);
  }
  // Nothing of this scene may stay listed once its memory goes.
  refreshUpdateList();
  scene.roots_.clear();
  scene.runtime_ = nullptr;
}

void Runtime::applySceneSwitch() {
  if (pendingLoad_ >= 0) {
    const int index = pendingLoad_;
    // Cleared before goLive, so that a loadScene called from an Awake of the new scene survives
    // until the next frame.
    pendingLoad_ = -1;
    if (async_ != nullptr) {
      async_->cancelled_ = true;
      async_->scene_.reset();
      async_.reset();
    }
    goLive(build(index));
    return;
  }
  // A load fully built in frame 10 is not switched in during frame 11, as 11 > 11 fails, but in
  // frame 12. That leaves one whole frame in which its final build progress can be seen.
  if (async_ != nullptr && !async_->cancelled_ && async_->builtInFrame_ != 0 &&
      time_.frameCount() > async_->builtInFrame_ + 1) {
    // Taken out of async_ first, so that an Awake in the new scene can start another background
    // load without cancelling this one. The operation reports done only after those Awakes have
    // run.
    std::shared_ptr<AsyncOperation> op = std::move(async_);
    goLive(std::move(op->scene_));
    op->progress_ = 1.0f;
    op->done_ = true;
  }
}

void Runtime::stepAsyncLoad() {
  // The forced count holds for one frame and is used up even when there is no load to step.
  const int forced = std::exchange(forcedAsyncSteps_, -1);
  asyncSteps_ = 0;
  if (async_ == nullptr || async_->cancelled_ || async_->held_) return;
  AsyncOperation& op = *async_;
  const auto started = std::chrono::steady_clock::now();
  const auto more = [&] {
    if (forced >= 0) return asyncSteps_ < forced;
    // At least one step; more while the budget of real time lasts.
    return asyncSteps_ == 0 ||
           (asyncBudget_ > 0.0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() < asyncBudget_);
  };
  while (op.nextStep_ < op.steps_.size() && more()) {
    op.steps_[op.nextStep_++](*op.scene_);
    ++asyncSteps_;
  }
  // The floor of 1 avoids dividing by zero for an empty plan, which counts as built at once.
  const float total = static_cast<float>(std::max<std::size_t>(op.steps_.size(), 1));
  // With 3 of 4 steps done this gives 0.675. After a hold at 0.45, the first of 4 steps gives only
  // 0.225, so the maximum keeps 0.45.
  op.progress_ = std::max(op.progress_, 0.9f * static_cast<float>(op.nextStep_) / total);
  // Set once only: moving it forward each frame would keep the switch from ever coming due.
  if (op.nextStep_ >= op.steps_.size() && op.builtInFrame_ == 0) op.builtInFrame_ = time_.frameCount();
}

// --- Objects

GameObject& Runtime::instantiate(std::unique_ptr<GameObject> tree, GameObject* parent) {
  if (parent != nullptr) return parent->addChild(std::move(tree));
  Scene* target = active_ != nullptr ? active_.get() : persistent_.get();
  // Landing after every other root, it leaves the order of the rest as it was.
  GameObject& ref = target->addRoot(std::move(tree));
  if (ref.activeSelf()) treeActivated(ref);
  return ref;
}

GameObject& Runtime::instantiate(const ObjectTemplate& tmpl, const Vec3& position, const Quat& rotation,
                                 GameObject* parent) {
  std::unique_ptr<GameObject> tree = tmpl();
  // Place it before it wakes, so its Awake sees its final pose.
  const bool active = tree->activeSelf();
  // Written directly instead of through setActive, so the tree lands without waking; the setActive
  // at the end restores the template's own state.
  tree->activeSelf_ = false;
  GameObject& ref = instantiate(std::move(tree), parent);
  ref.transform().setPosition(position);
  ref.transform().setRotation(rotation);
  ref.setActive(active);
  return ref;
}

void Runtime::destroy(GameObject& object) {
  // The flag keeps an object from being queued twice. It stays in its tree until processDestroys,
  // but the find methods skip it and its subtree from now on.
  if (object.pendingDestroy_) return;
  object.pendingDestroy_ = true;
  destroyObjects_.emplace_back(&object);
}

void Runtime::destroy(Component& component) {
  if (component.pendingDestroy_) return;
  // From here runPhase passes over this component, whereas the behaviours of an object queued as a
  // whole keep updating until the end of the frame.
  component.pendingDestroy_ = true;
  destroyComponents_.emplace_back(&component);
}

GameObject* Runtime::findActive(std::string_view name) const {
  for (Scene* s : liveScenes()) {
    for (const auto& r : s->roots()) {
      if (GameObject* o = findDepthFirst(*r, [&](GameObject& g) { return g.name() == name; })) return o;
    }
  }
  return nullptr;
}

GameObject* Runtime::findWithTag(std::string_view tag) const {
  for (Scene* s : liveScenes()) {
    for (const auto& r : s->roots()) {
      if (GameObject* o = findDepthFirst(*r, [&](GameObject& g) { return g.compareTag(tag); })) return o;
    }
  }
  return nullptr;
}

void Runtime::processDestroys() {
  // Callbacks may queue further destroys. Each batch is swapped out so they can append freely, and
  // the loop runs until both queues stay empty.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(destroyComponents_);
    for (const auto& ref : components) {
      Component* c = ref.get();
      if (c == nullptr) continue;
      GameObject& owner = c->gameObject();
      teardownComponent(*c);
      // The update list holds raw pointers, so it must let go of the component before the erase
      // frees it.
      refreshUpdateList();
      std::erase_if(owner.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyObjects_);
    for (const auto& ref : objects) {
      GameObject* o = ref.get();
      if (o == nullptr) continue;
      teardown(*o);
      refreshUpdateList();
      if (o->parent_ != nullptr) {
        o->parent_->detachChild(*o);  // frees it
      } else if (Scene* s = o->scene()) {
        s->detachRoot(*o);
      }
    }
  }
}

// Runs the callbacks and expires the handles but frees nothing; that is up to the caller. It may
// pass over the same tree repeatedly, because the flags cleared on the first pass keep OnDisable
// and OnDestroy from running again.
void Runtime::teardown(GameObject& object) {
  std::vector<GameObject*> all;
  collectObjects(object, all, false);
  const bool wasActive = object.activeInHierarchy();
  if (wasActive) {
    // OnDisable for everything that was live, in scene order, then OnDestroy.
    std::vector<Behaviour*> live;
    collectActive(object, live, false);
    for (Behaviour* b : live) {
      sequences_.stopAll(*b);
      disable(*b);
    }
  }
  for (GameObject* o : all) {
    o->pendingDestroy_ = true;
    for (const auto& c : o->components()) teardownComponent(*c);
  }
  // Object handles expire only after every OnDestroy of the tree has run.
  for (GameObject* o : all) o->expireHandles();
  // Whatever OnDisable or OnDestroy spawned into the tree meanwhile goes too.
  if (hasLive(object)) teardown(object);
}

void Runtime::teardownComponent(Component& component) {
  component.pendingDestroy_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    disable(*b);
    unlist(*b);
    // A behaviour that never had its Awake gets no OnDestroy either.
    if (b->awoken_) {
      b->awoken_ = false;
      b->OnDestroy();
    }
    // Last, so that a sequence started by OnDisable or OnDestroy goes too.
    sequences_.stopAll(*b);
  }
  component.expireHandles();
}

// --- Lifecycle

void Runtime::treeActivated(GameObject& top) {
  std::vector<Behaviour*> waking;
  collectActive(top, waking);
  wake(waking);
}

void Runtime::treeDeactivated(GameObject& top) {
  // top is inactive now; its subtree was live below it.
  std::vector<Behaviour*> live;
  // The components of top are taken directly, because collectActive would stop at its inactive
  // flag.
  for (const auto& c : top.components()) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) live.push_back(b);
  }
  for (const auto& child : top.children()) collectActive(*child, live);
  for (Behaviour* b : live) {
    sequences_.stopAll(*b);
    disable(*b);
  }
}

void Runtime::componentAdded(Component& component) {
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (b == nullptr || !component.gameObject().activeInHierarchy()) return;
  wake({b});
}

void Runtime::enabledChanged(Behaviour& b) {
  if (!b.gameObject().activeInHierarchy() || b.pendingDestroy_) return;
  if (b.enabled_) {
    // Through wake: one enabled before its own Awake ran (by an earlier
    // behaviour's Awake) still gets Awake first.
    wake({&b});
  } else {
    disable(b);
  }
}

void Runtime::wake(const std::vector<Behaviour*>& behaviours) {
  std::vector<Behaviour*> ordered = behaviours;
  std::stable_sort(ordered.begin(), ordered.end(), [](const Behaviour* a, const Behaviour* b) {
    return a->executionOrder() < b->executionOrder();
  });
  // Handles instead of pointers, because an Awake or OnEnable may do away with behaviours further
  // down the list. The conditions are tested again at each turn for the same reason.
  std::vector<Ref<Behaviour>> refs(ordered.begin(), ordered.end());
  for (const auto& ref : refs) {
    Behaviour* b = ref.get();
    if (b == nullptr || b->pendingDestroy_ || !b->gameObject().activeInHierarchy()) continue;
    // Awake does not depend on enabled_, so a disabled behaviour on an active object gets it too.
    // OnEnable follows directly, before the next behaviour's Awake.
    if (!b->awoken_) {
      b->awoken_ = true;
      beforeAwake_.raise(*b);
      b->Awake();
    }
    if (b->enabled_ && b->gameObject().activeInHierarchy() && !b->pendingDestroy_) enable(*b);
  }
}

void Runtime::enable(Behaviour& b) {
  if (b.enableCalled_) return;
  // Set before the call, so that enabling again from within OnEnable returns at once.
  b.enableCalled_ = true;
  b.OnEnable();
  if (!b.enableCalled_) return;  // OnEnable switched it off again
  if (!b.started_) {
    // Switching off and on again before Start must not queue the behaviour twice. One that has
    // started goes straight back to the update list.
    if (!b.startPending_) {
      b.startPending_ = true;
      pendingStarts_.emplace_back(&b);
    }
  } else {
    list(b);
  }
}

void Runtime::disable(Behaviour& b) {
  if (!b.enableCalled_) return;
  b.enableCalled_ = false;
  unlist(b);
  b.OnDisable();
}

void Runtime::list(Behaviour& b) {
  if (b.updateListed_ || !b.receivesFrameUpdates()) return;
  b.updateListed_ = true;
  // updateListed_ says the behaviour wants updates, inUpdateVector_ that it still sits in
  // updating_. If it was unlisted and is listed again before a refresh, flipping the flag is
  // enough.
  if (!b.inUpdateVector_) pendingUpdates_.push_back(&b);
  updateDirty_ = true;
}

// Leaves the vector alone, so it can be called while runPhase walks it; the next refresh removes
// the entry.
void Runtime::unlist(Behaviour& b) {
  if (!b.updateListed_) return;
  b.updateListed_ = false;
  updateDirty_ = true;
}

// Keys compare from left to right: execution order, scene, sibling indices from the root down, -1,
// component index. With order 0 in scene 2, the first component of child 3 under root 1 gets {0,
// 2, 1, 3, -1, 0}. The root's own first component gets {0, 2, 1, -1, 0} and so comes earlier.
std::vector<int> Runtime::orderKey(const Behaviour& b) const {
  std::vector<int> key;
  key.push_back(b.executionOrder());
  const GameObject& owner = b.gameObject();
  int componentIndex = 0;
  for (const auto& c : owner.components()) {
    if (c.get() == &b) break;
    ++componentIndex;
  }
  std::vector<int> path;
  path.push_back(componentIndex);
  // Sorts below every child index, so an object's own components come before
  // anything in its children (depth first).
  path.push_back(-1);
  const GameObject* o = &owner;
  for (; o->parent() != nullptr; o = o->parent()) path.push_back(o->siblingIndex());
  path.push_back(o->siblingIndex());
  const Scene* s = o->scene();
  path.push_back(s != nullptr ? s->order_ : 0);
  key.insert(key.end(), path.rbegin(), path.rend());
  return key;
}

void Runtime::sortByOrder(std::vector<Behaviour*>& list) const {
  std::vector<std::pair<std::vector<int>, Behaviour*>> keyed;
  keyed.reserve(list.size());
  // Each key is built once here, as building one walks up the tree and would be costly in every
  // comparison.
  for (Behaviour* b : list) keyed.emplace_back(orderKey(*b), b);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}

void Runtime::refreshUpdateList() {
  if (!updateDirty_ && !orderDirty_) return;
  std::erase_if(updating_, [](Behaviour* b) {
    if (b->updateListed_) return false;
    b->inUpdateVector_ = false;
    return true;
  });
  std::vector<Behaviour*> added;
  for (Behaviour* b : pendingUpdates_) {
    // Listing, unlisting and listing again before a refresh leaves two entries in pendingUpdates_;
    // the second test lets only the first one in.
    if (b->updateListed_ && !b->inUpdateVector_) {
      b->inUpdateVector_ = true;
      added.push_back(b);
    }
  }
  pendingUpdates_.clear();
  if (orderDirty_) {
    updating_.insert(updating_.end(), added.begin(), added.end());
    sortByOrder(updating_);
  } else {
    // The list is in order and nothing moved: each newcomer goes in at its
    // place, without sorting the whole list again (spawns happen every frame).
    for (Behaviour* b : added) {
      const std::vector<int> key = orderKey(*b);
      // The binary search builds keys for only a few entries, about 10 in a list of 1000.
      const auto at = std::upper_bound(
          updating_.begin(), updating_.end(), key,
          [this](const std::vector<int>& k, const Behaviour* other) { return k < orderKey(*other); });
      updating_.insert(at, b);
    }
  }
  updateDirty_ = false;
  orderDirty_ = false;
}

void Runtime::runStarts() {
  // A Start may wake new behaviours, which then get their own Start in a further round of this
  // same call.
  while (!pendingStarts_.empty()) {
    std::vector<Behaviour*> batch;
    for (const auto& ref : pendingStarts_) {
      if (Behaviour* b = ref.get()) batch.push_back(b);
    }
    pendingStarts_.clear();
    sortByOrder(batch);
    std::vector<Ref<Behaviour>> refs(batch.begin(), batch.end());
    for (const auto& ref : refs) {
      Behaviour* b = ref.get();
      if (b == nullptr) continue;
      // Cleared before the checks, so that a behaviour disabled ahead of its Start can be queued
      // again when it is next enabled.
      b->startPending_ = false;
      if (!b->enableCalled_ || b->started_ || b->pendingDestroy_) continue;
      b->started_ = true;
      b->Start();
      if (b->enableCalled_) list(*b);
    }
  }
}

void Runtime::runPhase(void (Behaviour::*callback)()) {
  refreshUpdateList();
  // Callbacks change flags and pendingUpdates_, not this vector. A behaviour spawned during Update
  // waits for runStarts in the next frame, so it gets no LateUpdate in this one.
  const std::size_t count = updating_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = updating_[i];
    if (b->updateListed_ && !b->pendingDestroy_) (b->*callback)();
  }
}

void Runtime::frame(double realSeconds) {
  time_.advance(realSeconds);
  if (!posted_.empty()) {
    std::vector<std::function<void()>> tasks;
    // Swapped out first, so a task posted by a task runs in the next frame instead of prolonging
    // this loop.
    tasks.swap(posted_);
    for (auto& task : tasks) task();
  }
  applySceneSwitch();
  // After the scene switch, so that a new scene's behaviours have their Start before the first
  // Update of the same frame.
  runStarts();
  for (auto& m : modules_) m->physicsPhase(time_.deltaTime());
  input_.beginFrame();
  for (auto& m : modules_) m->inputPhase();
  runPhase(&Behaviour::Update);
  sequences_.resumeDue();
  runPhase(&Behaviour::LateUpdate);
  for (auto& m : modules_) m->drawPhase();
  stepAsyncLoad();
  processDestroys();
}

void Runtime::shutdown() {
  // Every enabled behaviour on an active object hears it, started or not.
  std::vector<Behaviour*> enabled;
  for (Scene* s : liveScenes()) {
    for (const auto& root : s->roots()) collectActive(*root, enabled);
  }
  std::vector<Ref<Behaviour>> live;
  for (Behaviour* b : enabled) {
    if (b->isActiveAndEnabled()) live.emplace_back(b);
  }
  for (const auto& ref : live) {
    if (Behaviour* b = ref.get()) b->OnApplicationQuit();
  }
  // Saved last, to include what the quit callbacks wrote. Nothing is torn down here; OnDisable and
  // OnDestroy come with the destructor.
  prefs_->save();
}

}  // namespace fw
