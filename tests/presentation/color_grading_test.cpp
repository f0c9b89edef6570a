// The colour-grading effect on the headless recorder: what the grading material receives each
// frame, the keywords, the mask global and the one pass it draws; and the depth-picture
// companion.
#include <cmath>
#include <memory>

#include "platform/rendering/camera.h"
#include "platform/rendering/material.h"
#include "platform/rendering/render_texture.h"
#include "platform/rendering/shader.h"
#include "platform/rendering/texture.h"
#include "platform/rendering/texture_library.h"
#include "platform/scene_files/scene_loader.h"
#include "presentation/color_grading.h"
#include "presentation/depth_texture.h"
#include "support/engine_fixture.h"
#include "support/register_kinds.h"

using game::ColorGrading;
using platform::Color;
using platform::Material;
using platform::Shader;
using platform::Texture;
using platform::Vec4;

namespace {

// Each test opens a scene through gradedCamera, runs frames, then reads what the effect left on
// the material, on the shader globals and in the recorded passes. The fixture owns the material,
// so it can still be read after a scene is replaced.
class Grading : public EngineFixture {
 protected:
  // A camera carrying a ColorGrading on `material` (set before creation, as a scene does).
  ColorGrading& gradedCamera(const Texture* mask = nullptr) {
    // Filled in by the callback, which has to run before openScene returns because the pointer is
    // dereferenced right after it. Each call adds a new effect, so parameters set on an earlier
    // one don't carry over.
    ColorGrading* out = nullptr;
    engine().openScene("Test", [&](platform::Engine& e) {
      platform::SceneObject& cam = e.createObject("Main Camera");
      cam.addComponent<platform::Camera>();
      // Between beginLoading and endLoading the component exists but has not been woken, so the
      // material and the mask are in place when awakeTree runs its creation step. Set later, the
      // mask would come too late: it is read only at creation.
      e.beginLoading();
      out = &cam.addComponent<ColorGrading>();
      out->material = &material;
      out->BlurMask = mask;
      e.endLoading();
      e.awakeTree(cam);
    });
    return *out;
  }
  float get(const char* name) const { return material.getFloat(Material::propertyToID(name)); }
  // Counts writes rather than comparing values, so a skipped write can be told from one that
  // repeats the same value.
  int sets(const char* name) const { return material.setCount(Material::propertyToID(name)); }
  const platform::CameraRenderer& renderer() const { return backend_.renderer(); }

  // One material serves every scene a test opens, so its values, keywords and counts carry over
  // from one gradedCamera call to the next.
  Material material{"Grading"};
};

TEST_F(Grading, DefaultsHandOverNeutralValuesAndDrawOnePassZero) {
  gradedCamera();
  frames(1);

  EXPECT_EQ(material.getColor(Material::propertyToID("_Color")), Color::white());
  // Hue 0 as an angle: cosine 1 and sine 0, which is no rotation.
  EXPECT_EQ(get("_HueCos"), 1.0f);
  EXPECT_EQ(get("_HueSin"), 0.0f);
  EXPECT_EQ(material.getVector(Material::propertyToID("_HueVector")),
            (Vec4{0.57735f, 0.57735f, 0.57735f, 0}));
  // The effect sends the five-digit constant 0.57735, not the exact 1 / sqrt(3). The two differ as
  // floats, so computing the value instead would fail the exact comparison above.
  EXPECT_NE(material.getVector(Material::propertyToID("_HueVector")).x, 1 / std::sqrt(3.0f));
  EXPECT_EQ(get("_Contrast"), 1.0f);
  // Brightness runs from -1 to 1 and is sent as 0 to 1, so the neutral 0 arrives as 0.5.
  EXPECT_EQ(get("_Brightness"), 0.5f);
  EXPECT_EQ(get("_Saturation"), 1.0f);
  EXPECT_EQ(get("_Exposure"), 0.0f);
  EXPECT_EQ(get("_Gamma"), 0.0f);
  EXPECT_EQ(get("_Vignette"), 0.0f);
  EXPECT_FALSE(material.isKeywordEnabled("BLUR"));
  EXPECT_FALSE(material.isKeywordEnabled("SHARPEN"));
  // With blur and sharpness at 0 their values are not written at all, not even as zeros.
  EXPECT_EQ(sets("_Blur"), 0);
  EXPECT_EQ(sets("_CentralFactor"), 0);
  EXPECT_EQ(sets("_SideFactor"), 0);

  const auto& passes = backend_.recording().passes();
  ASSERT_EQ(passes.size(), 1u);
  const auto* pictures = renderer().pictures(0);
  // Compared by address: the pass must read and write the renderer's own pictures for this camera,
  // and the destination must then be the one the renderer presents as final.
  EXPECT_EQ(passes[0].source, &pictures->source);
  EXPECT_EQ(passes[0].destination, &pictures->destination);
  EXPECT_EQ(passes[0].material, &material);
  EXPECT_EQ(passes[0].pass, 0);
  EXPECT_EQ(renderer().finalPicture(0), &pictures->destination);
}

TEST_F(Grading, ParametersBecomeShaderValues) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing. Each one
    // changes a single parameter on a fresh effect, leaving the others at their defaults.
    void (*set)(ColorGrading&);
    const char* property;
    float expected;
  };
  const Case cases[] = {
      {"Hue 90 sine", [](ColorGrading& g) { g.Hue = 90; }, "_HueSin", 1.0f},
      // Single precision: pi/2 rounds up, so the cosine is a tiny negative number, not 0.
      {"Hue 90 cosine", [](ColorGrading& g) { g.Hue = 90; }, "_HueCos", std::cos(1.5707964f)},
      {"Hue -180 cosine", [](ColorGrading& g) { g.Hue = -180; }, "_HueCos", -1.0f},
      {"Brightness -1", [](ColorGrading& g) { g.Brightness = -1; }, "_Brightness", 0.0f},
      {"Brightness 0", [](ColorGrading& g) { g.Brightness = 0; }, "_Brightness", 0.5f},
      {"Brightness 1", [](ColorGrading& g) { g.Brightness = 1; }, "_Brightness", 1.0f},
      {"Contrast 1", [](ColorGrading& g) { g.Contrast = 1; }, "_Contrast", 2.0f},
      {"Saturation -1", [](ColorGrading& g) { g.Saturation = -1; }, "_Saturation", 0.0f},
      {"Exposure", [](ColorGrading& g) { g.Exposure = -0.25f; }, "_Exposure", -0.25f},
      {"Gamma", [](ColorGrading& g) { g.Gamma = 0.3f; }, "_Gamma", 0.3f},
      {"Vignette 1", [](ColorGrading& g) { g.Vignette = 1; }, "_Vignette", 2.5f},
      {"Sharpness 1 centre", [](ColorGrading& g) { g.Sharpness = 1; }, "_CentralFactor", 4.2f},
      {"Sharpness 1 sides", [](ColorGrading& g) { g.Sharpness = 1; }, "_SideFactor", 0.8f},
      {"Blur", [](ColorGrading& g) { g.Blur = 0.4f; }, "_Blur", 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The material is shared by all cases, so the record of the previous one is cleared before the
    // next scene is built.
    material.clearRecord();
    c.set(gradedCamera());
    frames(1);
    // An exact comparison, so the effect has to do its arithmetic in single precision as the table
    // does.
    EXPECT_EQ(get(c.property), c.expected);
  }
  // Checks the table's own expectation: the cosine for 90 degrees really is about -4.37e-8, so
  // that case would fail if the effect returned a plain 0.
  EXPECT_LT(std::cos(1.5707964f), 0.0f);
  EXPECT_NEAR(std::cos(1.5707964f), -4.37e-8f, 1e-9f);
}

TEST_F(Grading, TintColourIsHandedOverAsIs) {
  gradedCamera().Color = {1.0f, 0.9f, 0.8f, 0.5f};
  frames(1);
  EXPECT_EQ(material.getColor(Material::propertyToID("_Color")), (Color{1.0f, 0.9f, 0.8f, 0.5f}));
}

TEST_F(Grading, SharpenAndBlurSwitchWithTheirParameterAndKeepOldValuesWhenOff) {
  ColorGrading& g = gradedCamera();
  g.Sharpness = 0.5f;
  g.Blur = 0.25f;
  frames(1);
  EXPECT_TRUE(material.isKeywordEnabled("SHARPEN"));
  EXPECT_TRUE(material.isKeywordEnabled("BLUR"));
  // The centre weight is derived from the side weight: sharpness 0.5 gives sides of 0.4 and a
  // centre of 1 + 4 x 0.4 = 2.6.
  EXPECT_FLOAT_EQ(get("_CentralFactor"), 1 + 4 * get("_SideFactor"));

  g.Sharpness = 0;
  g.Blur = 0;
  frames(1);
  EXPECT_FALSE(material.isKeywordEnabled("SHARPEN"));
  EXPECT_FALSE(material.isKeywordEnabled("BLUR"));
  // Off sends nothing: the last values stay as they were.
  EXPECT_EQ(sets("_CentralFactor"), 1);
  // Still 1 after two frames: the write came from the first frame, while sharpness was on.
  EXPECT_EQ(sets("_SideFactor"), 1);
  EXPECT_EQ(sets("_Blur"), 1);
  EXPECT_EQ(get("_Blur"), 0.25f);
  EXPECT_FLOAT_EQ(get("_SideFactor"), 0.4f);

  // The smallest positive blur switches it on again; a negative one does not.
  g.Blur = 1e-6f;
  // The switch is a test for greater than zero, with no minimum amount.
  frames(1);
  EXPECT_TRUE(material.isKeywordEnabled("BLUR"));
  g.Blur = -0.5f;
  g.Sharpness = -1;
  frames(1);
  EXPECT_FALSE(material.isKeywordEnabled("BLUR"));
  EXPECT_FALSE(material.isKeywordEnabled("SHARPEN"));
}

TEST_F(Grading, EveryFrameRewritesTheMaterialFromTheCurrentParameters) {
  ColorGrading& g = gradedCamera();
  frames(3);
  EXPECT_EQ(sets("_HueCos"), 3);
  EXPECT_EQ(sets("_Vignette"), 3);
  // Blur is off throughout, yet the count is 3: the keyword is set again each frame even when its
  // state stays the same.
  EXPECT_EQ(material.keywordChanges("BLUR"), 3);
  g.Brightness = 1;
  frames(1);
  EXPECT_EQ(get("_Brightness"), 1.0f);
  // Someone else changed the material between frames: the effect's values win again.
  material.setFloat(Material::propertyToID("_Brightness"), 0.1f);
  // No parameter changed here, so the value is restored only because the effect writes every
  // frame, not just after a change.
  frames(1);
  EXPECT_EQ(get("_Brightness"), 1.0f);
}

TEST_F(Grading, MaskGlobalIsSetOnceAtCreationAndIsWhiteWithoutAMask) {
  const int mask = ColorGrading::ids().MaskTex;
  EXPECT_EQ(mask, Material::propertyToID("_MaskTex"));
  // Shader globals outlive a scene, so the slot is emptied first; the white texture found below
  // must then come from creating the effect.
  Shader::setGlobalTexture(mask, nullptr);
  ColorGrading& g = gradedCamera();
  EXPECT_EQ(Shader::globalTexture("_MaskTex"), Texture::whiteTexture());
  EXPECT_EQ(Shader::globalTexture("_MaskTex")->name(), "white");

  const Texture* vignetteMask = platform::TextureLibrary::get("masks/centre.png");
  // Taken after creation, so any write during the next three frames would raise the count.
  const int setsBefore = Shader::globalSetCount(mask);
  g.BlurMask = vignetteMask;
  frames(3);
  EXPECT_EQ(Shader::globalTexture("_MaskTex"), Texture::whiteTexture());
  EXPECT_EQ(Shader::globalSetCount(mask), setsBefore);

  // The same mask given before creation does reach the global, in contrast to the assignment
  // above.
  gradedCamera(vignetteMask);
  EXPECT_EQ(Shader::globalTexture("_MaskTex"), vignetteMask);
}

TEST_F(Grading, WithoutMaterialThePictureGoesOnUngradedAndIsReportedOnce) {
  // Removed after creation, so the missing material has to be noticed when a frame is drawn.
  gradedCamera().material = nullptr;
  frames(3);
  EXPECT_TRUE(backend_.recording().passes().empty());
  EXPECT_EQ(renderer().finalPicture(0), &renderer().pictures(0)->source);
  int reports = 0;
  for (const auto& line : engine().log().lines())
    if (line.find("no material") != std::string::npos) ++reports;
  // Three frames ran without a material, but the message must not repeat each frame.
  EXPECT_EQ(reports, 1);
}

TEST_F(Grading, SceneFileSetsTheParametersByName) {
  // The kinds must be registered before the text is loaded, because the loader looks components up
  // by these names.
  test_support::registerKinds<ColorGrading, game::DepthTexture>();
  engine().openScene("Test", [](platform::Engine& e) {
    platform::SceneLoader::loadSceneText(e, R"({"objects": [{"name": "Main Camera",
      "components": [{"kind": "Camera"}, {"kind": "DepthTexture"},
        {"kind": "ColorGrading", "fields": {"Color": [1, 0.5, 0.25, 1], "Hue": -30,
          "Contrast": 0.2, "Vignette": 0.4, "BlurMask": {"texture": "masks/edges.png"},
          "material": {"material": "SceneGrading"}}}]}]})",
                                         "test.json");
  });
  auto* g = engine().find("Main Camera")->getComponent<ColorGrading>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Hue, -30);
  EXPECT_FLOAT_EQ(g->Contrast, 0.2f);
  EXPECT_EQ(g->Color, (Color{1, 0.5f, 0.25f, 1}));
  ASSERT_NE(g->material, nullptr);
  EXPECT_EQ(g->material->name(), "SceneGrading");
  // The mask global is set only at creation, so this also shows that the loader fills in the
  // fields before the component is woken.
  EXPECT_EQ(Shader::globalTexture("_MaskTex")->name(), "masks/edges.png");
  frames(1);
  // This reads the material named in the scene, not the fixture's. Vignette 0.4 x 2.5 gives 1.0,
  // and the sine of -30 degrees gives -0.5.
  EXPECT_FLOAT_EQ(g->material->getFloat(Material::propertyToID("_Vignette")), 1.0f);
  EXPECT_FLOAT_EQ(g->material->getFloat(Material::propertyToID("_HueSin")), -0.5f);
}

TEST_F(Grading, DepthTextureMakesItsCameraDrawADepthPicture) {
  platform::Camera* camera = nullptr;
  game::DepthTexture* depth = nullptr;
  engine().openScene("Test", [&](platform::Engine& e) {
    platform::SceneObject& cam = e.createObject("Main Camera");
    camera = &cam.addComponent<platform::Camera>();
    // Checked before the companion is added, so the Depth mode seen later can only come from it.
    // The camera is added first, so it is there to be found.
    EXPECT_EQ(camera->depthTextureMode, platform::DepthTextureMode::None);
    depth = &cam.addComponent<game::DepthTexture>();
  });
  EXPECT_EQ(depth->camera(), camera);
  EXPECT_EQ(camera->depthTextureMode, platform::DepthTextureMode::Depth);
  // Emptied so that the picture found afterwards must have been set by the frame itself.
  Shader::setGlobalTexture("_CameraDepthTexture", nullptr);
  frames(1);
  EXPECT_EQ(Shader::globalTexture("_CameraDepthTexture"), &renderer().pictures(0)->depth);
}

TEST_F(Grading, DepthTextureWithoutACameraChangesNothing) {
  game::DepthTexture* depth = nullptr;
  engine().openScene("Test", [&](platform::Engine& e) {
    depth = &e.createObject("Empty").addComponent<game::DepthTexture>();
  });
  EXPECT_EQ(depth->camera(), nullptr);
  frames(1);
  // The frame must run through with a null camera, and the companion must not add a camera of its
  // own.
  EXPECT_EQ(renderer().camerasDrawn(), 0);
}

}  // namespace
