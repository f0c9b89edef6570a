// The window as a player meets it: remembered size, frames of real (clamped) length, the mouse
// and the keys, screenshots, and drawing that costs the same however much there is to draw.
#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "apps/app.h"
#include "apps/desktop_play.h"
#include "desktop_fixture.h"
#include "platform/backends/desktop/effects/screen_shaders.h"
#include "platform/core/describe.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/graphics.h"
#include "platform/rendering/material_library.h"
#include "platform/rendering/visual.h"

namespace {

using platform::desktop::DesktopBackend;
using platform::desktop::Pixels;

// Each window sits in a block of its own, so it is closed before the next step looks at the disk.
// The chosen size must have reached window.json by the end of the first block, whether it is
// written on the resize or on the close.
TEST(DesktopWindow, RemembersItsSizeInItsOwnFileAndShrugsOffABrokenOne) {
  TempDir data;
  std::string whyNot;
  {
    auto window = openTestWindow(data.path(), whyNot);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << whyNot;
    EXPECT_EQ(window->screenWidth(), 540);  // portrait 9:16 by default
    EXPECT_EQ(window->screenHeight(), 960);
    window->window().resize(420, 700);
  }
  const std::string file = data.path() + "/window.json";
  ASSERT_TRUE(std::filesystem::exists(file));
  {
    auto again = openTestWindow(data.path(), whyNot);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->screenWidth(), 420);
    EXPECT_EQ(again->screenHeight(), 700);
  }
  // Broken twice over: the width is text instead of a number, and the closing brace is missing.
  // The unnamed stream truncates the good file and closes at the end of the statement, so the
  // damage is on disk before the next window opens.
  std::ofstream(file) << "{\"width\": \"wide\"";
  auto fresh = openTestWindow(data.path(), whyNot);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->screenWidth(), 540);
  EXPECT_FALSE(std::filesystem::exists(data.path() + "/prefs.sqlite"));  // not among the saves
}

TEST(DesktopWindow, AStallRunsAtMostATenthOfASecondOfGame) {
  TempDir data;
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::desktop::DesktopOptions options;
  options.assetsDir = ROOFTOP_TEST_ASSETS;
  options.sound = false;
  std::string whyNot;
  auto window = DesktopBackend::open(options, whyNot);  // real-time frames
  if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << whyNot;
  // The result is dropped on purpose: this call sets the moment the next one measures from.
  // Without it the reading below would also take in the time spent since the window opened.
  window->frameDuration();
  SDL_Delay(30);
  const float normal = window->frameDuration();
  // The 30 ms sleep should read as about 0.03 s. The lower bound leaves room for clock error, and
  // the upper bound shows that an ordinary frame is not clamped.
  EXPECT_GT(normal, 0.02f);
  EXPECT_LT(normal, DesktopBackend::kLongestFrame);
  SDL_Delay(400);
  // A stall of 0.4 s is over the limit, so the limit itself comes back and can be compared
  // exactly.
  EXPECT_EQ(window->frameDuration(), DesktopBackend::kLongestFrame);
}

TEST_F(DesktopGame, TheMouseIsPointerZeroInDrawablePixels) {
  openRace();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 700;
  SDL_PushEvent(&e);
  engine().frame();
  const platform::Pointer& p = engine().input().pointer(0);
  EXPECT_TRUE(p.pressed);
  EXPECT_TRUE(p.held);
  EXPECT_EQ(p.x, 100.0f);
  EXPECT_EQ(p.y, 700.0f);
  // Only the type changes; the button and the position stay those of the press, so the release is
  // of the same button at the same spot.
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  engine().frame();
  EXPECT_TRUE(engine().input().pointer(0).released);
  EXPECT_FALSE(engine().input().pointer(0).held);
  engine().frame();
  EXPECT_FALSE(engine().input().pointer(0).released);  // one frame only
}

TEST_F(DesktopGame, SpaceStartsTheRaceAndEscapeQuits) {
  openRace();
  app::DesktopPlay play(engine(), window());
  platform::SceneObject* button = engine().findPath("Canvas/GamePanel/playeButton");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->activeInHierarchy());
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_SPACE;
  SDL_PushEvent(&e);
  engine().frame();
  // The key takes three steps: the frame above takes in the event, this call turns the key into a
  // press, and the frame below lets the press act on the button.
  play.pressWithKeys();
  engine().frame();
  EXPECT_FALSE(button->activeInHierarchy()) << "the play button is still up";

  // The event is still a key press with only the key swapped. No pressWithKeys follows, so Escape
  // has to reach the quit request through the engine's frames alone.
  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
  engine().frame();
  engine().frame();
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(DesktopGame, ThereAreAsManyDrawCallsWithMuchMoreToDraw) {
  openRace();
  engine().frame();
  const int before = window().drawCallsLastFrame();
  // Guards the comparison at the end: two frames that drew next to nothing would also have equal
  // counts.
  EXPECT_GT(before, 3);
  platform::SceneObject& crowd = engine().createObject("Crowd");
  for (int i = 0; i < 400; ++i) {
    platform::SceneObject& o = engine().createObject("Crate", &crowd);
    // Lays the crates out in 20 columns and 20 rows, with x from -10 to 9 and z from 0 to 38.
    // Crate 47, for instance, stands at x = 7 - 10 = -3 and z = 2 * 2 = 4, with surface 47 % 5 =
    // 2.
    o.setLocalPosition({static_cast<float>(i % 20) - 10, 1, static_cast<float>(i / 20) * 2});
    o.addComponent<platform::Visual>().material =
        static_cast<platform::VisualSurface>(i % 5);  // solid surfaces, boxes like the roofs
  }
  // The count is that of the last frame, so one must be drawn with the crowd in place before it is
  // read.
  engine().frame();
  EXPECT_EQ(window().drawCallsLastFrame(), before);
}

// A screen effect that draws its source through a material whose shader paints it one colour.
class TintEffect : public platform::Component {
  ROOFTOP_COMPONENT(TintEffect)
 public:
  void onRenderImage(platform::RenderTexture& source,
                     platform::RenderTexture& destination) override {
    // The material is looked up by name on every call, so its shader and colour must be set before
    // the first frame that draws this effect.
    platform::Graphics::blit(source, destination, &platform::MaterialLibrary::get("TestTint"), 0);
  }
};
ROOFTOP_DEFINE_COMPONENT(TintEffect)
void TintEffect::describe(platform::Describe<TintEffect>&) {}

TEST_F(DesktopGame, ScreenEffectsRunTheirMaterialsShaderWithItsProperties) {
  // The source uses fragColor, _MainTex and uv without declaring them, so registering has to
  // supply them. The alpha of an ordinary colour picture is never below 0, so the factor comes to
  // 1 and the output is _Tint, while the result still depends on a read of the source.
  platform::desktop::registerScreenShader("TestTint", R"(
uniform vec4 _Tint;
void main() { fragColor = _Tint * (texture(_MainTex, uv).a > -1.0 ? 1.0 : 0.0); }
)");
  platform::Material& tint = platform::MaterialLibrary::get("TestTint");
  tint.shader = "TestTint";
  tint.setColor(platform::Material::propertyToID("_Tint"), {0, 1, 0, 1});
  engine().openScene("Tinted", [](platform::Engine& e) {
    platform::SceneObject& cam = e.createObject("Main Camera");
    cam.addComponent<platform::Camera>();
    cam.addComponent<TintEffect>();
  });
  const Pixels& p = drawFrame();
  // The mean covers the whole picture, so an area the effect left unpainted would pull green down
  // or lift red and blue.
  const auto mean = meanColor(p, 0, 0, p.width, p.height);
  EXPECT_LT(mean.r, 5);
  EXPECT_GT(mean.g, 200);  // green, through the present's soft shoulder
  EXPECT_LT(mean.b, 5);
}

TEST(DesktopProgram, ScreenshotAfterSecondsWritesThePictureAndExits) {
  TempDir data;
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string shot = data.path() + "/race.png";
  // The program gets its environment through this function, so the test decides what each variable
  // it asks for holds; other names read as unset.
  app::App program([&](const char* name) -> std::optional<std::string> {
    const std::string n = name;
    if (n == "ROOFTOP_ASSETS") return ROOFTOP_TEST_ASSETS;
    if (n == "SDL_VIDEODRIVER") return "offscreen";
    return std::nullopt;
  });
  const std::string dataDir = data.path() + "/data";
  const char* argv[] = {"rooftop",    "--data-dir", dataDir.c_str(), "--screenshot",
                        shot.c_str(), "--after",    "2.5",           nullptr};
  std::istringstream in;
  std::ostringstream out, err;
  // The 7 counts the arguments without the closing null.
  const int status = program.run(7, argv, in, out, err);
  if (err.str().find("no OpenGL 3.3") != std::string::npos) GTEST_SKIP() << err.str();
  ASSERT_EQ(status, 0) << err.str();
  std::ifstream png(shot, std::ios::binary);
  ASSERT_TRUE(png) << "no picture written";
  // A PNG opens with an 8-byte signature, then the length and type of its header chunk, 4 bytes
  // each. The width therefore starts at byte 16 and the height at byte 20, and 24 bytes are enough
  // for both.
  unsigned char head[24] = {};
  png.read(reinterpret_cast<char*>(head), sizeof head);
  EXPECT_EQ(head[1], 'P');
  EXPECT_EQ(head[2], 'N');
  EXPECT_EQ(head[3], 'G');
  // Joins four bytes, highest first, as PNG stores its numbers: 540 is 0, 0, 2, 28, since 2 * 256
  // + 28 = 540.
  const auto be = [&](int at) {
    return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
  };
  EXPECT_EQ(be(16), 540);
  EXPECT_EQ(be(20), 960);
  // The screenshot run leaves the player's window settings alone.
  EXPECT_FALSE(std::filesystem::exists(dataDir + "/window.json"));
}

// The bytes of a screenshot taken mid-race, the runners' dust and speed lines playing ("" when
// no window can be made here).
std::string midRaceScreenshot(const TempDir& folder, const std::string& name) {
  const std::string script = folder.path() + "/" + name + ".txt";
  std::ofstream(script) << "run 2.3\npress playeButton\nrun 3\n";
  const std::string shot = folder.path() + "/" + name + ".png";
  // The script, picture and data folder all carry the name, so a second run under another name
  // does not start from the first one's saves.
  const std::string dataDir = folder.path() + "/" + name;
  app::App program([&](const char* variable) -> std::optional<std::string> {
    const std::string v = variable;
    if (v == "ROOFTOP_ASSETS") return ROOFTOP_TEST_ASSETS;
    if (v == "SDL_VIDEODRIVER") return "offscreen";
    return std::nullopt;
  });
  const char* argv[] = {"rooftop",      "--data-dir", dataDir.c_str(), "--script", script.c_str(),
                        "--screenshot", shot.c_str(), "--after",       "5",        nullptr};
  std::istringstream in;
  std::ostringstream out, err;
  const int status = program.run(9, argv, in, out, err);
  if (err.str().find("no OpenGL 3.3") != std::string::npos) return "";
  // Expectations rather than assertions, because a googletest ASSERT returns without a value and
  // this function has to return a string.
  EXPECT_EQ(status, 0) << err.str();
  std::ifstream png(shot, std::ios::binary);
  EXPECT_TRUE(png) << "no picture written";
  return std::string(std::istreambuf_iterator<char>(png), {});
}

TEST(DesktopProgram, TheSameMomentOfARaceGivesTheSameScreenshot) {
  TempDir folder;
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string first = midRaceScreenshot(folder, "first");
  if (first.empty()) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
  const std::string second = midRaceScreenshot(folder, "second");
  // Keeps two equally tiny files from passing as the same picture.
  ASSERT_GT(first.size(), 1000u);
  // Compared inside EXPECT_TRUE so that a failure prints the message and not two pictures' worth
  // of raw bytes. Equality of the files demands that everything moving in the race, particles
  // included, repeats exactly from run to run.
  EXPECT_TRUE(first == second) << "two runs drew the same moment differently";
}

}  // namespace
