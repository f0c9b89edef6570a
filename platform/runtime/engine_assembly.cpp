/*
 * Builds an Engine and plugs in the parts it works with. Small adapters turn the engine's calls
 * into calls on the scene loader, the physics world, the ad service and the animators. The engine
 * comes first because parts need it or its assets directory; they are then gathered in EngineParts
 * and handed over in one assemble call. The turn adapters keep plain references, so what they
 * refer to must outlive them.
 */
#include "platform/runtime/engine_assembly.h"

#include <utility>

#include "platform/animation/animation_library.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_reader.h"
#include "platform/core/subsystem.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/scene_files/template.h"
#include "platform/services/ad_service.h"

namespace platform {

namespace {

class SceneFileReader : public SceneReader {
 public:
  void loadScene(Engine& engine, const std::string& file) override {
    SceneLoader::loadScene(engine, file);
  }
  SceneObject& instantiate(Engine& engine, const Template& templ, SceneObject* parent) override {
    return SceneLoader::instantiate(engine, templ, parent);
  }
};

class PhysicsTurn : public Subsystem {
 public:
  explicit PhysicsTurn(PhysicsWorld& world) : world_(world) {}
  void physicsStep(float seconds) override { world_.step(seconds); }

 private:
  PhysicsWorld& world_;
};

// The rewarded videos' answers reach the game in a later frame, after its timers.
class AdCallbacksTurn : public Subsystem {
 public:
  explicit AdCallbacksTurn(AdService& ads) : ads_(ads) {}
  void afterTimers() override { ads_.deliverDue(); }

 private:
  AdService& ads_;
};

// Every enabled animator moves on by the frame's game time, or by its unscaled time where it is
// set so; a paused frame moves on only the latter.
class AnimatorsTurn : public Subsystem {
 public:
  explicit AnimatorsTurn(Engine& engine) : engine_(engine) {}
  void animate(bool unscaledOnly) override {
    const Time& time = engine_.time();
    engine_.forEachEnabledOfKind<Animator>([&](Animator& a) {
      // Animators on game time are passed over outright here: advance is not called on them, not
      // even with zero.
      if (unscaledOnly && !a.unscaledTime) return;
      a.advance(a.unscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
    });
  }

 private:
  Engine& engine_;
};

// Adds a share of the part to parts.owned and returns a plain pointer of its concrete type, which
// stays good after the local shared_ptr is gone.
template <class T>
T* keep(EngineParts& parts, std::shared_ptr<T> part) {
  parts.owned.push_back(part);
  return part.get();
}

}  // namespace

std::unique_ptr<Engine> makeEngine(Backend& backend, EngineServices services,
                                   std::string assetsDir) {
  // Copied rather than moved, as services.ads is read again below.
  auto engine = std::make_unique<Engine>(backend, services, std::move(assetsDir));
  EngineParts parts;
  parts.physics = keep(parts, std::make_shared<PhysicsWorld>(*engine));
  parts.templates = keep(parts, std::make_shared<TemplateCache>(engine->assetsDir()));
  parts.animations = keep(parts, std::make_shared<AnimationLibrary>(engine->assetsDir()));
  parts.scenes = keep(parts, std::make_shared<SceneFileReader>());
  // The world must already exist here, as its pointer is dereferenced. The order of these
  // additions is the order of the turns.
  parts.subsystems.push_back(keep(parts, std::make_shared<PhysicsTurn>(*parts.physics)));
  // Without an ad service the turn is left out, since it needs an object to refer to.
  if (services.ads)
    parts.subsystems.push_back(keep(parts, std::make_shared<AdCallbacksTurn>(*services.ads)));
  parts.subsystems.push_back(keep(parts, std::make_shared<AnimatorsTurn>(*engine)));
  engine->assemble(std::move(parts));
  return engine;
}

}  // namespace platform
