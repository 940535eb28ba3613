#pragma once

#include <memory>

namespace fw {

// Base of everything a scene owns. Its life token lets weak handles notice
// that the object is gone without owning it.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  const std::shared_ptr<const bool>& lifeToken() const { return life_; }
  // Marks the object as destroyed for every handle at once; the memory goes later.
  void expireHandles() { life_.reset(); }
  bool expired() const { return life_ == nullptr; }

 private:
  std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

// A weak handle to a scene object or component: empty once the target is
// destroyed, so a reference left over from an unloaded scene tests empty.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  Ref(T& target) { reset(&target); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) {
    reset(other.get());
  }

  void reset(T* target = nullptr) {
    if (target == nullptr || target->expired()) {
      ptr_ = nullptr;
      life_.reset();
      return;
    }
    ptr_ = target;
    life_ = target->lifeToken();
  }

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const bool> life_;
};

}  // namespace fw
