// The loading screen hands over to the race scene "Main" after two seconds of game time.
#include <algorithm>
#include <fstream>
#include <string>

#include "platform/core/type_info.h"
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

}  // namespace
