/*
 * Runs the content rules over an assets folder in three passes within one engine: scenes, then
 * templates, then animation files. The scene pass finds the race scene and has RaceNeeds filled;
 * its template pointers decide which rules a template gets in the second pass, so the two cannot
 * change places. A ContentError while a scene or template is loaded becomes a finding, and the
 * loop goes on with the next file. The findings gather in one Report, whose lines are the result.
 */
#include "content/content_check.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "content/check_rules.h"
#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/headless_run.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/scene_files/template.h"
#include "race/game_manager.h"

namespace content {

namespace {

namespace fs = std::filesystem;

// Scene files live under scenes/; every other JSON file is a template.
void listFiles(const std::string& assetsDir, std::vector<std::string>& scenes,
               std::vector<std::string>& templates, std::vector<std::string>& animation,
               Report& report) {
  std::error_code ec;
  fs::recursive_directory_iterator it(assetsDir, ec), end;
  if (ec) {
    report.add(assetsDir, "", "cannot be read as a folder (" + ec.message() + ")");
    return;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // Relative to the folder and with forward slashes on every platform, so the prefix tests below
    // hold: assets/scenes/a.json under assets gives "scenes/a.json".
    std::string rel = fs::relative(it->path(), assetsDir).generic_string();
    if (rel.rfind("animation/", 0) == 0)
      animation.push_back(rel);  // controllers and clips
    else
      (rel.rfind("scenes/", 0) == 0 ? scenes : templates).push_back(rel);
  }
  // Directory iteration has no set order. Sorting keeps the report stable and settles which scene
  // counts as the race scene when several hold a GameManager.
  std::sort(scenes.begin(), scenes.end());
  std::sort(templates.begin(), templates.end());
  std::sort(animation.begin(), animation.end());
}

bool holdsGameManager(const platform::Engine& engine) {
  return !engine.findObjectsOfTypeIncludingInactive<game::GameManager>().empty();
}

// Compares addresses, not contents: a template matches only when the race scene's list points to
// the same object that templates().get returns for the file.
bool contains(const std::vector<const platform::Template*>& list, const platform::Template* t) {
  return std::find(list.begin(), list.end(), t) != list.end();
}

}  // namespace

std::vector<std::string> checkContent(const std::string& assetsDir) {
  Report report;
  std::vector<std::string> scenes, templates, animation;
  listFiles(assetsDir, scenes, templates, animation, report);

  platform::HeadlessRun run(assetsDir);
  platform::Engine& engine = *run.engine;

  // Scenes first: the race scene sets the physics layer matrix and says what its templates need.
  RaceNeeds needs;
  std::string raceFile;
  for (const std::string& scene : scenes) {
    try {
      engine.openScene(scene,
                       [&](platform::Engine& e) { platform::SceneLoader::loadScene(e, scene); });
    } catch (const platform::ContentError& e) {
      report.add(scene, "", std::string("does not load: ") + e.what());
      continue;
    }
    for (const auto& root : engine.roots()) {
      checkPieces(*root, scene, report);
      checkAnimators(*root, scene, report);
    }
    if (!holdsGameManager(engine)) continue;
    // The first such scene in sorted order stays the race scene. A later one has had its piece and
    // animator checks, but must not write into `needs` a second time.
    if (!raceFile.empty()) {
      report.add(scene, "", "holds a GameManager too; the race scene is " + raceFile);
      continue;
    }
    raceFile = scene;
    checkRaceScene(engine, scene, report, needs);
    // The template pass runs checkVisuals on segments alone, so these two course objects of the
    // scene get it here.
    for (const char* course : {"StartLine", "FinishLineBuildings"})
      if (platform::SceneObject* o = engine.findPath(course)) {
        checkVisuals(*o, scene, report);
        checkNotPlayersLook(*o, scene, report);
      }
    checkRewards(engine, scene, report);
  }
  if (raceFile.empty())
    report.add("scenes", "", "no scene holds a GameManager: there is no race scene");

  for (const std::string& file : templates) {
    const platform::Template* templ = nullptr;
    // Set by the callback inside openScene. A load failure continues with the next file, so the
    // checks after the try see the object just made.
    platform::SceneObject* made = nullptr;
    try {
      templ = &engine.templates().get(file);
      engine.openScene("Check",
                       [&](platform::Engine& e) { made = &e.instantiate(*templ, nullptr); });
    } catch (const platform::ContentError& e) {
      report.add(file, "", std::string("does not load: ") + e.what());
      continue;
    }
    // No frame has run since the template was made, so its transforms are brought over to physics
    // by hand before the rules run.
    engine.physics().syncTransforms();
    checkPieces(*made, file, report);
    checkAnimators(*made, file, report);
    const bool segment = contains(needs.segments, templ);
    if (segment) {
      checkSegment(engine, *made, file, needs, report);
      checkVisuals(*made, file, report);
    }
    if (contains(needs.outfits, templ) || contains(needs.rivalModels, templ))
      checkRig(*made, file, report);
    if (contains(needs.outfits, templ)) checkPlayerOutfit(*made, file, report);
    if (segment || contains(needs.rivalModels, templ)) checkNotPlayersLook(*made, file, report);
    // Without a race scene the segment list is empty, and every file under segments/ would be
    // reported for that one cause.
    if (!segment && file.rfind("segments/", 0) == 0 && !raceFile.empty())
      report.add(file, "", "is not in GameManager.Patterns of " + raceFile + ": no course uses it");
  }
  for (const std::string& file : animation) checkAnimationFile(engine, file, report);
  engine.openScene("Checked", [](platform::Engine&) {});
  return report.lines();
}

}  // namespace content
