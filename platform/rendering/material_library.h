#pragma once
// The material assets of the run by name, for scene files and code alike: every field that
// names "ColorGrading" reaches the same material. Made on first use, alive until the program
// ends, so a Material* held by a component never dangles across scene loads.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rendering/material.h"

namespace platform {

class MaterialLibrary {
 public:
  // The material of that name, made (with no properties) when first asked for.
  static Material& get(std::string_view name);
  static Material* find(std::string_view name);  // nullptr when never made

 private:
  static std::map<std::string, std::unique_ptr<Material>, std::less<>>& materials();
};

}  // namespace platform
