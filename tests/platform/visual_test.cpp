// The Visual component as scene files give it: every mesh and surface by name, and a clear
// error naming the choices for a wrong one.
#include "platform/rendering/visual.h"
#include "platform/core/type_info.h"
#include "platform/scene_files/scene_loader.h"
#include "support/engine_fixture.h"

namespace {

using platform::Visual;

// Loads one-object scenes from JSON text and compares the Visual component that results with what
// the text asked for. Each test hands load() the fields, which it wraps in a fixed scene, opens
// and reads back through the object's name. The tests cover field values and the names written
// back for them, a round trip over the mesh and surface names, and the error for an unknown mesh.
class Visuals : public EngineFixture {
 protected:
  // A fresh scene of one object with the visual.
  Visual* load(const std::string& fields) {
    // The fields text is pasted in as it stands, so it must be a complete JSON object with its own
    // braces.
    engine().openScene("Piece", [&](platform::Engine& e) {
      platform::SceneLoader::loadSceneText(
          e,
          R"({"objects": [{"name": "Piece", "components": [{"kind": "Visual", "fields": )" +
              fields + "}]}]}",
          "scenes/piece.json");
    });
    return engine().find("Piece")->getComponent<Visual>();
  }
};

TEST_F(Visuals, SceneFilesSetMeshSurfaceColoursAndPlacement) {
  const Visual* v = load(R"({"mesh": "capsule", "material": "stripes", "color": [1, 0.8, 0.1, 1],
      "color2": [0, 0, 0, 1], "patternScale": 0.7, "center": [0, 0.5, 0], "size": [2, 0.4, 0.4],
      "rotation": [0, 0, 90], "castShadows": false, "rimLight": 0.5})");
  EXPECT_EQ(v->mesh, platform::VisualMesh::Capsule);
  EXPECT_EQ(v->material, platform::VisualSurface::Stripes);
  EXPECT_EQ(v->color.g, 0.8f);
  EXPECT_EQ(v->size.x, 2.0f);
  EXPECT_EQ(v->rotation.z, 90.0f);
  EXPECT_FALSE(v->castShadows);
  EXPECT_EQ(v->rimLight, 0.5f);
  // Written back by name, as the console and the inspector show it.
  EXPECT_EQ(Visual::staticType().field("material")->write(*v), "stripes");
  EXPECT_EQ(Visual::staticType().field("mesh")->write(*v), "capsule");
}

TEST_F(Visuals, EveryMeshAndSurfaceNameReadsBack) {
  // Casting the counters relies on both enums running from 0 without gaps, with Count last.
  for (int m = 0; m < static_cast<int>(platform::VisualMesh::Count); ++m)
    for (int s = 0; s < static_cast<int>(platform::VisualSurface::Count); ++s) {
      const char* mesh = Visual::meshName(static_cast<platform::VisualMesh>(m));
      const char* surface = Visual::surfaceName(static_cast<platform::VisualSurface>(s));
      const Visual* v =
          load(std::string(R"({"mesh": ")") + mesh + R"(", "material": ")" + surface + "\"}");
      EXPECT_EQ(static_cast<int>(v->mesh), m) << mesh;
      EXPECT_EQ(static_cast<int>(v->material), s) << surface;
    }
}

TEST_F(Visuals, AnUnknownMeshIsAnErrorNamingTheFileAndTheChoices) {
  try {
    load(R"({"mesh": "cone"})");
    // Reached only if load() returns normally. Without it an accepted name would pass unnoticed,
    // because the checks sit in the catch block.
    FAIL() << "a cone was accepted";
  } catch (const platform::ContentError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("scenes/piece.json"), std::string::npos) << what;
    EXPECT_NE(what.find("\"cone\""), std::string::npos) << what;
    // The scene text does not contain "capsule", so finding it shows that the message lists valid
    // names.
    EXPECT_NE(what.find("\"capsule\""), std::string::npos) << what;
  }
}

}  // namespace
