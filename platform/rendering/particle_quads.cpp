#include "platform/rendering/particle_quads.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/effects/particle_system.h"

namespace platform {

namespace {

constexpr int kQuadsPerSystem = 14;
constexpr int kSparkles = 6;     // a bracelet's trail, a key's glint: a few small ones
constexpr int kBurstQuads = 28;  // the win's burst of confetti over the runner at the line
// The burst's colours: the warm accent, gold, white and cyan (never the player's own pink).
constexpr float kBurstColors[4][3] = {
    {1.0f, 0.55f, 0.12f}, {1.0f, 0.85f, 0.2f}, {1.0f, 1.0f, 0.95f}, {0.3f, 0.9f, 1.0f}};
constexpr float kFarthest = 80.0f;  // metres from the eye: farther effects are too small to see

float hash(unsigned n) {
  n = (n << 13U) ^ n;
  n = n * (n * n * 15731U + 789221U) + 1376312589U;
  return static_cast<float>(n & 0x7fffffffU) / static_cast<float>(0x7fffffff);
}

// A number for an effect that is the same in every run: from the names on its object's path,
// so each runner's dust differs from the others' and a screenshot repeats.
unsigned pathSeed(const SceneObject& object) {
  unsigned n = 2166136261U;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    for (char ch : o->name()) n = (n ^ static_cast<unsigned char>(ch)) * 16777619U;
    n = (n ^ '/') * 16777619U;
  }
  return n;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

void gatherParticleQuads(Engine& engine, const Vec3& eye, std::vector<ParticleSystem*>& systems,
                         std::vector<DrawParticle>& out) {
  engine.findObjectsOfType(systems);
  for (ParticleSystem* system : systems) {
    if (!system->isActiveAndEnabled() || !system->isPlaying()) continue;
    const std::string& name = system->object().name();
    const Vec3 origin = system->object().position();
    if (distance(origin, eye) > kFarthest) continue;
    const float duration = system->duration > 0.05f ? system->duration : 0.05f;
    float age = system->elapsed();
    if (system->loop) age = std::fmod(age, duration);
    const float t = age / duration;
    const unsigned seed = pathSeed(system->object());
    const bool lines = contains(name, "line") || contains(name, "Speedup");
    const bool dust = contains(name, "land") || contains(name, "jump") || name == "Run";
    const bool burst = contains(name, "complete");
    const int quads = burst ? kBurstQuads : lines || dust ? kQuadsPerSystem : kSparkles;
    for (int i = 0; i < quads; ++i) {
      const unsigned k = seed * 31U + static_cast<unsigned>(i) * 7919U;
      const float a = hash(k) * 6.2831853f, r = hash(k + 1), h = hash(k + 2);
      DrawParticle& p = out.emplace_back();
      const float fade = 1.0f - t;
      Vec3 at;
      float color[4];
      float stretch[4] = {0, 0, 0, 0};
      float size;
      if (lines) {
        at = origin + Vec3{std::cos(a) * (0.6f + r), 0.4f + h * 1.4f, 1.5f - t * 6.0f + r * 2};
        const float c[4] = {0.85f, 0.95f, 1.0f, 0.7f * fade};
        std::memcpy(color, c, sizeof(c));
        stretch[2] = 1;
        stretch[3] = 6;
        size = 0.08f;
      } else if (burst) {
        // Thrown out and up from over the runner's head, falling back as they fade.
        const float spread = (1.0f + 3.0f * r) * std::sqrt(t);
        at = origin + Vec3{std::cos(a) * spread, 1.2f + (2.5f + 2.0f * h) * t - 3.0f * t * t,
                           std::sin(a) * spread * 0.6f};
        const float* rgb = kBurstColors[i % 4];
        const float c[4] = {rgb[0], rgb[1], rgb[2], fade};
        std::memcpy(color, c, sizeof(c));
        size = 0.07f + 0.06f * h;
      } else if (dust) {
        at = origin +
             Vec3{std::cos(a) * r * (0.3f + t), 0.05f + h * 0.3f * t, std::sin(a) * r * (0.3f + t)};
        const float c[4] = {0.8f, 0.74f, 0.68f, 0.3f * fade};
        std::memcpy(color, c, sizeof(c));
        size = 0.06f + 0.12f * t;
      } else {
        at = origin + Vec3{std::cos(a) * r * 0.25f, h * 0.5f * t, std::sin(a) * r * 0.25f};
        const float c[4] = {1.0f, 0.9f, 0.45f, fade * 0.8f};
        std::memcpy(color, c, sizeof(c));
        size = 0.02f + 0.025f * h;
      }
      const float center[4] = {at.x, at.y, at.z, size};
      std::memcpy(p.center, center, sizeof(center));
      std::memcpy(p.color, color, sizeof(color));
      std::memcpy(p.stretch, stretch, sizeof(stretch));
    }
  }
}

}  // namespace platform
