// The race scene's wiring and runners, and what each course segment must offer the race.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/check_rules.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/rendering/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"
#include "rivals/enemy.h"
#include "rivals/enemy_change.h"
#include "runner/camera_follow.h"
#include "runner/course_vocabulary.h"
#include "runner/player.h"

namespace content {

namespace {

using platform::SceneObject;
using platform::Vec3;

// Finds components on inactive objects too, since panels and models may start hidden, and leaves
// out those about to be removed.
template <class T>
std::vector<T*> everyComponent(const platform::Engine& engine) {
  std::vector<T*> out;
  for (T* t : engine.findObjectsOfTypeIncludingInactive<T>())
    if (!t->removalPending()) out.push_back(t);
  return out;
}

// Returns the first match in walk order, inactive objects included, or null. The walk cannot be
// stopped early, so the `!found` test keeps later matches from replacing the first.
SceneObject* findAnywhere(const platform::Engine& engine, std::string_view name) {
  SceneObject* found = nullptr;
  for (const auto& root : engine.roots()) {
    forEachObject(*root, [&](SceneObject& o) {
      if (!found && o.name() == name && !o.removalPending()) found = &o;
    });
  }
  return found;
}

// The children of an object that stay after this frame's removals.
std::vector<SceneObject*> lastingChildren(const SceneObject& o) {
  // Positions in the result can differ from child indices: with children A, B and C where A is
  // pending removal, B is at 0 and C at 1.
  std::vector<SceneObject*> out;
  for (const auto& c : o.children())
    if (!c->removalPending()) out.push_back(c.get());
  return out;
}

std::string field(const char* name) {
  return std::string("GameManager.") + name;
}

// Reports every unset reference instead of stopping at the first. The table pairs the name shown
// in the finding with whether the field is set, and its order is the order of the findings.
void checkWiring(const game::GameManager& gm, const std::string& file, Report& report) {
  const std::string at = gm.object().path();
  const std::pair<const char*, bool> fields[] = {
      {"FinishLine", bool(gm.FinishLine)},
      {"FinishLineBuildings", bool(gm.FinishLineBuildings)},
      {"canvas", bool(gm.canvas)},
      {"GamePanel", bool(gm.GamePanel)},
      {"EndPanel", bool(gm.EndPanel)},
      {"WinPanel", bool(gm.WinPanel)},
      {"LosePanel", bool(gm.LosePanel)},
      {"PatternPosition", bool(gm.PatternPosition)},
      {"Enemies", bool(gm.Enemies)},
      {"ChasedEnemy", bool(gm.ChasedEnemy)},
      {"WinInstantLootButton", bool(gm.WinInstantLootButton)},
      {"WinLootButton", bool(gm.WinLootButton)},
      {"WinChestBox", bool(gm.WinChestBox)},
      {"WinContinueButton", bool(gm.WinContinueButton)},
      {"RatePanel", bool(gm.RatePanel)},
      {"playeButton", bool(gm.playeButton)},
      {"CompleteGame", bool(gm.CompleteGame)},
      {"PlayerPositiontext", bool(gm.PlayerPositiontext)},
      {"FinatPositionText", bool(gm.FinatPositionText)},
      {"FinalThText", bool(gm.FinalThText)},
      {"FinalPlaceText", bool(gm.FinalPlaceText)},
      {"StageText", bool(gm.StageText)},
      {"CompletepanelStageText", bool(gm.CompletepanelStageText)},
      {"ProgressImage", bool(gm.ProgressImage)},
      {"completeparticle", bool(gm.completeparticle)},
      {"coinstext", bool(gm.coinstext)},
  };
  for (const auto& [name, set] : fields)
    if (!set) report.add(file, at, field(name) + " is not set");

  // The size counts empty slots as well; those are reported one by one in the loop below.
  if (gm.Patterns.size() < 3)
    report.add(file, at,
               field("Patterns") + " holds " + std::to_string(gm.Patterns.size()) +
                   " templates; stages 1 and 2 and the drawn courses need at least 3");
  for (size_t i = 0; i < gm.Patterns.size(); ++i)
    if (!gm.Patterns[i])
      report.add(file, at, field("Patterns") + "[" + std::to_string(i) + "] is empty");

  if (gm.Keys.size() != 3)
    report.add(file, at,
               field("Keys") + " holds " + std::to_string(gm.Keys.size()) +
                   " key icons; the win panel shows three");
  for (size_t i = 0; i < gm.Keys.size(); ++i) {
    SceneObject* key = gm.Keys[i].get();
    // The child and Animator tests need an object, so an unset key gets this one finding and is
    // skipped.
    if (!key) {
      report.add(file, at, field("Keys") + "[" + std::to_string(i) + "] is not set");
      continue;
    }
    // Child 2 is the third child: a key with two children has only indices 0 and 1.
    if (key->childCount() < 3)
      report.add(file, key->path(), "a key icon needs a child 2, shown while the key is held");
    if (!key->getComponent<platform::Animator>())
      report.add(file, key->path(), "a key icon needs an Animator (its bool \"unlock\" is set)");
  }
  // An unset chest has already been reported from the table above, so it is passed over here, as
  // is an unset finish line below.
  if (SceneObject* chest = gm.WinChestBox.get()) {
    if (chest->childCount() < 1)
      report.add(file, chest->path(), "the chest needs a child 0, shown when the chest is full");
    if (!chest->getComponent<platform::Animator>())
      report.add(file, chest->path(), "the chest needs an Animator (its bool \"unlock\" is set)");
  }
  if (SceneObject* finish = gm.FinishLine.get()) {
    const auto* collider = finish->getComponent<platform::BoxCollider>();
    if (finish->layer() != game::kFinishLayer || !collider || !collider->isTrigger)
      report.add(file, finish->path(),
                 "the finish line must be a trigger BoxCollider on physics layer 14");
  }
}

// Shared by the player and the rivals. Everything up to the `isPlayer` return holds for both; the
// name and label rules after it are for rivals only.
void checkRunnerLayout(SceneObject& root, bool isPlayer, const std::string& file, Report& report) {
  const std::string at = root.path();
  if (root.layer() != game::kRunnerLayer)
    report.add(file, at,
               "a runner must be on physics layer 8, not " + std::to_string(root.layer()));
  if (!root.getComponent<platform::RigidBody>() || !root.getComponent<platform::BoxCollider>())
    report.add(file, at, "a runner needs a RigidBody and a BoxCollider on its root");
  // A missing holder gives an empty list and so gets the same finding as a holder with too few
  // children.
  SceneObject* holder = root.child(0);
  std::vector<SceneObject*> models =
      holder ? lastingChildren(*holder) : std::vector<SceneObject*>{};
  if (models.size() < 2) {
    report.add(file, at,
               "a runner's child 0 (the model holder) needs the leader marker at child 0 "
               "and the animated model at child 1");
  } else {
    SceneObject* model = models[1];
    auto* change = model->getComponent<game::EnemyChange>();
    // With [marker, placeholder, hat] the replacement is added at the end. Once the placeholder is
    // gone the list is [marker, hat, model], and child 1 is the hat instead of the animated model.
    if (change && models.size() != 2)
      report.add(file, model->path(),
                 "a placeholder model must be the last child of the model holder: the model "
                 "that replaces it is added after it");
    // A placeholder is excused because its replacement brings the Animator. The templates in
    // EnemyChange.Enemies reach checkRig through `needs.rivalModels`, which asks for one.
    if (!change && !model->getComponent<platform::Animator>())
      report.add(file, model->path(),
                 "the animated model (child 1 of the holder) needs an Animator");
  }
  if (isPlayer) return;
  if (root.name() == game::kPlayerName)
    report.add(file, at,
               "a rival must not be named \"Player\": the standings take it for the player");
  // If child 2 is missing, `labels` is null and both texts are reported, each with its own index.
  SceneObject* labels = root.child(2);
  for (int i = 0; i < 2; ++i) {
    SceneObject* label = labels ? labels->child(i) : nullptr;
    if (!label || !label->getComponent<platform::Text>())
      report.add(file, at,
                 std::string("a rival's child 2 needs a Text at child ") + std::to_string(i) +
                     (i == 0 ? " (its place)" : " (its name)"));
  }
}

// Drops null entries and repeats but keeps first-seen order. A pattern listed twice is therefore
// stored once, and the lists in `needs` hold no null pointers.
void addUnique(std::vector<const platform::Template*>& list, const platform::Template* t) {
  if (t && std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
}

// World bounds of a box collider (conservative for a turned box).
void colliderBounds(const SceneObject& o, const platform::BoxCollider& c, Vec3& lo, Vec3& hi) {
  const Vec3 scale = o.lossyScale();
  const platform::Quat r = o.rotation();
  // The collider's centre is in local space, so it is scaled and turned before the object's
  // position is added.
  const Vec3 centre = o.position() + r.rotate(platform::scaled(c.center, scale));
  // A negative scale would make a half size negative; the fabs calls below keep the extents
  // positive.
  const Vec3 half = platform::scaled(c.size, scale) * 0.5f;
  const Vec3 ax = r.rotate({std::fabs(half.x), 0, 0});
  const Vec3 ay = r.rotate({0, std::fabs(half.y), 0});
  const Vec3 az = r.rotate({0, 0, std::fabs(half.z)});
  // Adds up how far the three turned half axes reach along each world axis. A 2 x 2 x 2 box turned
  // 45 degrees about y has half axes reaching 0.707 + 0.707 along x, so it spans about 1.414 each
  // way in x and z and still 1 in y.
  const Vec3 extent{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                    std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                    std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  lo = centre - extent;
  hi = centre + extent;
}

// An empty prefix list makes nothing climbable, so every placement would then be reported.
bool climbable(const SceneObject& o, const RaceNeeds& needs) {
  for (const auto& prefix : needs.climbPrefixes)
    if (game::startsWithIgnoringCase(o.name(), prefix)) return true;
  return false;
}

// A runner put down at `at` must fit there and stand on climbable ground.
void checkPlacement(platform::Engine& engine, SceneObject& segment, const Vec3& at,
                    const std::string& what, const std::string& objectPath, const RaceNeeds& needs,
                    const std::string& file, Report& report) {
  // Shrinks the runner's box on all sides. With the default box, a point 0.045 above a roof puts
  // the bottom at 0.045 + 0.75 - 0.8 = -0.005, slightly inside; the shrink lifts it to 0.005 and
  // the placement passes.
  constexpr float kTouching = 0.01f;  // resting on a roof is not being inside it
  const Vec3 lo =
      at + needs.runner.center - needs.runner.size * 0.5f + Vec3{kTouching, kTouching, kTouching};
  const Vec3 hi =
      at + needs.runner.center + needs.runner.size * 0.5f - Vec3{kTouching, kTouching, kTouching};
  platform::PhysicsWorld& physics = engine.physics();
  bool inside = false;
  forEachObject(segment, [&](SceneObject& o) {
    // Once an overlap is found the rest of the walk does nothing, so a placement gets at most one
    // "inside" finding. Inactive objects cannot block a runner.
    if (inside || !o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
      auto* box = dynamic_cast<platform::BoxCollider*>(c.get());
      // Triggers and layers the runner passes through do not count. The layer matrix is the one
      // the engine holds after the race scene was opened.
      if (!box || box->isTrigger || !physics.layersCollide(game::kRunnerLayer, o.layer())) continue;
      Vec3 blo, bhi;
      colliderBounds(o, *box, blo, bhi);
      // The boxes overlap only if their ranges overlap on all three axes. The comparisons are
      // strict, so faces that merely touch do not count.
      if (lo.x < bhi.x && hi.x > blo.x && lo.y < bhi.y && hi.y > blo.y && lo.z < bhi.z &&
          hi.z > blo.z) {
        report.add(file, objectPath, what + " would be inside \"" + o.path() + "\"");
        inside = true;
        return;
      }
    }
  });
  platform::RayHit ground;
  // The order matters: `ground.object` is read only after the ray has hit something. The distance
  // is measured from `at` itself, not from the bottom of the runner's box, and exactly 1.5 is
  // already too far.
  if (!physics.raycast(at, Vec3::down(), 200, ground) || !climbable(*ground.object, needs) ||
      !(ground.distance < 1.5f))
    report.add(file, objectPath, what + " would have no climbable ground within 1.5 below it");
}

}  // namespace

// Keeps going after a finding so that one run shows as much as possible, and fills `needs` on the
// way. Whatever the scene lacks leaves the default in `needs`, which the segment checks then work
// with.
void checkRaceScene(platform::Engine& engine, const std::string& file, Report& report,
                    RaceNeeds& needs) {
  std::vector<game::GameManager*> managers = everyComponent<game::GameManager>(engine);
  // Extra managers are reported once, and only the first one's wiring is checked.
  if (managers.size() > 1)
    report.add(file, managers[1]->object().path(), "a second GameManager; the race scene has one");
  const game::GameManager& gm = *managers.front();
  checkWiring(gm, file, report);
  for (const platform::Template* t : gm.Patterns) addUnique(needs.segments, t);

  std::vector<game::Player*> players = everyComponent<game::Player>(engine);
  if (players.size() != 1)
    report.add(file, "",
               "the race scene needs exactly one Player, it has " + std::to_string(players.size()));
  // With several players the count is reported and the first one supplies the box, prefixes and
  // templates.
  if (!players.empty()) {
    game::Player& player = *players.front();
    SceneObject& root = player.object();
    if (root.name() != game::kPlayerName)
      report.add(file, root.path(), "the player's runner root must be named \"Player\"");
    checkRunnerLayout(root, true, file, report);
    // Without a BoxCollider the default RunnerBox of 0.6 x 1.6 x 0.6 stays in use for the
    // placement checks.
    if (const auto* box = root.getComponent<platform::BoxCollider>())
      needs.runner = {box->size, box->center};
    needs.climbPrefixes = player.ClimbObjects;
    if (player.players.empty()) report.add(file, root.path(), "Player.players holds no outfit");
    if (player.Breclets.empty()) report.add(file, root.path(), "Player.Breclets holds no bracelet");
    for (const platform::Template* t : player.players) addUnique(needs.outfits, t);
    for (const platform::Template* t : player.Breclets) addUnique(needs.bracelets, t);
    // Looks at the player's own lists, because addUnique has already left the null entries out of
    // `needs`.
    if (std::count(player.players.begin(), player.players.end(), nullptr) ||
        std::count(player.Breclets.begin(), player.Breclets.end(), nullptr))
      report.add(file, root.path(),
                 "Player.players and Player.Breclets must not hold empty entries");
  }

  for (game::Enemy* rival : everyComponent<game::Enemy>(engine))
    checkRunnerLayout(rival->object(), false, file, report);
  // Placeholders may share models; addUnique keeps each template once across all of them.
  for (game::EnemyChange* change : everyComponent<game::EnemyChange>(engine)) {
    if (change->Enemies.empty())
      report.add(file, change->object().path(), "EnemyChange.Enemies holds no rival model");
    for (const platform::Template* t : change->Enemies) addUnique(needs.rivalModels, t);
  }

  SceneObject* chased = findAnywhere(engine, "ChasedEnemies");
  // When the object is missing, `chasedRivals` stays 0 and checkSegment leaves out its "Blocks"
  // rules, so one missing object does not bring a finding for every segment.
  if (!chased)
    report.add(file, "", "there is no \"ChasedEnemies\": the chased rivals are found by that name");
  else
    needs.chasedRivals = static_cast<int>(lastingChildren(*chased).size());
  if (!findAnywhere(engine, game::kRivalSpawns))
    report.add(file, "", "there is no \"Spawns\": rivals respawn at its children");
  if (!findAnywhere(engine, game::kFogBelow))
    report.add(file, "", "there is no \"VerticalFog\" below the course");

  std::vector<game::CameraFollow*> follow = everyComponent<game::CameraFollow>(engine);
  if (follow.empty()) {
    report.add(file, "", "there is no camera rig (an object with CameraFollow)");
  } else {
    SceneObject& rig = follow.front()->object();
    if (!follow.front()->target) report.add(file, rig.path(), "CameraFollow.target is not set");
    if (!rig.getComponent<platform::Animator>())
      report.add(file, rig.path(),
                 "the camera rig needs an Animator for its end-of-race animation");
    bool camera = false;
    // Looks at direct children only; a camera nested deeper under the rig does not satisfy this
    // rule.
    for (const auto& child : rig.children())
      camera = camera || child->getComponent<platform::Camera>();
    if (!camera)
      report.add(file, rig.path(), "the camera rig must be the parent of the main camera");
  }

  // One matching binding on any button is enough, even on an inactive one. It must have a target
  // that is a GameManager, name OffScripts and carry an argument equal to 1; the argument is
  // tested for presence before it is read.
  bool playControl = false;
  for (platform::Button* button : everyComponent<platform::Button>(engine))
    for (const auto& binding : button->onClick)
      playControl = playControl || (binding.target && binding.method == "OffScripts" &&
                                    binding.argument && *binding.argument == 1 &&
                                    dynamic_cast<game::GameManager*>(binding.target.get()));
  if (!playControl)
    report.add(file, "",
               "no control calls GameManager.OffScripts with true: the race cannot start");
}

// The segment must already be in the open scene with its transforms synced, because the placement
// checks cast rays into the physics world.
void checkSegment(platform::Engine& engine, SceneObject& segment, const std::string& file,
                  const RaceNeeds& needs, Report& report) {
  if (!segment.findChild("END"))
    report.add(file, segment.path(),
               "has no direct child named \"END\": the next segment and the finish line go there");

  int points = 0;
  // The tag sits on the parent, and each direct child is one respawn point. A tagged object
  // without children adds none.
  forEachObject(segment, [&](SceneObject& o) {
    if (o.tag() != game::kRespawnTag) return;
    for (const auto& point : o.children()) {
      // Counted before the placement is checked, so a badly placed point gets its own finding but
      // not the "no respawn point" one as well.
      ++points;
      checkPlacement(engine, segment, point->position(), "a runner respawned here", point->path(),
                     needs, file, report);
    }
  });
  if (points == 0)
    report.add(file, segment.path(),
               "has no respawn point (a child of an object tagged \"Respawn\")");

  if (needs.chasedRivals == 0) return;
  SceneObject* blocks = nullptr;
  forEachObject(segment, [&](SceneObject& o) {
    // Takes the first active match in walk order; an inactive "Blocks" is treated as absent.
    if (!blocks && o.name() == "Blocks" && o.activeInHierarchy()) blocks = &o;
  });
  if (!blocks) {
    report.add(file, segment.path(),
               "has no \"Blocks\": the chased rivals are placed on the first segment's blocks");
    return;
  }
  if (blocks->childCount() < needs.chasedRivals)
    report.add(file, blocks->path(),
               "has " + std::to_string(blocks->childCount()) + " blocks for " +
                   std::to_string(needs.chasedRivals) + " chased rivals");
  // Bounded by both counts: with 4 blocks and 6 rivals the shortage is reported once above, and
  // blocks 0 to 3 are still checked.
  for (int i = 0; i < std::min(blocks->childCount(), needs.chasedRivals); ++i) {
    // A spot at y 3 is tested as a runner at y 1. With the default box, the roof below must then
    // have its top above -0.5, to be within 1.5, and no higher than about 0.96, to stay clear of
    // the shrunken box.
    SceneObject* spot = blocks->child(i)->child(0);
    if (!spot) {
      report.add(file, blocks->child(i)->path(),
                 "a block needs a child 0, the chased rival's spot");
      continue;
    }
    // The race controller puts the chased rival 2 below the spot.
    checkPlacement(engine, segment, spot->position() - Vec3{0, 2, 0},
                   "chased rival " + std::to_string(i) + " placed here", spot->path(), needs, file,
                   report);
  }
}

}  // namespace content
