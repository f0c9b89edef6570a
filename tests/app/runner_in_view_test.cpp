// The player's runner is always in view of the race camera: at many moments of real races, no
// opaque shape of the draw list the device was handed stands between the eye and any bone of the
// runner's rig, while the camera keeps its place behind the runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "apps/game_session.h"
#include "apps/press_button.h"
#include "apps/race_run.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/rendering/view_volume.h"
#include "platform/rendering/visual.h"
#include "presentation/target_in_view.h"
#include "progress/saved_progress.h"
#include "race/game_manager.h"

namespace {

using platform::Mat4;
using platform::SceneObject;
using platform::Vec3;

// Every bone of the runner's rig (the objects under its model's ROOT) and every object under it
// that carries a shape.
void collectBones(const SceneObject& o, bool inRig, std::vector<const SceneObject*>& out) {
  const bool rig = inRig || o.name() == "ROOT";
  if (!o.activeSelf()) return;
  if (rig || o.getComponent<platform::Visual>()) out.push_back(&o);
  for (const auto& child : o.children()) collectBones(*child, rig, out);
}

Mat4 modelOf(const platform::DrawInstance& in) {
  Mat4 m;
  std::copy(std::begin(in.model), std::end(in.model), m.m.begin());
  return m;
}

// Whether the line from `eye` to `bone` runs through the shape's box before it comes within
// `contact` of the bone (the roof under a foot, the wall a hand is on, are touched, not in the
// way). Walks the line in 2 cm steps in the box's own unit space, apart from the rule's own
// geometry.
bool hides(const Mat4& m, const Vec3& eye, const Vec3& bone, float contact) {
  const Vec3 centre{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
  const Vec3 axes[3] = {{m.at(0, 0), m.at(1, 0), m.at(2, 0)},
                        {m.at(0, 1), m.at(1, 1), m.at(2, 1)},
                        {m.at(0, 2), m.at(1, 2), m.at(2, 2)}};
  const float length = platform::distance(eye, bone) - contact;
  if (length <= 0) return false;
  const Vec3 along = (bone - eye) * (1.0f / platform::distance(eye, bone));
  for (float s = 0; s <= length; s += 0.02f) {
    const Vec3 p = eye + along * s;
    bool inside = true;
    for (const Vec3& axis : axes) {
      const float len2 = platform::dot(axis, axis);
      if (!(len2 > 0) || std::fabs(platform::dot(p - centre, axis) / len2) > 0.5f) {
        inside = false;
        break;
      }
    }
    if (inside) return true;
  }
  return false;
}

float distanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = b - a;
  const float t = std::clamp(platform::dot(p - a, ab) / platform::dot(ab, ab), 0.0f, 1.0f);
  return platform::distance(p, a + ab * t);
}

struct Watched {
  int moments = 0;
  int blocked = 0;  // moments at which an opaque shape stood between the eye and a bone
  std::string first;
};

// Plays the race of `stage` on `seed` for up to `seconds` (or to its end) and looks, every
// quarter second, at the race camera's list as the device received it in that frame.
Watched watchRace(int stage, uint64_t seed, double seconds, bool seeThrough = true) {
  app::GameSession session(ROOFTOP_TEST_ASSETS, seed, platform::AdPolicy::Close);
  platform::Engine& engine = session.engine();
  auto* backend = dynamic_cast<platform::HeadlessBackend*>(&session.backend());
  EXPECT_TRUE(backend);
  game::setLevelNo(session.prefs(), stage);
  game::GameManager::ResetRaceStatics();
  session.openFirstScene();
  EXPECT_TRUE(app::RaceRun::openRaceScene(engine));
  EXPECT_EQ(app::pressButton(engine, "playeButton"), "");
  SceneObject* player = engine.find("Player");
  SceneObject* eye = engine.findPath("CameraRig/Main Camera");
  EXPECT_TRUE(player && eye);
  Watched out;
  if (!player || !eye || !backend) return out;
  if (!seeThrough) eye->getComponent<game::TargetInView>()->setEnabled(false);

  const double frame = platform::HeadlessBackend::kFrameDuration;
  const double step = 0.25;
  for (double t = step; t <= seconds; t += step) {
    engine.runSeconds(step - frame);
    backend->recording().keepDrawLists(true);
    engine.frame();
    backend->recording().keepDrawLists(false);
    if (engine.time().timeScale() == 0) break;  // the race is over
    const auto& lists = backend->recording().drawLists();
    const auto race = std::find_if(lists.begin(), lists.end(), [&](const platform::DrawList& l) {
      return platform::distance(l.view.eye, eye->position()) < 1e-4f;
    });
    EXPECT_NE(race, lists.end()) << "the race camera drew nothing at " << t << " s";
    if (race == lists.end()) break;
    const platform::DrawList& list = *race;

    std::vector<const SceneObject*> bones;
    collectBones(*player, false, bones);
    // The runner's own shapes stand around its bones: they are not in its way.
    std::set<std::vector<float>> own;
    for (const SceneObject* b : bones)
      if (const auto* v = b->getComponent<platform::Visual>()) {
        const Mat4 m = Mat4::place(b->position(), b->rotation(), b->lossyScale()) *
                       Mat4::place(v->center, platform::Quat::euler(v->rotation), v->size);
        own.insert(std::vector<float>(m.m.begin(), m.m.end()));
      }
    ++out.moments;
    bool blocked = false;
    for (const auto& batch : list.solid)
      for (const platform::DrawInstance& in : batch) {
        if (blocked) break;
        if (own.count(std::vector<float>(std::begin(in.model), std::end(in.model)))) continue;
        const Mat4 model = modelOf(in);
        const platform::Bounds bounds = platform::unitMeshBounds(model);
        for (const SceneObject* bone : bones) {
          if (distanceToSegment(bounds.center, list.view.eye, bone->position()) > bounds.radius)
            continue;
          if (hides(model, list.view.eye, bone->position(), game::TargetInView::kContact)) {
            if (out.first.empty())
              out.first = "at " + std::to_string(t) + " s, before " + bone->path();
            blocked = true;
            break;
          }
        }
      }
    out.blocked += blocked ? 1 : 0;
  }
  game::GameManager::ResetRaceStatics();
  return out;
}

struct Race {
  int stage;
  uint64_t seed;
};
// Short and long courses, early and late stages, the starting pack and the open course.
const Race kRaces[] = {{1, 3}, {3, 21}, {3, 5}, {10, 7}, {10, 12}, {40, 9}, {100, 4}};

TEST(RunnerInView, NothingOpaqueStandsBetweenTheCameraAndTheRunnersBones) {
  for (const Race race : kRaces) {
    const Watched w = watchRace(race.stage, race.seed, 60);
    EXPECT_GT(w.moments, 40) << "stage " << race.stage;
    EXPECT_EQ(w.blocked, 0) << "stage " << race.stage << ", seed " << race.seed << ": " << w.blocked
                            << " of " << w.moments << " moments; first " << w.first;
  }
}

TEST(RunnerInView, WithoutTheSeeThroughRuleTheSameRacesHideTheRunner) {
  int blocked = 0;
  for (const Race race : kRaces) blocked += watchRace(race.stage, race.seed, 60, false).blocked;
  EXPECT_GT(blocked, 0) << "the races above never put anything in the way";
}

}  // namespace
