// Not a check but a film for the eye: the runner's climb, wall run, vault and jump on the
// first outfit's rig, ten frames 0.1 s apart in one picture per move, drawn in the demo scene
// beside a climbable wall, a wall to run along and a vault crate at the distances the race
// rules start those moves at. Disabled; run it with
//   ROOFTOP_POSE_FILM=FOLDER build/release/desktop_tests
//     --gtest_also_run_disabled_tests --gtest_filter='PoseFilm.*'
// and look at FOLDER/climb.png, wall_run.png, vault.png and jump.png.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "platform/animation/animator.h"
#include "platform/backends/desktop/screenshot.h"
#include "platform/physics/rigid_body.h"
#include "platform/rendering/visual.h"
#include "platform/ui/button.h"
#include "presentation/camerarotate.h"
#include "presentation/charactermove.h"
#include "runner/player.h"

namespace {

using platform::Vec3;
using platform::desktop::Pixels;

// The middle of the portrait window, where the filming camera holds the runner, at half size.
Pixels crop(const Pixels& frame) {
  const int x0 = frame.width / 6, x1 = frame.width * 5 / 6;
  const int y0 = frame.height / 4, y1 = frame.height * 3 / 4;
  Pixels out;
  out.width = (x1 - x0) / 2;
  out.height = (y1 - y0) / 2;
  out.rgba.resize(static_cast<size_t>(out.width * out.height * 4));
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 4; ++c)
        out.rgba[static_cast<size_t>((y * out.width + x) * 4 + c)] =
            frame.at(x0 + x * 2, y0 + y * 2)[c];
  return out;
}

// Five across, two down.
Pixels sheet(const std::vector<Pixels>& shots) {
  Pixels out;
  const int w = shots[0].width, h = shots[0].height;
  out.width = w * 5;
  out.height = h * 2;
  out.rgba.assign(static_cast<size_t>(out.width * out.height * 4), 255);
  for (size_t i = 0; i < shots.size() && i < 10; ++i) {
    const int ox = static_cast<int>(i % 5) * w, oy = static_cast<int>(i / 5) * h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c)
          out.rgba[static_cast<size_t>(((oy + y) * out.width + ox + x) * 4 + c)] =
              shots[i].at(x, y)[c];
  }
  return out;
}

class PoseFilm : public DesktopGame {
 protected:
  platform::SceneObject& box(const char* name, Vec3 at, Vec3 size, platform::Color color) {
    platform::SceneObject& o = engine().createObject(name);
    o.setPosition(at);
    auto& v = o.addComponent<platform::Visual>();
    v.size = size;
    v.color = color;
    v.material = platform::VisualSurface::Bands;
    v.color2 = {color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, 1};
    return o;
  }
};

TEST_F(PoseFilm, DISABLED_ClimbWallRunVaultAndJump) {
  const char* folder = std::getenv("ROOFTOP_POSE_FILM");
  if (!folder) GTEST_SKIP() << "set ROOFTOP_POSE_FILM to the folder for the pictures";
  session_->openFirstScene("Demo");
  engine().runSeconds(2.0);
  for (int i = 0; i < 60 && engine().sceneName() != "Demo"; ++i) engine().frame();
  ASSERT_EQ(engine().sceneName(), "Demo");
  auto* mover = engine().findObjectOfType<game::charactermove>();
  platform::SceneObject& runner = mover->object();
  mover->setEnabled(false);
  runner.getComponent<platform::RigidBody>()->setEnabled(false);
  auto* turn = engine().findObjectOfType<game::camerarotate>();
  turn->setEnabled(false);
  platform::SceneObject& camera = turn->object();
  if (platform::SceneObject* help = engine().findPath("Canvas")) help->setActive(false);
  platform::Animator& animator = *runner.getComponent<platform::Animator>();
  animator.controller = "animation/controllers/runner.json";
  animator.rebind();

  struct Move {
    const char* file;
    std::function<void(platform::Animator&)> begin;
    std::function<Vec3(float)> at;  // the runner's position after t seconds
    Vec3 eye;                       // the camera, from the runner
    float yaw;                      // degrees
    float pitch;
  };
  // A climbable wall 0.5 ahead of a climb (the climb starts within 0.6), a wall 0.7 to the left
  // of a wall run (within 1), a crate 7 ahead at the vault (within 7) run at 9 m/s.
  platform::SceneObject& wall =
      box("ClimbWall", {0, 3, 0.65f}, {3, 6, 0.3f}, {0.2f, 0.55f, 0.9f, 1});
  platform::SceneObject& side =
      box("RunWall", {-0.85f, 3, 0}, {0.3f, 6, 40}, {0.75f, 0.3f, 0.2f, 1});
  platform::SceneObject& crate = box("Crate", {0, 0.5f, 0}, {1.2f, 1, 0.8f}, {1, 0.5f, 0.1f, 1});
  std::vector<Move> moves = {
      {"climb.png",
       [](platform::Animator& a) { a.setBool("Climb", true); },
       [](float t) {
         return Vec3{0, 0.2f + 2 * t, 0};
       },
       {-1.9f, 1.6f, -2.6f},
       36,
       8},
      {"climb_side.png",
       [](platform::Animator& a) { a.setBool("Climb", true); },
       [](float t) {
         return Vec3{0, 0.2f + 2 * t, 0};
       },
       {-3.8f, 1.1f, 0.3f},
       90,
       0},
      {"wall_run.png",
       [](platform::Animator& a) {
         a.setBool("On Air", true);
         a.setBool("Wall Run L", true);
         a.setFloat("Pace", 1.1f);
       },
       [](float t) {
         return Vec3{0, 1, -12 + 9 * t};
       },
       {1.6f, 2.0f, -4.2f},
       -20,
       12},
      {"vault.png",
       [](platform::Animator& a) {
         a.setFloat("Jump Over Float", 5);
         a.setTrigger("Jump Over");
       },
       [](float t) {
         return Vec3{0, 0, -7 + 9 * t};
       },
       {3.8f, 1.2f, 0},
       -90,
       0},
      {"jump.png",
       [](platform::Animator& a) {
         a.setBool("On Air", true);
         a.setTrigger("Jump");
       },
       [](float t) {
         return Vec3{0, 4 * t - 4 * t * t, -20 + 9 * t};
       },
       {-3.8f, 1.0f, 0},
       90,
       0},
  };
  for (size_t m = 0; m < moves.size(); ++m) {
    const Move& move = moves[m];
    const std::string file = move.file;
    wall.setActive(file.rfind("climb", 0) == 0);
    side.setActive(file == "wall_run.png");
    crate.setActive(file == "vault.png");
    animator.rebind();
    animator.setFloat("Move", 3);
    runner.setPosition(move.at(0));
    engine().runSeconds(0.5);  // running
    move.begin(animator);
    std::vector<Pixels> shots;
    for (int frame = 0; frame < 60; ++frame) {
      const float t = static_cast<float>(frame) / 60;
      runner.setPosition(move.at(t));
      const Vec3 look = move.at(t) + move.eye;
      camera.setPosition(look);
      camera.setRotation(platform::Quat::euler({move.pitch, move.yaw, 0}));
      const Pixels& picture = drawFrame();
      if (frame % 6 == 0) shots.push_back(crop(picture));
    }
    std::string error;
    EXPECT_TRUE(
        platform::desktop::writePng(std::string(folder) + "/" + move.file, sheet(shots), error))
        << error;
  }
}

}  // namespace

namespace {

// The same moves as the race camera shows them: the player's runner in a race of stage 3 (or
// ROOFTOP_POSE_FILM_STAGE), three frames before its first climb, wall run and vault and seven
// after, the whole window at a third of its size, into race_climb.png, race_wall_run.png and
// race_vault.png (those the race has).
Pixels third(const Pixels& frame) {
  Pixels out;
  out.width = frame.width / 3;
  out.height = frame.height / 3;
  out.rgba.resize(static_cast<size_t>(out.width * out.height * 4));
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 4; ++c)
        out.rgba[static_cast<size_t>((y * out.width + x) * 4 + c)] = frame.at(x * 3, y * 3)[c];
  return out;
}

TEST_F(PoseFilm, DISABLED_InTheRace) {
  const char* folder = std::getenv("ROOFTOP_POSE_FILM");
  if (!folder) GTEST_SKIP() << "set ROOFTOP_POSE_FILM to the folder for the pictures";
  const char* stage = std::getenv("ROOFTOP_POSE_FILM_STAGE");
  session_->prefs().setInt("LevelNo", stage ? std::atoi(stage) : 3);
  openRace();
  engine().findPath("Canvas/GamePanel/playeButton")->getComponent<platform::Button>()->click();
  auto* player = engine().findObjectOfType<game::Player>();
  struct Move {
    std::string file;
    std::vector<std::string> states;
    int filmed = -1;  // samples since the move began; -1: not begun
    std::vector<Pixels> shots;
  };
  std::vector<Move> moves(3);
  moves[0].file = "race_climb.png";
  moves[0].states = {"Climb"};
  moves[1].file = "race_wall_run.png";
  moves[1].states = {"WallRunL", "WallRunR"};
  moves[2].file = "race_vault.png";
  moves[2].states = {"JumpOver"};
  std::vector<Pixels> recent;  // the last three samples
  size_t done = 0;
  for (int frame = 0; frame < 60 * 80 && done < moves.size(); ++frame) {
    const Pixels& picture = drawFrame();
    const bool sample = frame % 6 == 0;
    if (sample) {
      recent.push_back(third(picture));
      if (recent.size() > 3) recent.erase(recent.begin());
    }
    const std::string state = player->animator() ? player->animator()->currentStateName() : "";
    for (Move& m : moves) {
      if (m.filmed < 0) {
        for (const std::string& s : m.states)
          if (state == s) m.filmed = 0, m.shots = recent;
        continue;
      }
      if (m.shots.size() >= 10 || !sample) continue;
      m.shots.push_back(recent.back());
      if (m.shots.size() == 10) {
        std::string error;
        EXPECT_TRUE(
            platform::desktop::writePng(std::string(folder) + "/" + m.file, sheet(m.shots), error))
            << error;
        ++done;
      }
    }
  }
  // A race without one of the moves (the course is drawn at random) films the others.
  for (const Move& m : moves)
    if (m.shots.size() < 10) std::printf("%s: no such move in this race\n", m.file.c_str());
}

}  // namespace
