/*
 * Finds the ad facade by class name in the runtime's script registry.
 */
#include "game/menu/ad_facade_requests.hpp"

#include "engine/core/runtime.hpp"

namespace fareway {

AdFacadeRequests* AdFacadeRequests::find(fw::Runtime& runtime) {
  const fw::ScriptRegistry::Entry* entry = runtime.scripts().find(kFacadeClass);
  if (entry == nullptr || !entry->instance) return nullptr;
  // The cast gives null for an instance that does not implement this interface.
  return dynamic_cast<AdFacadeRequests*>(entry->instance());
}

}  // namespace fareway
