#pragma once

#include <string>
#include <string_view>

#include "engine/core/ref.hpp"

namespace fw {

// Something content shares between scenes and objects: a texture, material,
// mesh, sound or animation. An AssetLibrary (or whoever made it) owns it;
// everyone else holds a weak Ref, which reads empty once the asset is gone.
class Asset : public Object {
 public:
  explicit Asset(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // "texture", "material", "mesh", "audio clip", "animation clip", "animator controller".
  virtual std::string_view kind() const = 0;

 private:
  std::string name_;
};

}  // namespace fw
