#pragma once
// GLSL sources of the 3D view: the lit, instanced visuals; their shadow pass; the sky.
namespace platform::desktop {

const char* visualVertexShader();
const char* visualFragmentShader();
const char* shadowVertexShader();
const char* shadowFragmentShader();
const char* skyFragmentShader();
const char* particleVertexShader();
const char* particleFragmentShader();
const char* presentFragmentShader();

}  // namespace platform::desktop
