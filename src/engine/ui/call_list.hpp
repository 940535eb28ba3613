#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace fw {

class Log;
class Reflection;

// What a bound call passes to its operation.
enum class CallArgument {
  None,    // nothing, or the event's own value (a slider's) when the event has one
  String,  // stringArgument
  Float    // floatArgument
};

// One entry of a call list: an operation by name on the first component of
// that class on the target object, as the component declares it in reflect().
struct BoundCall {
  Ref<GameObject> target;
  std::string component;  // class name, as FW_COMPONENT gives it
  std::string operation;
  CallArgument argument = CallArgument::None;
  std::string stringArgument;
  float floatArgument = 0.0f;

  void reflect(Reflection& r);
};

// The calls a button, a slider or any configured event list makes, in order.
// Calls reach the component whether or not it is enabled or its object
// active, as a configured call does. A call that cannot be made (target gone,
// no such component or operation, an argument that does not fit) writes one
// error line naming the object, the class and the operation, and the calls
// after it still run.
class CallList {
 public:
  std::vector<BoundCall> calls;

  CallList& add(GameObject& target, std::string component, std::string operation);
  CallList& add(GameObject& target, std::string component, std::string operation, std::string argument);
  CallList& add(GameObject& target, std::string component, std::string operation, const char* argument) {
    return add(target, std::move(component), std::move(operation), std::string(argument));
  }
  CallList& add(GameObject& target, std::string component, std::string operation, float argument);
  // The same, naming the component itself.
  template <class... A>
  CallList& add(Component& target, std::string operation, A&&... argument) {
    return add(target.gameObject(), std::string(target.className()), std::move(operation),
               std::forward<A>(argument)...);
  }
  void clear() { calls.clear(); }
  bool empty() const { return calls.empty(); }
  std::size_t size() const { return calls.size(); }

  // Makes every call; returns how many failed.
  int invoke(Log& log) const;
  // An event with a value: calls without a fixed argument receive it.
  int invoke(Log& log, float value) const;

  void reflect(Reflection& r);

 private:
  int invokeAll(Log& log, const float* value) const;
};

}  // namespace fw
