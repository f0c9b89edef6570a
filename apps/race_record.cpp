/*
 * Writes a race record as one line of JSON and reads it back. Both directions use the same table
 * of outcome names, and the reader fetches each value by its key, so the order of keys does not
 * matter and extra ones are ignored. Bad JSON, a missing key or a wrong type all reach the caller
 * as RecordError.
 */
#include "apps/race_record.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

using Json = nlohmann::ordered_json;
using Outcome = RaceResult::Outcome;

struct OutcomeName {
  Outcome outcome;
  const char* name;
};
// These names are part of the line format: renaming one makes lines already written unreadable. An
// outcome without an entry would be written as "unfinished".
constexpr OutcomeName kOutcomes[] = {
    {Outcome::Win, "win"},
    {Outcome::Loss, "loss"},
    {Outcome::Unfinished, "unfinished"},
    {Outcome::Quit, "quit"},
    {Outcome::AllStagesDone, "all stages done"},
};

template <class T>
T field(const Json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end()) throw RecordError(std::string("no \"") + key + "\"");
  try {
    // Throws for text in place of a number, but converts between kinds of number: 2.5 read as an
    // int gives 2.
    return it->get<T>();
  } catch (const Json::exception&) {
    throw RecordError(std::string("\"") + key + "\" has the wrong type");
  }
}

}  // namespace

std::string RaceRecord::toLine() const {
  const char* outcome = "unfinished";
  for (const OutcomeName& o : kOutcomes)
    if (o.outcome == result.outcome) outcome = o.name;
  Json json = {
      {"stage", result.stage},
      {"race", race},
      {"seed", seed},
      {"place", result.placeNumber},
      {"time", result.seconds},
      {"falls", result.falls},
      {"stuck", result.stuck},
      {"winner", result.winner},
      {"rise", result.highestRise},
      {"riser", result.highestRiser},
      {"outcome", outcome},
      {"label", result.place},
      {"progress", result.progressPercent},
      {"steps", result.steps},
      {"limit", result.limit},
      {"run", runSeed},
  };
  // Without an indent dump puts everything on one line, and a line break inside a name is escaped.
  return json.dump();
}

RaceRecord RaceRecord::fromLine(const std::string& line) {
  Json json;
  try {
    json = Json::parse(line);
  } catch (const Json::exception&) {
    throw RecordError("not a line of JSON");
  }
  // Without this test a line such as [1] would be reported as lacking "run".
  if (!json.is_object()) throw RecordError("not a JSON object");
  RaceRecord r;
  r.runSeed = field<uint64_t>(json, "run");
  r.race = field<int>(json, "race");
  r.seed = field<uint64_t>(json, "seed");
  r.result.stage = field<int>(json, "stage");
  r.result.placeNumber = field<int>(json, "place");
  r.result.seconds = field<double>(json, "time");
  r.result.falls = field<int>(json, "falls");
  r.result.stuck = field<std::vector<std::string>>(json, "stuck");
  r.result.winner = field<std::string>(json, "winner");
  r.result.highestRise = field<float>(json, "rise");
  r.result.highestRiser = field<std::string>(json, "riser");
  r.result.place = field<std::string>(json, "label");
  r.result.progressPercent = field<int>(json, "progress");
  r.result.steps = field<long>(json, "steps");
  r.result.limit = field<double>(json, "limit");
  const std::string outcome = field<std::string>(json, "outcome");
  bool known = false;
  for (const OutcomeName& o : kOutcomes)
    if (outcome == o.name) {
      r.result.outcome = o.outcome;
      known = true;
    }
  if (!known) throw RecordError("unknown \"outcome\" \"" + outcome + "\"");
  if (r.race < 0) throw RecordError("\"race\" is negative");
  return r;
}

}  // namespace app
