/*
 * Registers the grading source before naming it in the grading material; a material that already
 * names a shader keeps its own.
 */
#include "platform/backends/desktop/effects/screen_effects.h"

#include "platform/backends/desktop/effects/grading_shader.h"
#include "platform/backends/desktop/effects/screen_shaders.h"
#include "platform/rendering/material_library.h"

namespace platform::desktop {

void registerScreenEffects() {
  registerScreenShader(kGradingShader, gradingShaderSource());
  Material& grading = MaterialLibrary::get(kGradingShader);
  if (grading.shader.empty()) grading.shader = kGradingShader;
}

}  // namespace platform::desktop
