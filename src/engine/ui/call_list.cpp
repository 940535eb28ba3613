/*
 * Turns calls stored as data, a target reference plus class and operation names, into real calls
 * at the moment they are made. Both invoke overloads go through invokeAll, which hands the entries
 * of a copied list to makeCall one after another. That function finds the component, has it
 * declare its operations through reflect() and runs the one with the stored name. What it looks up
 * is not kept, so a target or component may vanish between two invocations. A failure comes back
 * as text to be logged and counted, and the loop goes on.
 */
#include "engine/ui/call_list.hpp"

#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"

namespace fw {

namespace {

// Walks up to the root, putting each name in front of the path so far: "Ok" under "Menu" gives
// "/Menu/Ok".
std::string pathOf(const GameObject& object) {
  std::string path;
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) path.insert(0, "/" + o->name());
  return path;
}

// Makes one call; false with the reason when it cannot be made.
bool makeCall(const BoundCall& call, const float* eventValue, std::string& error) {
  GameObject* target = call.target.get();
  if (target == nullptr) {
    error = "the target object is gone or was never set";
    return false;
  }
  Component* component = target->componentByClass(call.component);
  if (component == nullptr) {
    error = "the object has no component of that class";
    return false;
  }
  Reflection reflection(component);
  component->reflect(reflection);
  const Operation* operation = reflection.findOperation(call.operation);
  if (operation == nullptr) {
    error = "the class declares no operation of that name";
    return false;
  }
  Value argument;
  // Stays null when the entry has no fixed argument and the event has no value. A fixed argument
  // wins over the event's value: an entry storing 2 passes 2 even when a slider sends 0.7.
  const Value* passed = nullptr;
  switch (call.argument) {
    case CallArgument::None:
      if (eventValue != nullptr) {
        argument = static_cast<double>(*eventValue);
        passed = &argument;
      }
      break;
    case CallArgument::String:
      argument = call.stringArgument;
      passed = &argument;
      break;
    case CallArgument::Float:
      argument = static_cast<double>(call.floatArgument);
      passed = &argument;
      break;
  }
  return (*operation)(passed, &error);
}

}  // namespace

void BoundCall::reflect(Reflection& r) {
  r.field("target", target);
  r.field("component", component);
  r.field("operation", operation);
  r.field("argument", argument);
  r.field("stringArgument", stringArgument);
  r.field("floatArgument", floatArgument);
}

CallList& CallList::add(GameObject& target, std::string component, std::string operation) {
  calls.push_back({Ref<GameObject>(target), std::move(component), std::move(operation), CallArgument::None, {}, 0.0f});
  return *this;
}

CallList& CallList::add(GameObject& target, std::string component, std::string operation, std::string argument) {
  calls.push_back({Ref<GameObject>(target), std::move(component), std::move(operation), CallArgument::String,
                   std::move(argument), 0.0f});
  return *this;
}

CallList& CallList::add(GameObject& target, std::string component, std::string operation, float argument) {
  calls.push_back(
      {Ref<GameObject>(target), std::move(component), std::move(operation), CallArgument::Float, {}, argument});
  return *this;
}

// Null means that the event has no value, which differs from a value of 0.
int CallList::invoke(Log& log) const { return invokeAll(log, nullptr); }

int CallList::invoke(Log& log, float value) const { return invokeAll(log, &value); }

int CallList::invokeAll(Log& log, const float* value) const {
  // A call may change this list (or free the component that holds it at the
  // end of the frame); work on a copy.
  const std::vector<BoundCall> snapshot = calls;
  int failed = 0;
  for (const BoundCall& call : snapshot) {
    std::string error;
    if (makeCall(call, value, error)) continue;
    ++failed;
    // Tested again because a missing target is itself one of the failures reported here.
    const std::string object = call.target ? pathOf(*call.target) : std::string("none");
    log.error("call to " + call.component + "." + call.operation + " on " + object + " failed: " + error);
  }
  return failed;
}

void CallList::reflect(Reflection& r) { r.field("calls", calls); }

}  // namespace fw
