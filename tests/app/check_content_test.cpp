// `rooftop check-content` on the shipped assets and on a broken copy of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app_test_support.h"

namespace {

namespace fs = std::filesystem;

// Counts independently of the program, at any depth, so the number in its success message is
// checked against the folder itself. Each true condition adds 1.
int jsonFiles(const std::string& folder) {
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    count += entry.is_regular_file() && entry.path().extension() == ".json";
  return count;
}

TEST(CheckContent, TheShippedAssetsPassWithACountOfTheirFiles) {
  ProgramRun run = runInProcess({"check-content"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "content ok: " + std::to_string(jsonFiles(ROOFTOP_TEST_ASSETS)) + " files\n");
}

TEST(CheckContent, ATemplateWithoutItsEndAnchorFailsNamingFileAndObject) {
  // The damage is done to a copy, so the shipped assets stay whole for the other tests.
  TempFolder copy;
  fs::copy(ROOFTOP_TEST_ASSETS, copy / "assets", fs::copy_options::recursive);
  const std::string segment = copy / "assets/segments/first_steps.json";
  nlohmann::json templ = nlohmann::json::parse(readFile(segment));
  bool renamed = false;
  // Only direct children are looked at; an END deeper in the tree would not be renamed, and the
  // assertion below would then stop the test.
  for (auto& child : templ["children"])
    if (child["name"] == "END") {
      child["name"] = "Finish";
      renamed = true;
    }
  ASSERT_TRUE(renamed) << "the segment has a direct child END to break";
  writeFile(segment, templ.dump(2));

  ProgramRun run = runInProcess({"check-content"}, "", {{"ROOFTOP_ASSETS", copy / "assets"}});
  EXPECT_EQ(run.status, 1);
  bool named = false;
  // The line has to start with the file's path relative to the assets and the template's own name,
  // and mention END further on. Other report lines may stand around it.
  for (const std::string& line : run.outLines())
    named = named ||
            (line.rfind("segments/first_steps.json: " + templ["name"].get<std::string>(), 0) == 0 &&
             line.find("END") != std::string::npos);
  EXPECT_TRUE(named) << run.out;
  EXPECT_EQ(run.errLines().size(), 1u) << run.err;
  EXPECT_EQ(run.out.find("content ok"), std::string::npos);
}

// Each broken file is one line naming it; the check never stops at the first, nor crashes.
TEST(CheckContent, HostileFilesAreEachReportedAndTheCheckFails) {
  TempFolder copy;
  fs::copy(ROOFTOP_TEST_ASSETS, copy / "assets", fs::copy_options::recursive);
  const fs::path assets = copy / "assets";
  nlohmann::json segment = nlohmann::json::parse(readFile(assets / "segments/first_steps.json"));
  // 1e38 still fits in a float, so only the range check on positions can refuse it.
  for (auto& child : segment["children"])
    if (child["name"] == "END") child["position"] = {0, 0, 1e38};
  writeFile(assets / "segments/first_steps.json", segment.dump(2));
  nlohmann::json outfit = nlohmann::json::parse(readFile(assets / "outfits/outfit_1.json"));
  // The outfit now lists itself as a child template, a cycle that would never finish expanding.
  outfit["children"].push_back({{"template", "outfits/outfit_1.json"}});
  writeFile(assets / "outfits/outfit_1.json", outfit.dump(2));
  fs::create_directories(assets / "extra");
  writeFile(
      assets / "extra/huge_box.json",
      R"({"name": "Wall", "components": [{"kind": "BoxCollider", "fields": {"size": [1e13, 1, 1]}}]})");
  // 1e400 is beyond the largest double, about 1.8e308, so the number cannot even be read as a
  // finite value.
  writeFile(assets / "extra/huge_number.json", R"({"name": "N", "position": [0, 1e400, 0]})");
  // Opens 20000 nested objects and closes the same number, so the text is well-formed JSON and
  // only its depth is wrong. The check must refuse it without exhausting the stack.
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += R"({"name": "N", "children": [)";
  deep += R"({"name": "Leaf"})";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  writeFile(assets / "extra/deep.json", deep);

  ProgramRun run = runInProcess({"check-content"}, "", {{"ROOFTOP_ASSETS", assets.string()}});
  EXPECT_EQ(run.status, 1) << run.err;
  // Every damaged file needs a line that starts with its path. The printed output is cut to 3000
  // characters to keep a failure readable.
  for (const char* expected :
       {"segments/first_steps.json: ", "outfits/outfit_1.json: ", "extra/huge_box.json: ",
        "extra/huge_number.json: ", "extra/deep.json: "}) {
    bool named = false;
    for (const std::string& line : run.outLines()) named = named || line.rfind(expected, 0) == 0;
    EXPECT_TRUE(named) << expected << " in:\n" << run.out.substr(0, 3000);
  }
  // These messages tie the refusals to their causes: a value out of range, a template inside
  // itself and too many levels.
  EXPECT_NE(run.out.find("within ±1000000"), std::string::npos) << run.out.substr(0, 3000);
  EXPECT_NE(
      run.out.find("template includes itself: outfits/outfit_1.json -> outfits/outfit_1.json"),
      std::string::npos);
  EXPECT_NE(run.out.find("nests deeper than 200 levels"), std::string::npos);
}

}  // namespace
