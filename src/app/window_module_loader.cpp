#include "app/window_module_loader.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace fareway {

namespace {

constexpr const char* kModuleFile = "libfareway_window.so";

}  // namespace

const WindowModule* loadWindowModule(std::string& why) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    why = "cannot find the program's own folder: " + error.message();
    return nullptr;
  }
  // Beside the program in a build folder; where the installation puts it otherwise.
  std::filesystem::path file = program.parent_path() / kModuleFile;
  if (!std::filesystem::exists(file, error)) file = program.parent_path() / FAREWAY_MODULE_FROM_PROGRAM / kModuleFile;
  // Mesa and SDL do not take well to being unloaded, so the module stays for the process.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* message = dlerror();
    why = message != nullptr ? message : file.string() + " cannot be loaded";
    return nullptr;
  }
  const auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(handle, kWindowModuleEntry));
  if (entry == nullptr) {
    why = file.string() + " has no " + kWindowModuleEntry;
    return nullptr;
  }
  return entry();
}

}  // namespace fareway
