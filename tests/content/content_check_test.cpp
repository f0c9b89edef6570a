// The content check: the shipped content passes it, and each kind of fault it looks for is
// reported once, naming the file and the object.
#include "content/content_check.h"
#include "support/temp_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Each problem becomes one line ending in a line break, so a failed expectation prints the check's
// whole report; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST(ContentCheck, ShippedContentHasNoProblems) {
  // This covers the other side of the planted faults below: those tests only look for one expected
  // line, so a false report on unchanged content shows up here alone.
  const std::vector<std::string> problems = content::checkContent(ROOFTOP_TEST_ASSETS);
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

// A copy of the shipped assets in a folder of its own, to change one file in.
class AssetsCopy {
 public:
  // The object owns its folder on disk and the destructor deletes it. Pass it by reference: a
  // copied object would delete the same folder as soon as it went out of scope.
  explicit AssetsCopy(const std::string& name)
      // The process tag keeps two test runs on one machine out of each other's copies.
      : dir_(fs::temp_directory_path() / ("rooftop-content-check-" + name + "-" + processTag())) {
    // A run that was cut short can leave its folder behind, and fs::copy raises an error on a file
    // that already exists. Removing a folder that isn't there is no error.
    fs::remove_all(dir_);
    fs::copy(ROOFTOP_TEST_ASSETS, dir_, fs::copy_options::recursive);
  }
  ~AssetsCopy() { fs::remove_all(dir_); }

  // A missing file fails in the same way as a malformed one: the parser finds no JSON and throws,
  // which ends the test before the check runs.
  Json read(const std::string& file) const {
    std::ifstream in(dir_ / file);
    return Json::parse(in);
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and a
  // check() that follows reads it whole. A name not yet in the copy creates a new file, as
  // SegmentNoCourseUses does.
  void write(const std::string& file, const Json& j) const {
    std::ofstream(dir_ / file) << j.dump(1);
  }
  // Takes raw text, so that a file can be left as something that is not JSON at all.
  void writeText(const std::string& file, const std::string& text) const {
    std::ofstream(dir_ / file) << text;
  }
  // The document lives only for this call, so pointers obtained from named() inside the change
  // must not be kept after it. The method is const because only the file on disk changes.
  void edit(const std::string& file, const std::function<void(Json&)>& change) const {
    Json j = read(file);
    change(j);
    write(file, j);
  }
  std::vector<std::string> check() const { return content::checkContent(dir_.string()); }
  const fs::path& path() const { return dir_; }

 private:
  fs::path dir_;
};

// The first object of that name in a JSON object tree.
Json* named(Json& o, const std::string& name) {
  // The object itself is tested before its descendants, depth first, so where a name occurs twice
  // the earlier one in file order is found. The is_object test comes first because value() throws
  // on anything that isn't an object.
  if (o.is_object() && o.value("name", "") == name) return &o;
  if (o.is_object() && o.contains("children"))
    for (auto& c : o["children"])
      if (Json* f = named(c, name)) return f;
  // Scene files keep their top level under "objects", while a single model or segment is itself
  // the root and nests through "children"; looking in both lets one search serve both kinds of
  // file.
  if (o.is_object() && o.contains("objects"))
    for (auto& c : o["objects"])
      if (Json* f = named(c, name)) return f;
  // Callers dereference the result at once, so a name passed to this search has to exist in the
  // file being edited.
  return nullptr;
}

// Only direct children are looked at, and the first match goes together with everything below it.
// For a deeper object, find its parent with named() first.
void removeChild(Json& parent, const std::string& name) {
  auto& list = parent["children"];
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->value("name", "") == name) {
      // Erasing invalidates the iterator, so the loop must be left here.
      list.erase(it);
      return;
    }
  // FAIL needs a function returning void, and it leaves only this function: the test is marked
  // failed, but the rest of the edit and the check still run.
  FAIL() << "no child " << name;
}

// Every Visual of the tree in one colour.
void paintEveryShape(Json& o, const Json& colour) {
  // Descends through "children" only, so it suits outfit and rival files, not a scene's "objects"
  // list.
  if (!o.is_object()) return;
  if (o.contains("components"))
    for (auto& c : o["components"])
      if (c.value("kind", "") == "Visual") c["fields"]["color"] = colour;
  if (o.contains("children"))
    for (auto& c : o["children"]) paintEveryShape(c, colour);
}

// Each entry makes one small change to a fresh copy, so the expected line can be traced to that
// change alone.
struct Fault {
  // Serves as the test's name and as part of the folder's name, so it must be unique and made of
  // letters and digits, without spaces.
  const char* what;
  std::function<void(const AssetsCopy&)> plant;
  std::string expected;  // the line the check must report (a prefix of it)
};

// The parameter is an index into faults(), so adding an entry to the table is enough to add a
// test.
class PlantedFaults : public ::testing::TestWithParam<int> {};

const std::vector<Fault>& faults() {
  // Built on the first call, so it is ready whether test registration or a test asks first, and
  // references into it stay valid.
  static const std::vector<Fault> list = {
      {"SegmentWithoutEnd",
       [](const AssetsCopy& t) {
         t.edit("segments/rising.json", [](Json& j) { removeChild(j, "END"); });
       },
       "segments/rising.json: Rooftops_Rising: has no direct child named \"END\""},
      {"SlideOffItsLayer",
       [](const AssetsCopy& t) {
         t.edit("segments/slide_street.json", [](Json& j) { (*named(j, "Slide"))["layer"] = 0; });
       },
       "segments/slide_street.json: Slide_Street/Slide: a slide piece must be on physics layer 12, "
       "not 0"},
      {"VaultObstacleThatIsNotSeen",
       [](const AssetsCopy& t) {
         t.edit("segments/slide_street.json", [](Json& j) {
           Json& vault = *named(j, "MeshCollider");
           // The components are rebuilt without the Visual while the others, the collider
           // included, stay; the expected line is about a piece that has a collider but can't be
           // seen.
           Json kept = Json::array();
           for (auto& c : vault["components"])
             if (c["kind"] != "Visual") kept.push_back(c);
           vault["components"] = kept;
         });
       },
       "segments/slide_street.json: Slide_Street/MeshCollider: a course piece with a collider and "
       "no Visual"},
      {"SlideNamedWithATrailingSpace",
       [](const AssetsCopy& t) {
         // The space also becomes part of the object's path, which is why the expected line reads
         // "Slide :" before its message.
         t.edit("segments/slide_street.json",
                [](Json& j) { (*named(j, "Slide"))["name"] = "Slide "; });
       },
       "segments/slide_street.json: Slide_Street/Slide : is named \"Slide \"; the game looks for "
       "exactly \"Slide\""},
      {"OutfitWithoutItsLeftHand",
       [](const AssetsCopy& t) {
         t.edit("outfits/outfit_2.json",
                [](Json& j) { removeChild(*named(j, "TK L Forearm"), "TK L Hand"); });
       },
       "outfits/outfit_2.json: Runner_Night: has no hand bone at \"ROOT/TK/TK Pelvis/TK Spine/TK "
       "Spine1/TK Spine2/TK L Clavicle/TK L UpperArm/TK L Forearm/TK L Hand\""},
      {"HandWithFourFingers",
       [](const AssetsCopy& t) {
         t.edit("rivals/rival_model_1.json",
                [](Json& j) { removeChild(*named(j, "TK R Hand"), "TK R Finger4"); });
       },
       "rivals/rival_model_1.json: Rival_Blue/ROOT/TK/TK Pelvis/TK Spine/TK Spine1/TK Spine2/TK R "
       "Clavicle/TK R UpperArm/TK R Forearm/TK R Hand: a hand bone needs five finger bones, it has "
       "4"},
      {"RivalInThePlayersPink",
       [](const AssetsCopy& t) {
         t.edit("rivals/rival_model_1.json", [](Json& j) {
           (*named(j, "TK Spine1"))["components"][0]["fields"]["color"] = {1.0, 0.16, 0.6, 1};
         });
       },
       "rivals/rival_model_1.json: Rival_Blue/ROOT/TK/TK Pelvis/TK Spine/TK Spine1: shows a colour "
       "kept for the player's runner"},
      {"CoursePieceWithARimLight",
       [](const AssetsCopy& t) {
         t.edit("segments/billboard_gaps.json", [](Json& j) {
           (*named(j, "billboard_mesh"))["components"].back()["fields"]["rimLight"] = 0.5;
         });
       },
       "segments/billboard_gaps.json: Billboard_Gaps/billboard_mesh: a rim light: only the "
       "player's runner has one"},
      {"OutfitShapeWithoutTheRim",
       [](const AssetsCopy& t) {
         t.edit("outfits/outfit_0.json", [](Json& j) {
           (*named(j, "TK Spine1"))["components"][0]["fields"].erase("rimLight");
         });
       },
       "outfits/outfit_0.json: Runner_Classic/ROOT/TK/TK Pelvis/TK Spine/TK Spine1: a shape of the "
       "player's outfit without the player's rim light"},
      {"OutfitWithoutThePlayersColours",
       [](const AssetsCopy& t) {
         // The rule concerns the outfit as a whole, so every shape is repainted; recolouring one
         // could leave the player's colours on another.
         t.edit("outfits/outfit_0.json", [](Json& j) { paintEveryShape(j, {0.8, 0.15, 0.15, 1}); });
       },
       "outfits/outfit_0.json: Runner_Classic: the outfit wears none of the player's colours"},
      {"FewerBlocksThanChasedRivals",
       [](const AssetsCopy& t) {
         t.edit("segments/wall_run_alley.json",
                [](Json& j) { removeChild(*named(j, "Blocks"), "Block_3"); });
       },
       "segments/wall_run_alley.json: Wall_Run_Alley/Blocks: has 2 blocks for 3 chased rivals"},
      {"ChasedSpotInsideAProp",
       [](const AssetsCopy& t) {
         // Index 1 is Block_2, and moving it carries its child Spot along. The message counts
         // rivals from 0, hence "chased rival 1" for the second block.
         t.edit("segments/construction_yard.json", [](Json& j) {
           (*named(j, "Blocks"))["children"][1]["position"] = {0, 0, 20};
         });
       },
       "segments/construction_yard.json: Construction_Yard/Blocks/Block_2/Spot: chased rival 1 "
       "placed "
       "here would be inside \"Construction_Yard/SC_Prop_Construction_Scaffold_01\""},
      {"RespawnPointOverAGap",
       [](const AssetsCopy& t) {
         t.edit("segments/first_steps.json", [](Json& j) {
           (*named(j, "RespawnPoints"))["children"][0]["position"] = {0, 0.1, 29};
         });
       },
       "segments/first_steps.json: Rooftops_FirstSteps/RespawnPoints/Point_01: a runner respawned "
       "here "
       "would have no climbable ground within 1.5 below it"},
      {"UnreadableSegment",
       [](const AssetsCopy& t) { t.writeText("segments/jump_pads.json", "{\"name\": "); },
       "segments/jump_pads.json: (file): does not load: segments/jump_pads.json: not valid JSON"},
      {"SegmentNoCourseUses",
       [](const AssetsCopy& t) { t.write("segments/spare.json", t.read("segments/rising.json")); },
       "segments/spare.json: (file): is not in GameManager.Patterns of scenes/main.json: no course "
       "uses it"},
      {"RivalWithoutItsNameLabel",
       [](const AssetsCopy& t) {
         // The edit is in the rival's own file, but the problem is expected under the scene, at
         // the rival placed there.
         t.edit("runners/rival.json", [](Json& j) { removeChild(*named(j, "Labels"), "Name"); });
       },
       "scenes/main.json: Enemies/Rival_1: a rival's child 2 needs a Text at child 1 (its name)"},
      {"NoRivalSpawns",
       [](const AssetsCopy& t) {
         // Renaming keeps the object and its children in place, so only the lookup by name fails.
         t.edit("scenes/main.json",
                [](Json& j) { (*named(j, "Spawns"))["name"] = "RivalSpawnPoints"; });
       },
       "scenes/main.json: (file): there is no \"Spawns\": rivals respawn at its children"},
      {"SolidFinishLine",
       [](const AssetsCopy& t) {
         t.edit("scenes/main.json", [](Json& j) {
           (*named(j, "FinishLine"))["components"][0]["fields"]["isTrigger"] = false;
         });
       },
       "scenes/main.json: FinishLine: the finish line must be a trigger BoxCollider on physics "
       "layer 14"},
      {"RewardBoxWithoutLid",
       [](const AssetsCopy& t) {
         // The search for "Body" starts inside Box4, so a body belonging to another box can't be
         // picked by mistake.
         t.edit("scenes/main.json",
                [](Json& j) { removeChild(*named(*named(j, "Box4"), "Body"), "Lid"); });
       },
       "scenes/main.json: Canvas/subShopPanel/Boxes/Box4/Body: the box body needs a child named "
       "\"Lid\""},
      {"MissingTrailPicture",
       [](const AssetsCopy& t) { fs::remove(t.path() / "sprites/rewards/trail_3.png"); },
       "scenes/main.json: LevelCompleteShopManager: LevelCompleteShopManager.trais[3] names no "
       "picture file"},
      {"UnboundLootButton",
       [](const AssetsCopy& t) {
         t.edit("scenes/main.json", [](Json& j) {
           (*named(j, "WinLootButton"))["components"][2]["fields"]["onClick"] = Json::array();
         });
       },
       "scenes/main.json: Canvas/EndPanel/WinPanel/WinLootButton: a Button bound to "
       "LevelCompleteShopManager.GetMyLoot"},
      {"ConditionOnAnUnknownParameter",
       [](const AssetsCopy& t) {
         // The file appears twice in the expected line: once as the place of the problem, and
         // again inside the loader's own message.
         t.edit("animation/controllers/runner.json", [](Json& j) {
           j["layers"][0]["transitions"][0]["conditions"][0]["parameter"] = "Climbing";
         });
       },
       "animation/controllers/runner.json: (file): does not load: "
       "animation/controllers/runner.json: layers[0].transitions[0].conditions[0].parameter: "
       "unknown parameter \"Climbing\""},
      {"TransitionToAMissingState",
       [](const AssetsCopy& t) {
         t.edit("animation/controllers/key_icon.json",
                [](Json& j) { j["layers"][0]["transitions"][0]["to"] = "Open"; });
       },
       "animation/controllers/key_icon.json: (file): does not load: "
       "animation/controllers/key_icon.json: layers[0].transitions[0].to: no state \"Open\""},
      {"ClipTargetMissingInTheRig",
       [](const AssetsCopy& t) {
         t.edit("outfits/outfit_1.json",
                [](Json& j) { removeChild(*named(j, "TK Neck"), "TK Head"); });
       },
       "outfits/outfit_1.json: Runner_Street: Animator animation/controllers/runner.json: clip "
       "animation/clips/runner/run.json: curve \"ROOT/TK/TK Pelvis/TK Spine/TK Spine1/TK "
       "Spine2/TK Neck/TK Head\" rotation: no object at that path below Runner_Street"},
      {"UnregisteredProperty",
       [](const AssetsCopy& t) {
         t.edit("animation/clips/coin_display_reveal.json",
                [](Json& j) { j["curves"][0]["property"] = "CanvasGroup.opacity"; });
       },
       "animation/clips/coin_display_reveal.json: (file): does not load: "
       "animation/clips/coin_display_reveal.json: curves[0].property: property "
       "\"CanvasGroup.opacity\" is not a registered"},
  };
  return list;
}

TEST_P(PlantedFaults, AreReportedWithFileAndObjectPath) {
  const Fault& fault = faults()[static_cast<size_t>(GetParam())];
  AssetsCopy assets(fault.what);
  fault.plant(assets);
  const std::vector<std::string> problems = assets.check();
  bool found = false;
  // rfind with position 0 can match only at the start, so this is a "starts with" test. Other
  // lines are allowed, and the expected text may stop before the message ends.
  for (const auto& line : problems) found = found || line.rfind(fault.expected, 0) == 0;
  EXPECT_TRUE(found) << fault.what << ": expected a line starting\n  " << fault.expected
                     << "\nfound:\n"
                     << joined(problems);
}

// The range excludes its end, so the indices run from 0 to the table's size minus one.
INSTANTIATE_TEST_SUITE_P(Each, PlantedFaults,
                         ::testing::Range(0, static_cast<int>(faults().size())),
                         [](const ::testing::TestParamInfo<int>& planted) {
                           // Names each case after its fault, giving for example
                           // Each/PlantedFaults.AreReportedWithFileAndObjectPath/SegmentWithoutEnd,
                           // which can be run alone with a filter.
                           return std::string(faults()[static_cast<size_t>(planted.param)].what);
                         });

TEST(ContentCheck, AMissingAssetsFolderIsOneProblemNotACrash) {
  const std::vector<std::string> problems = content::checkContent("/nonexistent/rooftop-assets");
  // A fatal assertion, because front() on an empty vector is undefined.
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems.front().find("/nonexistent/rooftop-assets"), std::string::npos)
      << joined(problems);
}

}  // namespace
