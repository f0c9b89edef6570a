/*
 * Times a race by counting physics steps and keeps each stage's best time and best place.
 * RaceStarted() arms the counter, fixedUpdate() advances it, and stageEnded() stops it, merges the
 * result into the saved record and fills the end panel. ShowRecords() reads the saved records
 * afresh on each call, so it needs none of the race's own state.
 */
#include "records/race_records.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/text.h"
#include "race/place_suffix.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(RaceRecords)

void RaceRecords::describe(platform::Describe<RaceRecords>& d) {
  d.field("RaceTimeText", &RaceRecords::RaceTimeText);
  d.field("BestText", &RaceRecords::BestText);
  d.field("RecordsPanel", &RaceRecords::RecordsPanel);
  d.field("Rows", &RaceRecords::Rows);
  d.field("EmptyText", &RaceRecords::EmptyText);
  d.method("RaceStarted", &RaceRecords::RaceStarted);
  d.method("ShowRecords", &RaceRecords::ShowRecords);
}

namespace {

void setLabel(platform::SceneObject* row, int child, const std::string& text) {
  platform::SceneObject* label = row ? row->child(child) : nullptr;
  auto* t = label ? label->getComponent<platform::Text>() : nullptr;
  if (t) t->text = text;
}

}  // namespace

std::string RaceRecords::seconds(double time) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", time);
  return buf;
}

void RaceRecords::RaceStarted() {
  racing_ = true;
  steps_ = 0;
}

void RaceRecords::fixedUpdate() {
  if (racing_) ++steps_;
}

double RaceRecords::raceTime() const {
  return static_cast<double>(steps_) * engine().time().fixedDeltaTime();
}

void RaceRecords::stageEnded(int stage, int place) {
  if (!racing_) return;  // a finish without a start (a test calling the end): nothing to time
  racing_ = false;
  auto& prefs = engine().prefs();
  const double time = raceTime();
  const auto old = prefs.record(stage);
  newBest_ = !old || time < old->bestTime;
  // Time and place are bettered separately: a record of 40.00 s in place 3 and a race of 41.00 s
  // in place 1 leave 40.00 s and place 1. An equal time is no new best.
  platform::Preferences::StageRecord best{newBest_ ? time : old->bestTime,
                                          old ? std::min(old->bestPlace, place) : place};
  if (!old || !(best == *old)) prefs.setRecord(stage, best);
  if (RaceTimeText) RaceTimeText->text = seconds(time);
  if (BestText) BestText->text = newBest_ ? "new best!" : "best " + seconds(best.bestTime);
}

void RaceRecords::ShowRecords() {
  auto records = engine().prefs().records();
  // The highest stages first: the ones the player is racing now.
  std::reverse(records.begin(), records.end());
  for (size_t i = 0; i < Rows.size(); ++i) {
    platform::SceneObject* row = Rows[i].get();
    if (!row) continue;
    // Surplus rows are hidden; with more records than rows, the lowest stages drop off the end.
    row->setActive(i < records.size());
    if (i >= records.size()) continue;
    const auto& [stage, record] = records[i];
    setLabel(row, 0, "STAGE " + std::to_string(stage));
    setLabel(row, 1, seconds(record.bestTime));
    setLabel(row, 2, std::to_string(record.bestPlace) + placeSuffix(record.bestPlace));
  }
  if (EmptyText) EmptyText->setActive(records.empty());
  if (RecordsPanel) RecordsPanel->setActive(true);
}

}  // namespace game
