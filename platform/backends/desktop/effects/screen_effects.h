#pragma once
// The game's screen shaders, made known to the render device: the grading shader under the
// name "ColorGrading", which the grading material of that name runs.
namespace platform::desktop {

// Safe to call more than once. A "ColorGrading" material whose shader is still unnamed gets
// the grading shader.
void registerScreenEffects();

}  // namespace platform::desktop
