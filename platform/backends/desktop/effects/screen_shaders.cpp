/*
 * Keeps shader bodies in one map by name, filled by registration and read by lookup; registering a
 * name again replaces its source.
 */
#include "platform/backends/desktop/effects/screen_shaders.h"

#include <map>

namespace platform::desktop {

namespace {

std::map<std::string, std::string, std::less<>>& sources() {
  static std::map<std::string, std::string, std::less<>> all;
  return all;
}

}  // namespace

void registerScreenShader(std::string name, std::string fragmentSource) {
  sources()[std::move(name)] = std::move(fragmentSource);
}

const char* screenShaderHeader() {
  return R"(#version 330 core
in vec2 uv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform int _Pass;
)";
}

// Map entries do not move, so the pointer survives later registrations of other names.
const std::string* findScreenShader(std::string_view name) {
  auto it = sources().find(name);
  return it == sources().end() ? nullptr : &it->second;
}

}  // namespace platform::desktop
