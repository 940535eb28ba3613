/*
 * Registers no fields and no operations, as the marker holds no state.
 */
#include "game/ads/att_permission_request.hpp"

#include "engine/core/reflection.hpp"

namespace fareway {

void AttPermissionRequest::reflect(fw::Reflection&) {}

}  // namespace fareway
