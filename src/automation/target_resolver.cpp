/*
 * Walks a parsed target through the live game: a base lookup finds the starting point, and each
 * remaining step turns one Resolved into the next. Fields are reached through reflection, and a
 * Resolved taken from a component's field also refers to that component, so its destruction can be
 * noticed. Failures are ResolveErrors whose flag separates what is absent at the moment from what
 * the target asks for wrongly. The resolver keeps references to the runtime and the bindings and
 * stores no results, so each call looks things up again.
 */
#include "automation/target_resolver.hpp"

#include "automation/scenario_error.hpp"
#include "automation/scene_walk.hpp"
#include "engine/core/runtime.hpp"

namespace fareway::scenario {

namespace {

// For failures that depend on the game's present state, such as a destroyed object or an index
// past the end; the true flag is what e.missing() hands on.
[[noreturn]] void missing(const TargetExpr& t, const std::string& reason) {
  throw ResolveError(t.text + ": " + reason, true);
}
// For failures in what was asked, such as an unknown field or a number used as an object.
[[noreturn]] void wrong(const TargetExpr& t, const std::string& reason) {
  throw ResolveError(t.text + ": " + reason, false);
}

// Puts '/' between names and none in front: {Root, Child} becomes "Root/Child", the form given to
// Scene::find.
std::string joined(const std::vector<std::string>& path) {
  std::string out;
  for (const auto& p : path) out += (out.empty() ? "" : "/") + p;
  return out;
}

std::string fieldList(const fw::Reflection& r) {
  std::string out;
  for (const auto& n : r.fieldNames()) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "it declares none" : "its fields: " + out;
}

// A null owner marks a field that no component holds, such as a static. Scalars are read here,
// once; arrays and records keep only the field handle, and their contents are read when a later
// step goes into them.
Resolved fromField(const fw::Field& f, fw::Component* owner) {
  Resolved r;
  r.field = f;
  r.hasField = true;
  r.owner.reset(owner);
  r.ownedField = owner != nullptr;
  switch (f.kind) {
    case fw::Field::Kind::Scalar:
      r.kind = Resolved::Kind::Value;
      r.value = f.get();
      break;
    case fw::Field::Kind::Array:
      r.kind = Resolved::Kind::Array;
      break;
    case fw::Field::Kind::Record:
      r.kind = Resolved::Kind::Record;
      break;
  }
  return r;
}

const char* kindName(const Resolved& r) {
  switch (r.kind) {
    case Resolved::Kind::Object:
      return "an object";
    case Resolved::Kind::Component:
      return "a component";
    case Resolved::Kind::Array:
      return "an array";
    case Resolved::Kind::Record:
      return "a record";
    case Resolved::Kind::Value:
      break;
  }
  return "a value";
}

}  // namespace

// --- Resolved

Resolved Resolved::ofObject(fw::GameObject& o) {
  Resolved r;
  r.kind = Kind::Object;
  r.object.reset(&o);
  return r;
}

Resolved Resolved::ofComponent(fw::Component& c) {
  Resolved r;
  r.kind = Kind::Component;
  r.component.reset(&c);
  return r;
}

// Leaves hasField and ownedField false, so the checks for a destroyed owner do not touch a plain
// value.
Resolved Resolved::ofValue(fw::Value v) {
  Resolved r;
  r.kind = Kind::Value;
  r.value = std::move(v);
  return r;
}

fw::GameObject* Resolved::asObject() const {
  switch (kind) {
    case Kind::Object:
      return object.get();
    case Kind::Component:
      // The reference is tested first because the component may have been destroyed since this was
      // resolved.
      return component ? &component->gameObject() : nullptr;
    case Kind::Value:
      return fw::toObject(value);
    default:
      return nullptr;
  }
}

// An object gives null here even if it carries components; reaching one takes a |Class step.
fw::Component* Resolved::asComponent() const {
  if (kind == Kind::Component) return component.get();
  if (kind == Kind::Value) {
    if (auto* c = std::get_if<fw::Ref<fw::Component>>(&value)) return c->get();
  }
  return nullptr;
}

fw::Value Resolved::asValue() const {
  switch (kind) {
    case Kind::Object:
      return object;
    case Kind::Component:
      return component;
    case Kind::Value:
      return value;
    default:
      // Arrays and records have no value form and come back as an empty Value, so a caller that
      // must tell them apart has to look at kind first.
      return {};
  }
}

Resolved Resolved::frozen() const {
  if (kind != Kind::Value) return *this;
  // Rebuilding from the value alone drops the field and its owner, so the binding stays usable
  // after the component is gone. Arrays and records are returned whole and remain tied to their
  // owner.
  return ofValue(value);
}

// --- TargetResolver

bool TargetResolver::knowsClass(std::string_view className) const {
  // A class also counts as known when it is unregistered but has a live instance. The search for
  // instances runs only if the registry has no entry.
  return runtime_.scripts().find(className) != nullptr || !instancesOf(runtime_, className).empty();
}

void TargetResolver::requireClass(std::string_view className) const {
  if (knowsClass(className)) return;
  throw ResolveError("no script class named '" + std::string(className) + "'", false);
}

fw::Component& TargetResolver::instance(std::string_view className) const {
  requireClass(className);
  const auto* entry = runtime_.scripts().find(className);
  if (entry != nullptr && entry->instance) {
    // The registered Instance wins even when several instances are live. One that is null or about
    // to be destroyed is passed over, and the search below decides.
    if (fw::Component* c = entry->instance(); c != nullptr && !c->pendingDestroy()) return *c;
  }
  const auto all = instancesOf(runtime_, className);
  if (all.size() == 1) return *all.front();
  const std::string name(className);
  // None and several both count as missing, since the number of live instances can change as the
  // game runs.
  if (all.empty()) throw ResolveError("no live instance of " + name, true);
  throw ResolveError(
      std::to_string(all.size()) + " live instances of " + name + "; name one with " + name + "#k", true);
}

// Sets firstStep to the number of steps it has already used up; it stays as the caller set it
// except for a static field.
Resolved TargetResolver::base(const TargetExpr& t, std::size_t& firstStep) const {
  using Base = TargetExpr::Base;
  switch (t.base) {
    case Base::Path: {
      const std::string path = joined(t.path);
      bool sceneFound = t.scene.empty();
      for (fw::Scene* scene : runtime_.liveScenes()) {
        // The search goes on after a matching scene that lacks the object, so two loaded scenes
        // with the same name are both tried.
        if (!t.scene.empty() && scene->name() != t.scene) continue;
        sceneFound = true;
        if (fw::GameObject* o = scene->find(path)) return Resolved::ofObject(*o);
      }
      if (!sceneFound) missing(t, "no loaded scene named \"" + t.scene + "\"");
      missing(t, "no object at /" + path + (t.scene.empty() ? " in the loaded scenes" : " in " + t.scene));
    }
    case Base::Tag: {
      if (fw::GameObject* o = runtime_.findWithTag(t.name)) return Resolved::ofObject(*o);
      missing(t, "no object tagged \"" + t.name + "\" is active");
    }
    case Base::Binding: {
      const auto it = bindings_.find(t.name);
      if (it == bindings_.end()) wrong(t, "$" + t.name + " was never bound with let");
      const Resolved& r = it->second;
      // A binding outlives what it names, so its references are tested at each use. A bound array
      // or record field is dead once its owner is.
      if ((r.kind == Resolved::Kind::Object && !r.object) ||
          (r.kind == Resolved::Kind::Component && !r.component) || (r.ownedField && !r.owner)) {
        missing(t, "what $" + t.name + " named has been destroyed");
      }
      return r;
    }
    case Base::Class: {
      try {
        // Static fields come before instances: Class.name works with no live instance, and a
        // static hides an instance field of the same name.
        if (!t.steps.empty() && t.steps[0].kind == TargetExpr::Step::Kind::Field) {
          const auto* entry = runtime_.scripts().find(t.name);
          if (entry != nullptr && entry->reflectStatics) {
            fw::Reflection statics;
            entry->reflectStatics(statics);
            if (const fw::Field* f = statics.findField(t.steps[0].name)) {
              // The first step has been taken here, so resolve() must begin with the second.
              firstStep = 1;
              return fromField(*f, nullptr);
            }
          }
        }
        return Resolved::ofComponent(instance(t.name));
      } catch (const ResolveError& e) {
        // instance() knows only the class name, so the target's text is put in front and the
        // missing flag is carried over unchanged.
        throw ResolveError(t.text + ": " + e.what(), e.missing());
      }
    }
    case Base::ClassAt: {
      try {
        requireClass(t.name);
      } catch (const ResolveError& e) {
        wrong(t, e.what());
      }
      const auto all = instancesOf(runtime_, t.name);
      // Numbers start at 0: with three live instances #0 to #2 resolve and #3 is missing.
      if (t.index >= all.size()) {
        missing(t, "there are " + std::to_string(all.size()) + " live instances of " + t.name);
      }
      return Resolved::ofComponent(*all[t.index]);
    }
  }
  wrong(t, "unknown target form");
}

Resolved TargetResolver::fieldOf(fw::Component& c, const std::string& name, const TargetExpr& t) const {
  // The Reflection lives only for this call, so fromField copies the field out of it before it
  // goes.
  fw::Reflection r(&c);
  c.reflect(r);
  const fw::Field* f = r.findField(name);
  if (f == nullptr)
    wrong(t, std::string(c.className()) + " has no field '" + name + "' (" + fieldList(r) + ")");
  return fromField(*f, &c);
}

fw::GameObject& TargetResolver::objectFor(const Resolved& cur, const TargetExpr& t) const {
  if (fw::GameObject* o = cur.asObject()) return *o;
  // An empty reference is reported as missing, because it may be set later; a number or an array
  // can never stand for an object and is a wrong target.
  if (cur.kind == Resolved::Kind::Value && (std::holds_alternative<std::monostate>(cur.value) ||
                                            std::holds_alternative<fw::Ref<fw::GameObject>>(cur.value) ||
                                            std::holds_alternative<fw::Ref<fw::Component>>(cur.value))) {
    missing(t, "a reference on the way is none");
  }
  wrong(t, std::string("names ") + kindName(cur) + " where an object is needed");
}

Resolved TargetResolver::step(const Resolved& cur, const TargetExpr::Step& s, const TargetExpr& t) const {
  using Kind = TargetExpr::Step::Kind;
  // Must come before any use of cur.field, which belongs to that component.
  if (cur.ownedField && !cur.owner) missing(t, "the component that holds the field has been destroyed");
  switch (s.kind) {
    case Kind::Field: {
      if (cur.kind == Resolved::Kind::Record) {
        fw::Reflection r;
        cur.field.reflect(r);
        const fw::Field* f = r.findField(s.name);
        if (f == nullptr) wrong(t, "the record has no field '" + s.name + "' (" + fieldList(r) + ")");
        // A field inside a record belongs to whichever component holds the record, so the owner is
        // passed down; for a static record it stays null.
        Resolved out = fromField(*f, cur.owner.get());
        out.ownedField = cur.ownedField;
        return out;
      }
      // Also follows a value that refers to a component, so one target can read a field through a
      // reference held in another field.
      if (fw::Component* c = cur.asComponent()) return fieldOf(*c, s.name, t);
      // From here no component was found, and the order of the tests picks the message: empty
      // references first, then a live object, which gets the |Class hint, then values that have no
      // fields.
      if (cur.kind == Resolved::Kind::Value) {
        if (std::holds_alternative<fw::Ref<fw::Component>>(cur.value) ||
            std::holds_alternative<std::monostate>(cur.value)) {
          missing(t, "a reference on the way to ." + s.name + " is none");
        }
        if (const auto* o = std::get_if<fw::Ref<fw::GameObject>>(&cur.value); o != nullptr && !*o) {
          missing(t, "a reference on the way to ." + s.name + " is none");
        }
      }
      if (cur.asObject() != nullptr) {
        wrong(t,
              "." + s.name + " asks an object for a field; reach a component's field with |Class." + s.name);
      }
      wrong(t, std::string("names ") + kindName(cur) + ", which has no field '" + s.name + "'");
    }
    case Kind::Index: {
      if (cur.kind != Resolved::Kind::Array)
        wrong(t, std::string("[i] needs an array, not ") + kindName(cur));
      const std::size_t n = cur.field.size();
      // An entry past the end is missing and not wrong, as the array may grow: index 3 of a
      // 3-entry array fails now but could resolve later.
      if (s.index >= n)
        missing(t, "entry " + std::to_string(s.index) + " of an array of " + std::to_string(n));
      Resolved out = fromField(cur.field.element(s.index), cur.owner.get());
      out.ownedField = cur.ownedField;
      return out;
    }
    case Kind::Child: {
      fw::GameObject& o = objectFor(cur, t);
      fw::GameObject* child = nullptr;
      for (const auto& c : o.children()) {
        // The first child with the name wins. Those about to be destroyed are skipped, so a
        // replacement with the same name is found while the old one is still listed.
        if (c->name() == s.name && !c->pendingDestroy()) {
          child = c.get();
          break;
        }
      }
      if (child == nullptr) missing(t, pathOf(o) + " has no child \"" + s.name + "\"");
      return Resolved::ofObject(*child);
    }
    case Kind::ChildAt: {
      fw::GameObject& o = objectFor(cur, t);
      fw::GameObject* child = o.child(s.index);
      // Unlike the search by name, a child about to be destroyed is not skipped in favour of the
      // next one; the step fails.
      if (child == nullptr || child->pendingDestroy()) {
        missing(t, pathOf(o) + " has " + std::to_string(o.childCount()) + " children, no child #" +
                       std::to_string(s.index));
      }
      return Resolved::ofObject(*child);
    }
    case Kind::Parent: {
      fw::GameObject& o = objectFor(cur, t);
      if (o.parent() == nullptr) missing(t, pathOf(o) + " is a root object and has no parent");
      return Resolved::ofObject(*o.parent());
    }
    case Kind::Root:
      return Resolved::ofObject(objectFor(cur, t).root());
    case Kind::Component: {
      fw::GameObject& o = objectFor(cur, t);
      fw::Component* c = o.componentByClass(s.name);
      if (c == nullptr) missing(t, pathOf(o) + " has no " + s.name + " component");
      return Resolved::ofComponent(*c);
    }
  }
  wrong(t, "unknown step");
}

Resolved TargetResolver::resolve(const TargetExpr& t) const {
  std::size_t first = 0;
  Resolved cur = base(t, first);
  for (std::size_t i = first; i < t.steps.size(); ++i) cur = step(cur, t.steps[i], t);
  // step() tests only the owner of what it starts from, so the final result is tested here.
  if (cur.ownedField && !cur.owner) missing(t, "the component that holds the field has been destroyed");
  return cur;
}

// Ignores the target's base; t supplies the steps and the text for messages. The start is taken by
// value, so the caller's copy is not changed.
Resolved TargetResolver::follow(Resolved cur, const TargetExpr& t) const {
  for (const auto& s : t.steps) cur = step(cur, s, t);
  return cur;
}

fw::GameObject& TargetResolver::object(const TargetExpr& t) const { return objectFor(resolve(t), t); }

}  // namespace fareway::scenario
