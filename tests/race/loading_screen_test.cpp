// The loading screen hands over to the race scene "Main" after two seconds of game time,
// showing the game's art and a bar that fills over the wait.
#include <algorithm>
#include <fstream>
#include <string>

#include "platform/core/type_info.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_walk.h"
#include "race/loading.h"
#include "support/engine_fixture.h"
#include "support/temp_path.h"

namespace {

class LoadingScreen : public EngineFixture {
 protected:
  void SetUp() override {
    platform::ComponentRegistry::instance().add<game::Loading>();
    // The real loading scene; a bare stand-in for the race scene.
    std::string main = uniqueTempPath("loading_test_main.json");
    std::ofstream(main) << R"({"objects": [{"name": "RaceStandIn"}]})";
    engine().setSceneList({{"Loading", "scenes/loading.json"}, {"Main", main}});
    engine().loadSceneNow(0);
  }
  long requests() {
    const auto& lines = engine().log().lines();
    return std::count(lines.begin(), lines.end(), "Scene requested: Main");
  }
};

TEST_F(LoadingScreen, RequestsMainOnceAfterTwoSecondsOfGameTime) {
  engine().runSeconds(1.95);
  EXPECT_EQ(engine().sceneName(), "Loading");
  EXPECT_EQ(requests(), 0);
  engine().runSeconds(0.1);
  EXPECT_EQ(engine().sceneName(), "Main");
  EXPECT_EQ(engine().sceneIndex(), 1);
  EXPECT_NE(engine().find("RaceStandIn"), nullptr);
  engine().runSeconds(3);
  EXPECT_EQ(requests(), 1);
}

TEST_F(LoadingScreen, WaitsLongerAtHalfTimeScale) {
  engine().time().setTimeScale(0.5f);
  engine().runSeconds(3.9);
  EXPECT_EQ(engine().sceneName(), "Loading");
  engine().runSeconds(0.2);
  EXPECT_EQ(engine().sceneName(), "Main");
}

TEST_F(LoadingScreen, ShowsTheCityAndABarThatFillsWithTheWait) {
  auto* fill = engine().findPath("LoadingScreen/Canvas/ProgressBack/ProgressFill");
  ASSERT_NE(fill, nullptr);
  auto* bar = fill->getComponent<platform::Image>();
  engine().runSeconds(0.05);
  EXPECT_LT(bar->fillAmount, 0.1f);
  engine().runSeconds(0.95);
  EXPECT_NEAR(bar->fillAmount, 0.5f, 0.05f);

  // On every phone shape and a tablet: the city picture stands on the screen's foot across its
  // whole width, the sky above it, the title and the bar on the screen.
  for (platform::Vec2 screen :
       {platform::Vec2{1080, 1920}, platform::Vec2{1080, 2520}, platform::Vec2{1536, 2048}}) {
    int pictures = 0, labels = 0;
    walkUi(engine(), screen, [&](const platform::UiElement& e) {
      const auto* image = e.object->getComponent<platform::Image>();
      const auto* text = e.object->getComponent<platform::Text>();
      if (image && image->sprite) {
        ++pictures;
        EXPECT_LE(e.box.x0, 0.5f) << e.object->path();
        EXPECT_GE(e.box.x1, screen.x - 0.5f) << e.object->path();
        EXPECT_NEAR(e.box.y1, screen.y, 0.5f) << e.object->path() << " stands on the foot";
      }
      if (text || e.object == fill) {
        labels += text != nullptr;
        EXPECT_TRUE(e.box.x0 >= 0 && e.box.y0 >= 0 && e.box.x1 <= screen.x && e.box.y1 <= screen.y)
            << e.object->path() << " on " << screen.x << " x " << screen.y;
      }
    });
    EXPECT_EQ(pictures, 2) << "the sky and the city";
    EXPECT_GE(labels, 2) << "the title and what the bar is";
  }

  engine().runSeconds(0.9);
  EXPECT_EQ(engine().sceneName(), "Loading");
  EXPECT_GT(bar->fillAmount, 0.93f) << "nearly full as the race is asked for";
}

}  // namespace
