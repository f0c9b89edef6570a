// The race scene drawn in the window and read back, as a player would see it.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "desktop_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/rendering/visual.h"
#include "presentation/target_in_view.h"

namespace {

using platform::desktop::Pixels;

// Dusk: deep blue overhead (the middle of the top edge, away from the towers and the sun), and
// the course, not the sky, along the bottom.
void expectSkyOverCourse(const Pixels& p) {
  const auto top = meanColor(p, p.width / 3, 0, p.width * 2 / 3, p.height / 20);
  const auto bottom = meanColor(p, p.width / 3, p.height * 9 / 10, p.width * 2 / 3, p.height);
  EXPECT_GT(top.b, top.r + 15) << "the top of the picture is not sky";
  EXPECT_GT(top.b - top.r, bottom.b - bottom.r + 20) << "the bottom of the picture looks like sky";
}

TEST_F(DesktopGame, TheRaceIsDrawnWithTheSkyAtTheTop) {
  openRace();
  const Pixels& p = drawFrame();
  ASSERT_EQ(p.width, window().screenWidth());
  ASSERT_EQ(p.height, window().screenHeight());

  std::set<unsigned> colours;
  for (int y = 0; y < p.height; y += 7)
    for (int x = 0; x < p.width; x += 7) {
      const unsigned char* c = p.at(x, y);
      colours.insert(static_cast<unsigned>(c[0] >> 3) << 10 |
                     static_cast<unsigned>(c[1] >> 3) << 5 | static_cast<unsigned>(c[2] >> 3));
    }
  EXPECT_GT(colours.size(), 40u) << "the picture is nearly one colour";

  expectSkyOverCourse(p);
}

TEST_F(DesktopGame, MovingTheCameraChangesThePicture) {
  openRace();
  const Pixels before = drawFrame();
  platform::SceneObject* rig = engine().findPath("CameraRig");
  ASSERT_NE(rig, nullptr);
  for (auto& c : rig->components()) c->setEnabled(false);  // nothing moves it back
  rig->setPosition(rig->position() + platform::Vec3{6, 10, 25});
  const Pixels& after = drawFrame();
  EXPECT_GT(differingShare(before, after, 0, 0, after.width, after.height), 0.2);
}

TEST_F(DesktopGame, TheDrawingFollowsTheResizedWindow) {
  openRace();
  // Smaller, then larger than the window was opened at.
  for (const auto& [width, height] : {std::pair{360, 400}, std::pair{720, 1120}}) {
    window().window().resize(width, height);
    engine().frame();  // the size change arrives as the next frame's input
    const Pixels& p = drawFrame();
    EXPECT_EQ(window().screenWidth(), width);
    EXPECT_EQ(window().screenHeight(), height);
    ASSERT_EQ(p.width, width);
    ASSERT_EQ(p.height, height);
    // Still the whole view: sky over the course, not a corner of an old-sized picture, and no
    // undrawn band along the right or the top.
    expectSkyOverCourse(p);
    const auto right = meanColor(p, width * 9 / 10, height / 2, width, height / 2 + 40);
    const auto left = meanColor(p, 0, height / 2, width / 10, height / 2 + 40);
    EXPECT_LT(std::abs(right.r - left.r) + std::abs(right.g - left.g) + std::abs(right.b - left.b),
              60)
        << width << " x " << height << ": the right edge is not drawn like the left";
  }
}

}  // namespace

namespace {

TEST_F(DesktopGame, TheRunnerStandsOutNearTheMiddleOfThePicture) {
  openRace();
  const Pixels with = drawFrame();
  platform::SceneObject* holder = engine().findPath("Player/ModelHolder");
  ASSERT_NE(holder, nullptr);
  holder->setActive(false);
  const Pixels& without = drawFrame();
  // The runner's pixels: the middle third across, the middle and lower thirds down.
  const double share = differingShare(with, without, with.width / 3, with.height / 3,
                                      with.width * 2 / 3, with.height * 5 / 6);
  EXPECT_GT(share, 0.04) << "the runner hardly shows where the camera looks";
  // And only there: the rest of the picture is the same course.
  EXPECT_LT(differingShare(with, without, 0, 0, with.width, with.height / 4), 0.01);
}

}  // namespace

namespace {

// A crate in front of the camera looks the same placed mirrored (a negative size turns its
// faces inside out, and the back faces are not drawn): its near faces still show.
TEST_F(DesktopGame, AMirroredCrateLooksLikeTheCrateItMirrors) {
  openRace();
  platform::SceneObject* eye = engine().findPath("CameraRig/Main Camera");
  ASSERT_NE(eye, nullptr);
  // The crate stands between the eye and the runner, where the race camera would draw it
  // see-through: its faces are what is looked at here.
  eye->getComponent<game::TargetInView>()->setEnabled(false);
  const platform::Vec3 ahead =
      eye->position() + eye->rotation().rotate(platform::Vec3::forward()) * 5;
  const Pixels without = drawFrame();
  platform::SceneObject& crate = engine().createObject("Crate");
  crate.setPosition(ahead);
  crate.setRotation(platform::Quat::euler({20, 35, 0}));
  auto& look = crate.addComponent<platform::Visual>();
  look.color = {0.9f, 0.2f, 0.1f, 1};
  look.size = {1.5f, 1.5f, 1.5f};
  const Pixels plain = drawFrame();
  look.size = {-1.5f, 1.5f, 1.5f};
  const Pixels& mirrored = drawFrame();
  const int w = plain.width, h = plain.height;
  EXPECT_GT(differingShare(plain, without, w / 4, h / 4, w * 3 / 4, h * 3 / 4), 0.1)
      << "the crate does not show";
  EXPECT_LT(differingShare(mirrored, plain, 0, 0, w, h), 0.01);
}

}  // namespace

namespace {

// Looking down into the gap in front of a roof, the player sees the building's shaded front:
// its wall and dark panes catch the pale haze below, not a band of black. The lit windows glow
// no brighter than the wall, so that only the haze can lift the face.
TEST_F(DesktopGame, LookingDownAShadedFacadeShowsTheHazeNotBlack) {
  openRace();
  platform::SceneObject* canvas = engine().findPath("Canvas");
  ASSERT_NE(canvas, nullptr);
  canvas->setActive(false);  // the play button would cover the view
  platform::SceneObject* rig = engine().findPath("CameraRig");
  ASSERT_NE(rig, nullptr);
  for (auto& c : rig->components()) c->setEnabled(false);
  // High above the course, so that nothing of it is in the view; pitched 40 degrees down.
  rig->setPosition({0, 40, 0});
  rig->setRotation(platform::Quat::euler({28, 0, 0}));
  platform::SceneObject& building = engine().createObject("Building");
  building.setPosition({0, 37.5f - 12, 3 + 5});  // the top 2.5 m below the eye, the front 3 m ahead
  auto& look = building.addComponent<platform::Visual>();
  look.material = platform::VisualSurface::Facade;
  look.color = look.color2 = {0.16f, 0.22f, 0.30f, 1};  // the darkest wall, dark glass
  look.patternScale = 3;
  look.size = {12, 24, 10};
  const Pixels& p = drawFrame();
  // The front face below the roof's rim, across the middle of the picture.
  long black = 0, all = 0;
  for (int y = p.height * 6 / 10; y < p.height * 19 / 20; ++y)
    for (int x = p.width / 4; x < p.width * 3 / 4; ++x, ++all) {
      const unsigned char* c = p.at(x, y);
      if (std::max({c[0], c[1], c[2]}) < 24) ++black;
    }
  EXPECT_LT(static_cast<double>(black) / static_cast<double>(all), 0.05)
      << "the facade below the roof is nearly black";
}

}  // namespace

namespace {

// A jump pad's chevron points the way the runners go, away from the camera: seen from behind,
// its tip is up the picture, its arms reach down towards the sides.
TEST_F(DesktopGame, AJumpPadsChevronPointsAwayFromTheCamera) {
  openRace();
  platform::SceneObject* eye = engine().findPath("CameraRig/Main Camera");
  ASSERT_NE(eye, nullptr);
  eye->getComponent<game::TargetInView>()->setEnabled(false);
  engine().findPath("Player/ModelHolder")->setActive(false);
  engine().findPath("Canvas/GamePanel")->setActive(false);
  const Pixels without = drawFrame();
  platform::SceneObject& pad = engine().createObject("Pad");
  pad.setPosition(eye->position() + platform::Vec3{0, -3, 7});
  auto& look = pad.addComponent<platform::Visual>();
  look.material = platform::VisualSurface::Glow;
  look.color = {0.1f, 0.9f, 1.0f, 1};
  look.color2 = {0.95f, 1.0f, 1.0f, 1};
  look.size = {3, 0.1f, 3};
  look.patternScale = 1.5f;  // two whole chevrons, one in each half of the pad
  look.castShadows = false;
  const Pixels p = drawFrame();
  auto changed = [&](int x, int y) {
    const unsigned char *c = p.at(x, y), *before = without.at(x, y);
    return std::abs(c[0] - before[0]) + std::abs(c[1] - before[1]) + std::abs(c[2] - before[2]) >
           60;
  };
  // The chevron's pixels are the pad's white ones (the pad itself is cyan).
  auto white = [&](int x, int y) {
    const unsigned char* c = p.at(x, y);
    return changed(x, y) && c[0] > 200 && c[1] > 200 && c[2] > 200;
  };
  int left = p.width, right = 0, top = p.height;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (changed(x, y) && p.at(x, y)[0] < 120 && p.at(x, y)[2] > 200) {  // the cyan pad
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y);
      }
  ASSERT_LT(left + 40, right) << "no pad in the picture";
  // Down a column from the pad's far edge: where the first (the far) chevron's band ends. At the
  // tip in the middle, further down on the arms.
  auto farBandEnd = [&](int x) {
    int y = top;
    while (y < p.height && !white(x, y)) ++y;
    while (y < p.height && white(x, y)) ++y;
    return y < p.height ? y : -1;
  };
  const int middle = (left + right) / 2, off = (right - left) * 15 / 100;
  const int tip = farBandEnd(middle);
  const int arms = (farBandEnd(middle - off) + farBandEnd(middle + off)) / 2;
  ASSERT_GT(tip, 0) << "no chevron in the middle";
  EXPECT_LT(tip + 5, arms) << "the chevron's tip is down the picture: it points back at the camera";
}

}  // namespace
