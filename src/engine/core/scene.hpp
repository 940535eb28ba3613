#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"

namespace fw {

class Runtime;

// One loaded scene: its name, build index and root objects. Objects are
// built into a scene that is not live yet; going live wakes them.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool live() const { return runtime_ != nullptr; }
  Runtime* runtime() const { return runtime_; }

  GameObject& createRoot(std::string name);
  GameObject& addRoot(std::unique_ptr<GameObject> root);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // A root by name, or a path "Root/Child" from one, active or not.
  GameObject* find(std::string_view path) const;

 private:
  friend class Runtime;
  friend class GameObject;
  std::unique_ptr<GameObject> detachRoot(GameObject& root);
  void renumberRoots();

  std::string name_;
  int buildIndex_;
  Runtime* runtime_ = nullptr;
  int order_ = 0;  // load order among the live scenes, for scene order across scenes
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace fw
