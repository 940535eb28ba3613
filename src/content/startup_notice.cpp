/*
 * Logs the notice's text at Start and exposes that text to reflection.
 */
#include "content/startup_notice.hpp"

#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"

namespace fareway {

void StartupNotice::Start() { log().info(message); }

void StartupNotice::reflect(fw::Reflection& r) { r.field("message", message); }

}  // namespace fareway
