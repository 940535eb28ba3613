#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/async_operation.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/call_counts.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime_module.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/script_registry.hpp"
#include "engine/core/sequence_scheduler.hpp"
#include "engine/core/services.hpp"
#include "engine/core/signal.hpp"
#include "engine/core/time.hpp"
#include "engine/store/preference_store.hpp"

namespace fw {

// One step of building a scene; a scene's recipe is a list of them, so that a
// background load can spread the work across frames.
using BuildStep = std::function<void(Scene&)>;
// A builder of a fresh object tree (an object template).
using ObjectTemplate = std::function<std::unique_ptr<GameObject>()>;

struct SceneRecipe {
  std::string name;
  std::function<std::vector<BuildStep>()> plan;
};

// The scene runtime: owns the loaded scenes, the clock, input, the log, the
// preference store and the other services, and runs the frame (FRAME.md).
class Runtime {
 public:
  Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime();

  Time& time() { return time_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  Services& services() { return services_; }
  PreferenceStore& prefs() { return *prefs_; }
  void setPreferenceStore(std::unique_ptr<PreferenceStore> store) { prefs_ = std::move(store); }
  ScriptRegistry& scripts() { return scripts_; }
  const ScriptRegistry& scripts() const { return scripts_; }
  SequenceScheduler& sequences() { return sequences_; }
  CallCounts& calls() { return calls_; }
  const CallCounts& calls() const { return calls_; }

  template <class T, class... Args>
  T& addModule(Args&&... args) {
    auto m = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *m;
    modules_.push_back(std::move(m));
    return ref;
  }
  // The first module that is a T. Scripts ask for one many times a frame, so
  // the answer is kept: modules are only ever added, so it stays the first.
  template <class T>
  T* module() const {
    const std::type_info* type = &typeid(T);
    for (const FoundModule& f : foundModules_) {
      if (f.type == type) return static_cast<T*>(f.module);
    }
    for (const auto& m : modules_) {
      if (auto* t = dynamic_cast<T*>(m.get())) {
        foundModules_.push_back({type, t});
        return t;
      }
    }
    return nullptr;
  }

  // --- Scenes
  void addScene(SceneRecipe recipe);
  int sceneCount() const { return static_cast<int>(buildList_.size()); }
  int buildIndexOf(std::string_view name) const;
  const std::string& sceneNameAt(int index) const { return buildList_.at(index).name; }
  // Switches at the start of the next frame; false for an unknown scene.
  bool loadScene(int buildIndex);
  bool loadScene(std::string_view name);
  // Null for an unknown scene.
  std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
  // Seconds of building a background load may take per frame; 0 = one step a frame.
  void setAsyncBudget(double seconds) { asyncBudget_ = seconds; }
  // Steps of building the background load took in the last frame: with a
  // budget, as many as its real time allowed, which a recording keeps.
  int asyncStepsLastFrame() const { return asyncSteps_; }
  // The next frame's background load takes exactly that many steps (as many
  // as are left), whatever the budget: a replay takes the recorded number.
  void setAsyncStepsNextFrame(int steps) { forcedAsyncSteps_ = steps; }
  // For tests: the next background load reports that progress (0 to 0.9)
  // and builds nothing until releaseAsyncLoad(); from then on it builds and
  // switches in at its own pace, its progress never going back.
  void holdNextAsyncLoad(double progress);
  // Lets a held load go on, or drops a hold that no load has taken yet.
  void releaseAsyncLoad();
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  std::vector<Scene*> liveScenes() const;
  void dontDestroyOnLoad(GameObject& object);

  // --- Objects
  // Puts a freshly built tree under parent (or at the root of the active
  // scene); it wakes at once when it lands active in a live scene.
  GameObject& instantiate(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr);
  GameObject& instantiate(const ObjectTemplate& tmpl, GameObject* parent = nullptr) {
    return instantiate(tmpl(), parent);
  }
  GameObject& instantiate(const ObjectTemplate& tmpl, const Vec3& position, const Quat& rotation,
                          GameObject* parent = nullptr);
  // Deferred to the end of the frame.
  void destroy(GameObject& object);
  void destroy(Component& component);
  // The first object active in hierarchy with that name, in scene order.
  GameObject* findActive(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;

  // --- The frame
  void frame(double realSeconds);
  // Runs fn on the main loop at the start of the next frame.
  void post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }
  // OnApplicationQuit for every live behaviour, then the store is saved.
  void shutdown();

  // Raised for every behaviour just before its Awake.
  Signal<Behaviour&>& beforeAwake() { return beforeAwake_; }

  // Grows when a watched transform (Transform::watch) is first written, or
  // is given another parent: while it stands still, no watched transform
  // but those that moved() before was written.
  std::uint64_t watchedTransformChanges() const { return watchedTransformChanges_; }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;

  // Lifecycle, called by GameObject and Behaviour.
  void treeActivated(GameObject& top);
  void treeDeactivated(GameObject& top);
  void componentAdded(Component& component);
  void enabledChanged(Behaviour& b);
  void orderChanged() { orderDirty_ = true; }

  void wake(const std::vector<Behaviour*>& behaviours);
  void enable(Behaviour& b);
  void disable(Behaviour& b);
  void list(Behaviour& b);
  void unlist(Behaviour& b);
  void refreshUpdateList();
  std::vector<int> orderKey(const Behaviour& b) const;
  void sortByOrder(std::vector<Behaviour*>& list) const;

  void runStarts();
  void runPhase(void (Behaviour::*callback)());
  void applySceneSwitch();
  void stepAsyncLoad();
  void goLive(std::unique_ptr<Scene> scene);
  void unload(Scene& scene);
  void processDestroys();
  void teardown(GameObject& object);
  void teardownComponent(Component& component);
  std::unique_ptr<Scene> build(int buildIndex);

  Time time_;
  Input input_;
  Log log_;
  Random random_;
  Services services_;
  std::unique_ptr<PreferenceStore> prefs_;
  ScriptRegistry scripts_;
  SequenceScheduler sequences_{time_};
  CallCounts calls_;
  std::vector<std::unique_ptr<RuntimeModule>> modules_;
  struct FoundModule {
    const std::type_info* type;
    void* module;  // a T* for that type
  };
  mutable std::vector<FoundModule> foundModules_;  // answers of module<T>(), by type

  std::vector<SceneRecipe> buildList_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  int pendingLoad_ = -1;
  std::shared_ptr<AsyncOperation> async_;
  double asyncBudget_ = 0.0;
  int asyncSteps_ = 0;         // taken in the last frame
  int forcedAsyncSteps_ = -1;  // for the next frame; -1: as the budget says
  std::optional<float> nextLoadHold_;
  int sceneOrder_ = 0;

  std::vector<Ref<Behaviour>> pendingStarts_;
  std::vector<Behaviour*> updating_;
  std::vector<Behaviour*> pendingUpdates_;
  bool updateDirty_ = false;
  bool orderDirty_ = false;

  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<std::function<void()>> posted_;
  Signal<Behaviour&> beforeAwake_;
  std::uint64_t watchedTransformChanges_ = 0;
};

}  // namespace fw
