#pragma once
// The rules of the content check, one function per kind of content. Each writes its findings
// into a Report; none throws for bad content.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {
class Engine;
class SceneObject;
class Template;
}  // namespace platform

namespace content {

class Report {
 public:
  void add(const std::string& file, const std::string& objectPath, const std::string& what) {
    lines_.push_back(file + ": " + (objectPath.empty() ? "(file)" : objectPath) + ": " + what);
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// The runner's box as the race scene gives it: placements are checked against it.
struct RunnerBox {
  platform::Vec3 size{0.6f, 1.6f, 0.6f};
  platform::Vec3 center{0, 0.75f, 0};
};

// What the race scene asks of the templates it names.
struct RaceNeeds {
  int chasedRivals = 0;  // children of "ChasedEnemies": each segment needs a spot for each
  RunnerBox runner;
  std::vector<std::string> climbPrefixes;              // the runner's ClimbObjects
  std::vector<const platform::Template*> segments;     // GameManager.Patterns
  std::vector<const platform::Template*> outfits;      // Player.players
  std::vector<const platform::Template*> bracelets;    // Player.Breclets
  std::vector<const platform::Template*> rivalModels;  // EnemyChange.Enemies
};

// Every object of the tree, inactive ones included, parents before children.
void forEachObject(platform::SceneObject& root,
                   const std::function<void(platform::SceneObject&)>& fn);

// Names and layers of course pieces, on every object of a loaded scene or template.
void checkPieces(platform::SceneObject& root, const std::string& file, Report& report);

// The race scene (the one with a GameManager): its wiring, runners and what it needs of its
// templates, which it writes into `needs`.
void checkRaceScene(platform::Engine& engine, const std::string& file, Report& report,
                    RaceNeeds& needs);

// The reward screen and the shop of the race scene: boxes, keys, pictures, preview rigs, tabs
// and the buttons that reach them.
void checkRewards(platform::Engine& engine, const std::string& file, Report& report);

// A course segment template made at the world origin in an otherwise empty scene.
void checkSegment(platform::Engine& engine, platform::SceneObject& segment, const std::string& file,
                  const RaceNeeds& needs, Report& report);

// A controller or clip file under animation/: it reads, with what it names.
void checkAnimationFile(platform::Engine& engine, const std::string& file, Report& report);

// Every Animator of the tree that names a controller: each curve of its clips finds its target
// object (and component) below it.
void checkAnimators(platform::SceneObject& root, const std::string& file, Report& report);

// Every collider of a course piece (a segment, the start and finish roofs) has a Visual on its
// object or on a child of its own that is not a piece itself; catches, frames, side walls and
// fog triggers are not seen.
void checkVisuals(platform::SceneObject& root, const std::string& file, Report& report);

// A character model: the two hand paths, five fingers on each hand, and its animation controller.
void checkRig(platform::SceneObject& model, const std::string& file, Report& report);

// The player's colours: pink to magenta, saturated and bright (sRGB).
bool isPlayerColour(const platform::Color& c);
// An outfit of the player's: a rim light on every shape, and the player's colours on some.
void checkPlayerOutfit(platform::SceneObject& model, const std::string& file, Report& report);
// A rival model or a course piece: no rim light and none of the player's colours.
void checkNotPlayersLook(platform::SceneObject& root, const std::string& file, Report& report);

}  // namespace content
