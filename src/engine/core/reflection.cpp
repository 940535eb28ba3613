#include "engine/core/reflection.hpp"

namespace fw {

const Field* Reflection::findField(std::string_view name) const {
  for (const auto& [n, f] : fields_) {
    if (n == name) return &f;
  }
  return nullptr;
}

const Operation* Reflection::findOperation(std::string_view name) const {
  for (const auto& [n, op] : operations_) {
    if (n == name) return &op;
  }
  return nullptr;
}

std::vector<std::string> Reflection::fieldNames() const {
  std::vector<std::string> names;
  for (const auto& [n, f] : fields_) names.push_back(n);
  return names;
}

}  // namespace fw
