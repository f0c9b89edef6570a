#pragma once
// Particle effects have no particles of their own in the engine: each playing effect near the
// eye shows a few quads placed by a hash of the effect and its age, so that the same moment
// looks the same in every run. The look follows the effect's name: dust at the feet, speed
// lines, sparkles.
#include <vector>

#include "platform/core/math.h"
#include "platform/rendering/draw_list.h"

namespace platform {

class Engine;
class ParticleSystem;

// Appends the quads of every playing effect within reach of `eye` to `out`; `systems` is
// scratch storage kept by the caller.
void gatherParticleQuads(Engine& engine, const Vec3& eye, std::vector<ParticleSystem*>& systems,
                         std::vector<DrawParticle>& out);

}  // namespace platform
