// The race camera as shipped grades its picture: one grading pass a frame, drawn through the
// "ColorGrading" material with the scene's values.
#include <gtest/gtest.h>

#include "platform/rendering/material.h"
#include "platform/rendering/material_library.h"
#include "presentation/color_grading.h"
#include "race/game_manager.h"
#include "support/engine_fixture.h"

namespace {

TEST_F(EngineFixture, RaceCameraGradesEveryFrameThroughTheGradingMaterial) {
  // The race statics belong to the process, not to this engine, so values left by an earlier test
  // are cleared before the scene loads.
  game::GameManager::ResetRaceStatics();
  engine().setSceneList({{"Loading", "scenes/loading.json"}, {"Main", "scenes/main.json"}});
  engine().loadSceneNow(1);
  frames(2);
  platform::SceneObject* camera = engine().findPath("CameraRig/Main Camera");
  ASSERT_NE(camera, nullptr);
  auto* grading = camera->getComponent<game::ColorGrading>();
  ASSERT_NE(grading, nullptr);
  // Compared by address: the component must hold the library's own material, since the values
  // below are read from it.
  ASSERT_EQ(grading->material, &platform::MaterialLibrary::get("ColorGrading"));

  const auto& passes = backend_.recording().passes();
  // Two frames have run and one pass is expected, so the recording is read as one frame's passes.
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].material, grading->material);
  EXPECT_EQ(backend_.renderer().finalPicture(0), &backend_.renderer().pictures(0)->destination);
  const platform::Material& m = *grading->material;
  // The material gets the field times 2.5: a Vignette of 0.4 arrives as 1.
  EXPECT_FLOAT_EQ(m.getFloat(platform::Material::propertyToID("_Vignette")),
                  grading->Vignette * 2.5f);
  EXPECT_EQ(m.isKeywordEnabled("SHARPEN"), grading->Sharpness > 0);
}

}  // namespace
