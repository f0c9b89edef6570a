// Rendering hooks: property identifiers, what a material receives, shader globals, cameras and
// the passes their screen effects draw.
#include <string>

#include "platform/core/describe.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/graphics.h"
#include "platform/rendering/material.h"
#include "platform/rendering/material_library.h"
#include "platform/rendering/render_texture.h"
#include "platform/rendering/shader.h"
#include "platform/rendering/texture.h"
#include "platform/scene_files/scene_loader.h"
#include "support/engine_fixture.h"

using platform::BlitRecord;
using platform::Camera;
using platform::Graphics;
using platform::Material;
using platform::MaterialLibrary;
using platform::RenderTexture;
using platform::SceneObject;
using platform::Shader;
using platform::Texture;

namespace {

// A screen effect: draws its source into the destination through `material`, pass `pass`.
class GradingProbe : public platform::Component {
  ROOFTOP_COMPONENT(GradingProbe)
 public:
  // Stays null unless a test or scene file sets it. A null material still reaches Graphics::blit,
  // which is how the test without a material gets its log line.
  Material* material = nullptr;
  const Texture* mask = nullptr;
  int pass = 0;
  int calls = 0;
  // Kept only to compare addresses, so a test can tell which picture an effect read and which it
  // wrote.
  const RenderTexture* lastSource = nullptr;
  const RenderTexture* lastDestination = nullptr;
  void onRenderImage(RenderTexture& source, RenderTexture& destination) override {
    // Counted before the blit, so a call that draws nothing still counts. That is how a test can
    // see five calls and zero writes together.
    ++calls;
    lastSource = &source;
    lastDestination = &destination;
    Graphics::blit(source, destination, material, pass);
  }
};

ROOFTOP_DEFINE_COMPONENT(GradingProbe)
void GradingProbe::describe(platform::Describe<GradingProbe>& d) {
  // Only the fields described here are set by name from scene files in these tests; pass and the
  // recorded values are set from code.
  d.field("material", &GradingProbe::material);
  d.field("mask", &GradingProbe::mask);
}

class Rendering : public EngineFixture {
 protected:
  // Scene text names components by kind, so the probe has to be registered before a file that
  // mentions GradingProbe is loaded.
  void SetUp() override { platform::ComponentRegistry::instance().add<GradingProbe>(); }

  // A camera object with `effects` probes, each drawing through `material`.
  std::vector<GradingProbe*> cameraWith(int effects, Material* material) {
    // Holds the probes in the order they were added to the camera. The chain test relies on that
    // order when it takes index 0 as the first effect and index 2 as the last.
    std::vector<GradingProbe*> out;
    engine().openScene("Test", [&](platform::Engine& e) {
      SceneObject& cam = e.createObject("Main Camera");
      camera = &cam.addComponent<Camera>();
      // A count of 0 gives a plain camera without effects, which the depth test uses.
      for (int i = 0; i < effects; ++i) {
        out.push_back(&cam.addComponent<GradingProbe>());
        out.back()->material = material;
      }
    });
    return out;
  }
  const platform::CameraRenderer& renderer() const { return backend_.renderer(); }

  Camera* camera = nullptr;
};

// Looks the same name up through a literal and through a std::string to show that the text decides
// the identifier, not the type or address of the argument. An identifier that was never handed out
// is answered without a throw.
TEST(MaterialProperties, IdentifiersAreStablePerNameAndDistinctBetweenNames) {
  const int color = Material::propertyToID("_Color");
  const int hueCos = Material::propertyToID("_HueCos");
  EXPECT_EQ(Material::propertyToID("_Color"), color);
  EXPECT_EQ(Material::propertyToID(std::string("_HueCos")), hueCos);
  EXPECT_NE(color, hueCos);
  EXPECT_NE(color, 0);
  EXPECT_EQ(Material::propertyName(color), "_Color");
  EXPECT_EQ(Material::propertyName(-7), "");
}

// A material keeps the latest value and a running count for each identifier. Sending 1 and then
// 1.5 to _Contrast leaves the value 1.5 and a count of 2, while _Color, sent once, stays at 1.
TEST(MaterialProperties, RecordsTheLastValueAndTheCountOfSetsPerProperty) {
  Material m("Grading");
  const int color = Material::propertyToID("_Color");
  const int contrast = Material::propertyToID("_Contrast");
  const int hue = Material::propertyToID("_HueVector");
  const int blur = Material::propertyToID("_Blur");
  EXPECT_FALSE(m.hasProperty(contrast));
  EXPECT_EQ(m.setCount(contrast), 0);

  m.setColor(color, {0, 0.5f, 1, 1});
  m.setFloat(contrast, 1);
  m.setFloat(contrast, 1.5f);
  m.setVector(hue, {0.57735f, 0.57735f, 0.57735f, 0});
  // Exact comparison works because the same float literals go in and are expected back; nothing is
  // computed in between.
  EXPECT_EQ(m.getColor(color), (platform::Color{0, 0.5f, 1, 1}));
  EXPECT_EQ(m.getFloat(contrast), 1.5f);
  EXPECT_EQ(m.getVector(hue), (platform::Vec4{0.57735f, 0.57735f, 0.57735f, 0}));
  EXPECT_EQ(m.setCount(contrast), 2);
  EXPECT_EQ(m.setCount(color), 1);
  EXPECT_FALSE(m.hasProperty(blur));  // never sent: not invented as 0

  // The described state is keyed by the property's name rather than its numeric identifier, so it
  // can be read without the identifier table.
  nlohmann::json d = m.describeState();
  EXPECT_EQ(d["properties"]["_Contrast"]["sets"], 2);
  EXPECT_EQ(d["properties"]["_Contrast"]["value"], 1.5f);
  m.clearRecord();
  EXPECT_FALSE(m.hasProperty(color));
}

TEST(MaterialProperties, KeywordsSwitchOnAndOff) {
  Material m("Grading");
  EXPECT_FALSE(m.isKeywordEnabled("BLUR"));
  m.enableKeyword("BLUR");
  m.enableKeyword("SHARPEN");
  m.disableKeyword("SHARPEN");
  EXPECT_TRUE(m.isKeywordEnabled("BLUR"));
  EXPECT_FALSE(m.isKeywordEnabled("SHARPEN"));
  // Both directions count as changes: one enable and one disable make 2, even though the keyword
  // ends up off.
  EXPECT_EQ(m.keywordChanges("SHARPEN"), 2);
  m.disableKeyword("BLUR");
  EXPECT_FALSE(m.isKeywordEnabled("BLUR"));
  m.disableKeyword("NEVER_ON");
  EXPECT_FALSE(m.isKeywordEnabled("NEVER_ON"));
  // After everything is switched off the list must still be there as an empty array. A keyword
  // that was only ever disabled must not show up in it.
  EXPECT_EQ(m.describeState()["keywords"], nlohmann::json::array());
}

TEST(ShaderGlobals, TextureIsSetByNameOrIdentifierAndUnsetWhenItGoes) {
  const Texture* white = Texture::whiteTexture();
  EXPECT_EQ(white, Texture::whiteTexture());
  EXPECT_EQ(white->name(), "white");
  Shader::setGlobalTexture("_MaskTex", white);
  EXPECT_EQ(Shader::globalTexture(Material::propertyToID("_MaskTex")), white);
  {
    // The inner scope destroys the render texture while it is still registered as a global. The
    // lookup after the scope must give null, since a kept pointer would dangle.
    RenderTexture temp(8, 8, "temp");
    Shader::setGlobalTexture("_Temp", &temp);
    EXPECT_EQ(Shader::globalTexture("_Temp"), &temp);
  }
  EXPECT_EQ(Shader::globalTexture("_Temp"), nullptr);
  EXPECT_EQ(Shader::globalTexture("_NeverSet"), nullptr);
}

// Separates what is kept per frame from what adds up: after two frames the recording holds 1 pass,
// while the probe's calls and the destination's writes are both 2.
TEST_F(Rendering, EachFrameTheEffectOnTheCameraDrawsItsSourceIntoItsDestination) {
  Material& m = MaterialLibrary::get("RenderingTest/One");
  auto effects = cameraWith(1, &m);
  effects[0]->pass = 0;
  frames(2);
  // Must hold before pictures(0) is used, because index 0 needs a camera that was drawn.
  ASSERT_EQ(renderer().camerasDrawn(), 1);
  const auto* pics = renderer().pictures(0);
  ASSERT_EQ(backend_.recording().passes().size(), 1u);  // this frame's passes only
  const BlitRecord& r = backend_.recording().passes()[0];
  EXPECT_EQ(r.source, &pics->source);
  EXPECT_EQ(r.destination, &pics->destination);
  EXPECT_EQ(r.material, &m);
  EXPECT_EQ(r.pass, 0);
  EXPECT_EQ(effects[0]->calls, 2);
  EXPECT_EQ(pics->destination.writes(), 2);
  EXPECT_EQ(renderer().finalPicture(0), &pics->destination);
}

TEST_F(Rendering, EffectsChainAndOnlyActiveEnabledOnesRun) {
  Material& m = MaterialLibrary::get("RenderingTest/Chain");
  auto effects = cameraWith(3, &m);
  // Disabling the middle probe forces the chain to link the first straight to the third. Two
  // passes are then recorded, not three.
  effects[1]->setEnabled(false);
  frames(1);
  EXPECT_EQ(effects[1]->calls, 0);
  ASSERT_EQ(backend_.recording().passes().size(), 2u);
  // The second running effect reads what the first drew.
  EXPECT_EQ(effects[2]->lastSource, effects[0]->lastDestination);
  // An effect must not read the picture it is drawing into, so the two have to be different
  // textures even when effects are chained.
  EXPECT_NE(effects[2]->lastDestination, effects[2]->lastSource);
  EXPECT_EQ(renderer().finalPicture(0), effects[2]->lastDestination);

  // With the camera off the probe's count stays at the 1 from the earlier frame, and the recording
  // is empty because it starts afresh each frame.
  camera->setEnabled(false);
  frames(1);
  EXPECT_EQ(renderer().camerasDrawn(), 0);
  EXPECT_EQ(effects[0]->calls, 1);
  EXPECT_TRUE(backend_.recording().passes().empty());
}

TEST_F(Rendering, APassThroughNoMaterialDrawsNothingAndLogsOneLine) {
  auto effects = cameraWith(1, nullptr);
  // Throws away what opening the scene logged, so the lines taken later come from the five frames
  // alone.
  engine().log().takeNew();
  frames(5);
  EXPECT_EQ(effects[0]->calls, 5);
  EXPECT_TRUE(backend_.recording().passes().empty());
  EXPECT_EQ(renderer().pictures(0)->destination.writes(), 0);
  auto lines = engine().log().takeNew();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no material"), std::string::npos) << lines[0];
  // Nothing drew, so the camera's own picture is what is shown.
  EXPECT_EQ(renderer().finalPicture(0), &renderer().pictures(0)->source);
}

TEST_F(Rendering, ADepthCameraPublishesItsDepthPicture) {
  cameraWith(0, nullptr);
  // Set after the scene is opened and before the frame, so the mode is picked up when the camera
  // is drawn.
  camera->depthTextureMode = platform::DepthTextureMode::Depth;
  frames(1);
  EXPECT_EQ(Shader::globalTexture("_CameraDepthTexture"), &renderer().pictures(0)->depth);
}

// Loads fields that point at shared resources, writes one back to JSON, then checks that bad
// values fail with a message that helps the author of the file.
TEST_F(Rendering, MaterialsTexturesAndDepthModeComeFromSceneFiles) {
  platform::SceneLoader::loadSceneText(engine(), R"({"objects": [{"name": "Main Camera",
      "components": [{"kind": "Camera", "fields": {"depthTextureMode": "Depth"}},
                     {"kind": "GradingProbe", "fields": {"material": {"material": "RenderingTest/File"},
                                                         "mask": {"texture": "masks/soft.png"}}}]}]})",
                                       "scenes/camera.json");
  SceneObject* cam = engine().find("Main Camera");
  auto* probe = cam->getComponent<GradingProbe>();
  // The file and the library must give the same object for one name, so the test compares
  // addresses and not contents.
  EXPECT_EQ(probe->material, &MaterialLibrary::get("RenderingTest/File"));
  ASSERT_NE(probe->mask, nullptr);
  EXPECT_EQ(probe->mask->name(), "masks/soft.png");
  EXPECT_EQ(cam->getComponent<Camera>()->depthTextureMode, platform::DepthTextureMode::Depth);
  // Writing the field gives back the object form it was read from, so a saved value can be loaded
  // again.
  EXPECT_EQ(GradingProbe::staticType().field("material")->write(*probe),
            nlohmann::json::parse(R"({"material": "RenderingTest/File"})"));

  struct Case {
    // A whole component object as JSON text, spliced into the components array of the scene built
    // in the loop.
    const char* fields;
    // A piece the error must contain: the offending value, or the form that would have been
    // accepted.
    const char* message;
  };
  const Case bad[] = {
      {R"({"kind": "Camera", "fields": {"depthTextureMode": "Deep"}})", "\"Deep\""},
      {R"({"kind": "GradingProbe", "fields": {"material": "Grading"}})",
       "{\"material\": \"name\"}"},
      {R"({"kind": "GradingProbe", "fields": {"mask": {"texture": ""}}})",
       "{\"texture\": \"name\"}"},
  };
  for (const Case& c : bad) {
    // This starting text contains none of the expected pieces, so a load that wrongly succeeds
    // fails the check and prints "(no error)".
    std::string error = "(no error)";
    try {
      platform::SceneLoader::loadSceneText(
          engine(),
          std::string(R"({"objects": [{"name": "Bad", "components": [)") + c.fields + "]}]}",
          "scenes/bad_camera.json");
    } catch (const platform::ContentError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.message), std::string::npos) << c.fields << " -> " << error;
  }
}

}  // namespace
