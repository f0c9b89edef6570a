// The tool behind docs/tuning.md: it races the shipped race scene headless and prints one line
// per race (or a trace of chosen runners), for retuning the content. Run
//   build/release/rooftop_tuning_report
// with these environment variables: STAGE (3), SEED0 (1), SEEDS (5), SEG=segments/x.json (race
// that template alone, twice over), RUNON (let the rivals finish after the player), SUMMARY (one
// line per race), TRACE=Player,Rival_1 with EVERY (seconds), FROM, TO and TRACESEED, LOG.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/component_list.h"
#include "content/race_harness.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigid_body.h"
#include "platform/runtime/headless_run.h"
#include "rivals/enemy.h"
#include "runner/player.h"

namespace {
// Prints one trace line for the object called `who`. A name that finds no object prints nothing,
// so the other names of the same trace still get their lines.
void dump(platform::Engine& e, const char* who, double now) {
  platform::SceneObject* o = e.find(who);
  if (!o) return;
  auto* rb = o->getComponent<platform::RigidBody>();
  // Player and Enemy share the RunnerBody fields printed below, so either is read through the base
  // pointer. An object with neither keeps `b` null and its line ends after the velocity.
  game::RunnerBody* b = o->getComponent<game::Player>();
  if (!b) b = o->getComponent<game::Enemy>();
  auto p = o->position();
  auto v = rb->velocity();
  std::printf("%6.2f %-8s p(%6.2f %6.2f %7.2f) v(%5.2f %5.2f %5.2f)", now, who, p.x, p.y, p.z, v.x,
              v.y, v.z);
  if (b) {
    auto* a = b->animator();
    // For `air`, -1 means the runner has no animator; 0 and 1 are the flag itself.
    std::printf(" ot%d jc%d jcf%d cl%d tc%d L%d R%d LR%d air%d mult%.2f", b->Onetime, b->JumpCheck,
                b->JumpCheckForward, b->ClimbCheck, b->timeCheck, b->Left, b->Right, b->LeftRight,
                a ? a->getBool("On Air") : -1, b->multiplier);
  }
  std::printf("\n");
}
}  // namespace

int main() {
  app::registerAllComponents();
  platform::HeadlessRun run(ROOFTOP_TEST_ASSETS);
  auto engine = [&run]() -> platform::Engine& { return *run.engine; };
  // An unset variable takes its default. A set one goes through atoi, where text that is not a
  // number counts as 0, so SEEDS=x runs no race.
  int stage = std::getenv("STAGE") ? std::atoi(std::getenv("STAGE")) : 3;
  int seeds = std::getenv("SEEDS") ? std::atoi(std::getenv("SEEDS")) : 5;
  int seed0 = std::getenv("SEED0") ? std::atoi(std::getenv("SEED0")) : 1;
  const char* seg = std::getenv("SEG");
  const char* trace = std::getenv("TRACE");
  double every = std::getenv("EVERY") ? std::atof(std::getenv("EVERY")) : 0.1;
  double from = std::getenv("FROM") ? std::atof(std::getenv("FROM")) : 0;
  double to = std::getenv("TO") ? std::atof(std::getenv("TO")) : 1e9;
  for (int seed = seed0; seed < seed0 + seeds; ++seed) {
    content_test::RaceOptions o;
    o.stage = stage;
    o.seed = static_cast<unsigned long>(seed);
    // Only the presence of RUNON counts: RUNON=0 turns it on too.
    o.runOnAfterPlayer = std::getenv("RUNON") != nullptr;
    if (seg) o.patterns = std::vector<std::string>{seg, seg, seg};
    // Held by reference in the callback below, and declared inside the loop so that each seed's
    // trace starts afresh.
    double next = 0;
    const char* traceSeed = std::getenv("TRACESEED");
    if (trace && (!traceSeed || std::atoi(traceSeed) == seed))
      o.onFrame = [&](double now) {
        // The 1e-9 absorbs rounding, so a frame that falls due exactly at `next` is not put off to
        // the following one. The next time counts from the frame printed: with EVERY 0.1 and
        // frames 0.04 s apart, lines come at 0, 0.12 and 0.24.
        if (now + 1e-9 < next || now < from || now > to) return;
        next = now + every;
        char buf[256];
        // strtok overwrites the commas, so each frame cuts up a fresh copy and leaves `trace`
        // whole. Names beyond 255 characters are dropped, and strncpy adds no terminator when it
        // fills its count.
        std::strncpy(buf, trace, sizeof buf - 1);
        buf[sizeof buf - 1] = 0;
        for (char* t = std::strtok(buf, ","); t; t = std::strtok(nullptr, ","))
          dump(engine(), t, now);
      };
    auto r = content_test::runRace(engine(), o);
    if (std::getenv("SUMMARY")) {
      // If no rival finishes, these starting values are printed as they are: a best of 1e9 with no
      // name and a last of 0.
      double best = 1e9, worst = 0, stay = 0;
      int resp = 0, unfinished = 0;
      std::string bestName;
      for (const auto& x : r.runners) {
        if (x.isPlayer) continue;
        if (x.finishedAt < 0) {
          ++unfinished;
          continue;
        }
        if (x.finishedAt < best) {
          best = x.finishedAt;
          bestName = x.name;
        }
        worst = std::max(worst, x.finishedAt);
      }
      // Unlike the loop above, this one takes in the player and the unfinished runners.
      for (const auto& x : r.runners) {
        stay = std::max(stay, x.longestStay);
        resp = std::max(resp, x.respawns);
      }
      std::string course;
      for (int p : r.pattern) course += std::to_string(p) + " ";
      game::Player* pl = engine().findObjectOfType<game::Player>();
      double rivalMult = 0;
      int nr = 0;
      // The mean covers the Enemy components found after the race, not the entries of `r.runners`;
      // -1 is printed when there are none.
      for (game::Enemy* e : engine().findObjectsOfType<game::Enemy>()) {
        rivalMult += e->multiplier;
        ++nr;
      }
      std::printf("moves climb%d wl%d wr%d boost%d over%d ", r.moves.climbed, r.moves.wallRanLeft,
                  r.moves.wallRanRight, r.moves.boostJumped, r.moves.jumpOvers);
      std::printf("mult %.2f/%.2f ", pl ? pl->multiplier : -1.0, nr ? rivalMult / nr : -1.0);
      std::printf(
          "%s seed %3d course %-8s player %6.2f place %2d | best rival %6.2f (%s) last %6.2f "
          "unfinished %d | stay %5.2f respawns %d\n",
          seg ? seg : "", seed, course.c_str(), r.playerTime, r.playerPlace, best, bestName.c_str(),
          worst, unfinished, stay, resp);
      // The summary line replaces the full report below.
      continue;
    }
    std::printf("seed %d: player %.2f s place %d\n%s%s\n", seed, r.playerTime, r.playerPlace,
                r.describe().c_str(), std::getenv("LOG") ? r.log.c_str() : "");
  }
  return 0;
}
