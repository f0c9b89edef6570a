/*
 * Compares each runner with its own entry from the frame before and gathers a race's falls, stuck
 * runners, first finisher and highest rise. Each call of observe takes the runners now in the
 * scene, finds or makes the entry of each, then tests it for a respawn, for progress along z and
 * for height over the course. The position and time in an entry are overwritten last, because the
 * respawn test needs the old ones.
 */
#include "apps/runner_watch.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "runner/course_vocabulary.h"
#include "runner/player.h"
#include "runner/runner_body.h"

namespace app {

using platform::SceneObject;
using platform::Vec3;

RunnerWatch::Watched& RunnerWatch::entryFor(game::RunnerBody& runner, double now) {
  SceneObject& object = runner.object();
  // The address finds the entry, but only while the entry's Ref still yields an object, so a later
  // object at the same address gets an entry of its own.
  for (Watched& w : watched_)
    if (w.object && w.identity == &object) return w;
  Vec3 p = object.position();
  watched_.push_back(Watched{platform::Ref<SceneObject>(&object), &object, p, now, p.z, now});
  return watched_.back();
}

bool RunnerWatch::respawned(platform::Engine& engine, game::RunnerBody& runner, const Watched& w,
                            double now) const {
  const Vec3 p = runner.object().position();
  const float speed = runner._rigidbody ? runner._rigidbody->velocity().length() : 0;
  const float moved = platform::distance(p, w.last);
  // Physics moves a runner by at most its speed over the time between the two frames.
  const float carried = speed * static_cast<float>(now - w.lastTime);
  // At speed 10 over 0.02 s physics carries a runner 0.2 units, so a move of up to 2.2 is no
  // respawn.
  if (moved <= carried + kTeleport) return false;
  // The respawn put it on the point at the start of a step; the step may have carried it on.
  const float reach = kLandingReach + speed * engine.time().fixedDeltaTime();
  auto near = [&](const SceneObject& point) {
    return platform::distance(p, point.position()) <= reach;
  };
  if (dynamic_cast<game::Player*>(&runner)) {
    for (SceneObject* tagged : engine.findWithTag(game::kRespawnTag))
      for (const auto& point : tagged->children())
        if (near(*point)) return true;
    return false;
  }
  if (SceneObject* spawns = engine.find(game::kRivalSpawns))
    for (const auto& point : spawns->children())
      if (near(*point)) return true;
  return false;
}

void RunnerWatch::measureRise(platform::Engine& engine, Watched& w, const SceneObject& runner) {
  const Vec3 p = runner.position();
  platform::RayHit below;
  // Fog below a gap and other runners are not the course: the last piece passed over stays.
  if (engine.physics().raycast(p, Vec3::down(), game::RunnerBody::kLookDown, below) &&
      below.object->name() != game::kFogBelow && below.object->layer() != game::kRunnerLayer) {
    w.courseY = below.point.y;
    w.overCourse = true;
  }
  if (!w.overCourse) return;
  const float rise = p.y - w.courseY;
  if (rise > highestRise_) {
    highestRise_ = rise;
    highestRiser_ = runner.path();
  }
}

void RunnerWatch::observe(platform::Engine& engine) {
  const double now = engine.time().time();
  engine.findObjectsOfType(scratch_);
  for (Watched& w : watched_) w.seen = false;
  for (game::RunnerBody* runner : scratch_) {
    if (!runner->enabled() || runner->removalPending()) continue;
    Watched& w = entryFor(*runner, now);
    w.seen = true;
    if (playerPath_.empty() && dynamic_cast<game::Player*>(runner))
      playerPath_ = runner->object().path();
    const Vec3 p = runner->object().position();
    // A new entry has lastTime equal to now, so a runner's first frame is never taken for a
    // respawn.
    if (now > w.lastTime && respawned(engine, *runner, w, now)) {
      ++falls_;
      w.anchorZ = p.z;
      w.anchorTime = now;
    } else if (p.z >= w.anchorZ + kStuckGain) {
      w.anchorZ = p.z;
      w.anchorTime = now;
    } else if (!w.stuck && now - w.anchorTime >= kStuckSeconds) {
      w.stuck = true;
      stuck_.push_back(runner->object().path());
    }
    measureRise(engine, w, runner->object());
    w.last = p;
    w.lastTime = now;
  }
  // A watched runner not met in this frame whose object is still active counts as the finisher.
  // Entries stand in the order they were first met, which decides between two that leave in the
  // same frame.
  if (firstFinisher_.empty())
    for (const Watched& w : watched_)
      if (!w.seen && w.object && w.object->activeInHierarchy()) {
        firstFinisher_ = w.object->path();
        break;
      }
}

}  // namespace app
