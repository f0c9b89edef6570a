/*
 * Carries out script lines against the engine and writes a JSON answer for each, stopping at the
 * first failure. run() hands a line to execute(), which calls dispatch() to pick the handler and
 * turns whatever standard exception comes out into a failed answer, so handlers simply throw.
 * Frames are run in step() alone, for both run and run-until. The finished_ flag is set by quit,
 * by step() and by execute(), and it stops the reading loop as well as a run in progress.
 */
#include "apps/console.h"

#include <cfloat>
#include <cmath>
#include <istream>
#include <ostream>
#include <stdexcept>

#include "apps/inspect_object.h"
#include "apps/object_lookup.h"
#include "apps/press_button.h"
#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_info.h"
#include "platform/core/value_limits.h"
#include "platform/prefs/preferences.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/services/local_ad_service.h"

namespace app {

namespace {

// A command that cannot be carried out; its message becomes the answer's "error".
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// For messages only: quotes already inside the text are not escaped.
std::string quote(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The counts include the command word itself, so "press OBJECT" is exactly 2 and run-until, with
// its optional timeout, is 3 to 4. Handlers call this before they index into words.
void expectWords(const std::vector<Token>& words, size_t least, size_t most, const char* usage) {
  if (words.size() < least || words.size() > most)
    throw CommandError(std::string("usage: ") + usage);
}

Answer ok() {
  Answer answer;
  answer["ok"] = true;
  return answer;
}

// Returns the first component of that kind in the object's own order, so a second one of the same
// kind cannot be reached by name. The result is never null: no match throws, with the kinds that
// are present listed to help correct the script. The object keeps ownership.
platform::Component* componentOfKind(const platform::SceneObject& object, std::string_view kind) {
  for (const auto& component : object.components())
    if (component->typeInfo().kind == kind) return component.get();
  std::string present;
  for (const auto& component : object.components())
    present += (present.empty() ? "" : ", ") + component->typeInfo().kind;
  throw CommandError(quote(object.path()) + " has no " + std::string(kind) + " component (it has " +
                     (present.empty() ? std::string("none") : present) + ")");
}

// The argument of `call`: true/false for a method taking a bool, a whole number for one taking
// an int, any number for one taking a float; none for one taking nothing.
platform::MethodArg methodArg(const platform::MethodInfo& method, const Token* word) {
  using Takes = platform::MethodInfo::Takes;
  using Kind = platform::MethodArg::Kind;
  const std::string name = quote(method.name);
  // A null word means that the script gave no argument. Both mismatches are refused, an argument
  // too many here and a missing one just below.
  if (method.takes == Takes::Nothing) {
    if (word) throw CommandError(name + " takes no argument");
    return platform::MethodArg::none();
  }
  if (!word) throw CommandError(name + " needs an argument");
  const std::string& text = word->text;
  switch (method.takes) {
    case Takes::Bool:
      if (text == "true") return {Kind::Bool, 1};
      if (text == "false") return {Kind::Bool, 0};
      throw CommandError(name + " takes true or false, not " + quote(text));
    case Takes::Int:
      // A double holds every 32-bit int exactly, so carrying the number this way loses nothing.
      if (auto whole = parseInt(text)) return {Kind::Int, static_cast<double>(*whole)};
      throw CommandError(name + " takes a whole number, not " + quote(text));
    case Takes::Float:
      // The method takes a float, so a number that only a double can hold, such as 1e39, is
      // refused here.
      if (auto number = parseNumber(text); number && std::fabs(*number) <= FLT_MAX)
        return {Kind::Float, *number};
      throw CommandError(name + " takes a number, not " + quote(text));
    // Not reached: a method that takes nothing has returned above.
    case Takes::Nothing:
      break;
  }
  return platform::MethodArg::none();
}

double roundedTime(double seconds) {
  return std::round(seconds * 1e6) / 1e6;
}

// Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s (0.6 of a frame) is 1, and 0.008 s
// (0.48) is none at all.
long framesFor(double seconds) {
  return std::lround(seconds * Console::kFramesPerSecond);
}

}  // namespace

// Neither pointer nor reference is owned; both must outlive the console.
Console::Console(platform::Engine& engine, platform::LocalAdService* ads)
    : engine_(engine), ads_(ads) {}

Answer Console::execute(std::string_view line) {
  try {
    Answer answer = dispatch(line);
    // A button, a method or a frame may have asked the game to quit.
    if (engine_.quitRequested()) finished_ = true;
    return answer;
  } catch (const std::exception& e) {
    // CommandError, a bad quote, a content fault from `set` or from a scene loaded during
    // `run`, a store that refused a write: all end the run the same way.
    Answer answer;
    answer["ok"] = false;
    answer["error"] = e.what();
    return answer;
  }
}

Answer Console::dispatch(std::string_view line) {
  // Only the first word is read at this point because the value of set may be JSON. Splitting the
  // whole line would strip its quotes and reject escapes such as \n, so set() gets the line
  // untouched and the other commands get their words.
  std::vector<Token> first = tokenize(line, 1);
  // Reached when execute() is called directly; run() skips blank lines before they get here.
  if (first.empty()) throw CommandError("empty command");
  const std::string& command = first[0].text;
  if (command == "set") return set(line);
  std::vector<Token> words = tokenize(line);
  if (command == "scene") return scene(words);
  if (command == "prefs") return prefs(words);
  if (command == "seed") return seed(words);
  if (command == "ads") return ads(words);
  if (command == "run") return run(words);
  if (command == "run-until") return runUntil(words);
  if (command == "press") return press(words);
  if (command == "call") return call(words);
  if (command == "move") return move(words);
  if (command == "inspect") return inspect(words);
  if (command == "log") return log(words);
  if (command == "quit") return quit(words);
  throw CommandError("unknown command " + quote(command) +
                     " (commands: scene, prefs, seed, ads, run, run-until, press, call, set, "
                     "move, inspect, log, quit)");
}

int Console::run(std::istream& in, std::ostream& out, std::ostream& err) {
  std::string line;
  long number = 0;
  // finished_ is tested first, so no further line is taken from the input after a quit.
  while (!finished_ && std::getline(in, line)) {
    // Blank and comment lines count too, so the number in an error message matches the script as
    // an editor shows it.
    ++number;
    // The carriage return counts as blank, so a script with Windows line ends has its empty lines
    // skipped as well.
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    Answer answer = execute(line);
    // Texts from scenes and logs are not checked for UTF-8; a bad byte must not end the run.
    out << answer.dump(-1, ' ', false, Answer::error_handler_t::replace) << '\n' << std::flush;
    if (!answer["ok"].get<bool>()) {
      // Cannot be npos, since a character that is not blank was found above.
      size_t end = line.find_last_not_of(" \t\r");
      err << "rooftop: script line " << number << " (" << line.substr(start, end - start + 1)
          << "): " << answer["error"].get<std::string>() << '\n';
      return 1;
    }
  }
  // Running out of input is a success, with or without a quit command.
  return 0;
}

// --- Commands ---------------------------------------------------------------------------------

Answer Console::scene(const std::vector<Token>& words) {
  expectWords(words, 1, 1, "scene");
  Answer answer = ok();
  answer["scene"] = engine_.sceneName();
  answer["index"] = engine_.sceneIndex();
  return answer;
}

Answer Console::prefs(const std::vector<Token>& words) {
  constexpr const char* usage = "prefs get KEY | prefs set KEY int|float VALUE | prefs clear";
  // Guards words[1] below; each action then checks its own exact count.
  if (words.size() < 2) throw CommandError(std::string("usage: ") + usage);
  platform::Preferences& store = engine_.prefs();
  const std::string& action = words[1].text;
  if (action == "clear") {
    expectWords(words, 2, 2, "prefs clear");
    store.clear();
    return ok();
  }
  // Used by both get and set, so the answer to set shows what the store holds afterwards and not
  // the text that was typed. A missing key is an ordinary answer with "absent", not a failure, and
  // so does not end the script.
  auto describe = [&store](const std::string& key) {
    Answer answer = ok();
    answer["key"] = key;
    std::optional<platform::Preferences::Value> value = store.get(key);
    if (!value) {
      answer["absent"] = true;
      return answer;
    }
    answer["type"] = std::string(platform::typeName(value->type));
    if (value->type == platform::Preferences::Type::Int)
      answer["value"] = static_cast<long long>(value->number);
    else
      answer["value"] = value->number;
    tidyNumbers(answer);
    return answer;
  };
  if (action == "get") {
    expectWords(words, 3, 3, "prefs get KEY");
    return describe(words[2].text);
  }
  if (action == "set") {
    expectWords(words, 5, 5, "prefs set KEY int|float VALUE");
    const std::string& key = words[2].text;
    // The type has to be spelled out because a value such as 3 would fit either one.
    std::optional<platform::Preferences::Type> type = platform::parseTypeName(words[3].text);
    if (!type) throw CommandError("the type is int or float, not " + quote(words[3].text));
    const std::string& text = words[4].text;
    if (*type == platform::Preferences::Type::Int) {
      std::optional<int> value = parseInt(text);
      if (!value) throw CommandError(key + ": an int key takes a whole number, not " + quote(text));
      store.setInt(key, *value);
    } else {
      std::optional<double> value = parseNumber(text);
      // Checked before the cast below, as converting a double outside the float range is
      // undefined.
      if (!value || std::fabs(*value) > FLT_MAX)
        throw CommandError(key + ": a float key takes a number, not " + quote(text));
      store.setFloat(key, static_cast<float>(*value));
    }
    return describe(key);
  }
  throw CommandError(std::string("usage: ") + usage);
}

Answer Console::seed(const std::vector<Token>& words) {
  expectWords(words, 2, 2, "seed N");
  std::optional<uint64_t> value = parseUnsigned(words[1].text);
  if (!value)
    throw CommandError("the seed is a whole number from 0 to 18446744073709551615, not " +
                       quote(words[1].text));
  engine_.random().setSeed(*value);
  Answer answer = ok();
  answer["seed"] = *value;
  return answer;
}

Answer Console::ads(const std::vector<Token>& words) {
  expectWords(words, 2, 2, "ads complete|close");
  const std::string& policy = words[1].text;
  if (policy != "complete" && policy != "close")
    throw CommandError("ads takes complete or close, not " + quote(policy));
  // Comes after the check of the word, so a misspelt policy is reported as such even in a run
  // without an ad service.
  if (!ads_) throw CommandError("this run has no local ad service");
  ads_->setPolicy(policy == "complete" ? platform::AdPolicy::Complete : platform::AdPolicy::Close);
  Answer answer = ok();
  answer["ads"] = policy;
  return answer;
}

// Accepts 0 up to and including kLongestRun, which is 86400 s or 5184000 frames. parseNumber has
// already refused nan and infinity, so the two comparisons cover every value left. The parameter
// what names the argument in the message.
long Console::frames(const Token& word, const char* what) const {
  std::optional<double> seconds = parseNumber(word.text);
  if (!seconds || *seconds < 0)
    throw CommandError(std::string(what) + " is a number of seconds from 0, not " +
                       quote(word.text));
  if (*seconds > kLongestRun)
    throw CommandError(std::string(what) + " " + word.text + " is longer than the " +
                       std::to_string(static_cast<long>(kLongestRun)) + " s one command may run");
  return framesFor(*seconds);
}

bool Console::step() {
  engine_.frame();
  // Checked after each frame so that the loops calling this stop at the frame in which the game
  // quit, not at the end of their count.
  if (engine_.quitRequested()) finished_ = true;
  return !finished_;
}

Answer Console::ranFor(long count) const {
  Answer answer = ok();
  answer["frames"] = count;
  answer["time"] = roundedTime(engine_.time().time());
  // Present only when the run is over, so a script's reader can tell a shortened run from a full
  // one.
  if (finished_) answer["quit"] = true;
  return answer;
}

Answer Console::run(const std::vector<Token>& words) {
  expectWords(words, 2, 2, "run SECONDS");
  long count = frames(words[1], "SECONDS");
  long done = 0;
  while (done < count && !finished_) {
    // Counted before the step, so the frame that quits is included: a game quitting in frame 10 of
    // "run 2" answers 10 frames, not 120. Here quitting early is still a success, unlike in
    // runUntil().
    ++done;
    step();
  }
  return ranFor(done);
}

Answer Console::runUntil(const std::vector<Token>& words) {
  expectWords(words, 3, 4, "run-until OBJECT active|inactive [TIMEOUT]");
  const std::string& name = words[1].text;
  const std::string& state = words[2].text;
  if (state != "active" && state != "inactive")
    throw CommandError("run-until waits for active or inactive, not " + quote(state));
  const bool wantActive = state == "active";
  long limit = words.size() == 4 ? frames(words[3], "TIMEOUT") : framesFor(kDefaultTimeout);
  // The object is looked up again before every frame: it may be made, shown or removed by the
  // frame before, or come with a newly loaded scene.
  auto met = [&] {
    // An object that is missing or about to be removed counts as inactive. A name that matches
    // nothing therefore satisfies "inactive" at once and can never satisfy "active" until such an
    // object appears.
    platform::SceneObject* object = lookUpObject(engine_, name);
    bool active = object && object->activeInHierarchy() && !object->removalPending();
    return active == wantActive;
  };
  long done = 0;
  // The state is tested before the first frame and again after the last. If it already holds, the
  // answer is 0 frames; with a timeout of 1, up to 60 frames run and the 61st test decides. As it
  // comes before the quit check, a state reached in the very frame that quits is a success.
  while (!met()) {
    if (finished_) throw CommandError("the game quit before " + quote(name) + " was " + state);
    // The "60" in the message is kDefaultTimeout written out; change the two together.
    if (done == limit)
      throw CommandError(quote(name) + " was not " + state + " within " +
                         (words.size() == 4 ? words[3].text : std::string("60")) + " s (" +
                         std::to_string(limit) + " frames)");
    ++done;
    step();
  }
  return ranFor(done);
}

// Throws instead of returning null, so handlers use the result directly. Each command looks its
// object up afresh and no reference is kept between lines, since frames may remove objects or
// change the scene.
platform::SceneObject& Console::object(const Token& word) const {
  platform::SceneObject* found = lookUpObject(engine_, word.text);
  if (!found)
    throw CommandError("no object " + quote(word.text) + " in the scene " +
                       quote(engine_.sceneName()));
  return *found;
}

Answer Console::press(const std::vector<Token>& words) {
  expectWords(words, 2, 2, "press OBJECT");
  // An empty text means that the click was taken; otherwise it is the reason for the refusal.
  std::string refused = pressButton(engine_, words[1].text);
  if (!refused.empty()) throw CommandError(refused);
  return ok();
}

Answer Console::call(const std::vector<Token>& words) {
  expectWords(words, 4, 5, "call OBJECT KIND METHOD [ARG]");
  platform::SceneObject& target = object(words[1]);
  platform::Component* component = componentOfKind(target, words[2].text);
  const platform::MethodInfo* method = component->typeInfo().method(words[3].text);
  if (!method)
    throw CommandError(words[2].text + " has no method " + quote(words[3].text) +
                       " that can be called by name");
  // The argument is checked against the method's declared type before the call, so a wrong one
  // fails with nothing called.
  platform::MethodArg arg = methodArg(*method, words.size() == 5 ? &words[4] : nullptr);
  method->call(*component, arg);
  return ok();
}

Answer Console::set(std::string_view line) {
  constexpr const char* usage = "usage: set OBJECT KIND FIELD VALUE";
  std::vector<Token> words = tokenize(line, 4);
  if (words.size() < 4) throw CommandError(usage);
  // The value is everything after the field name. In "set Cube Mover speed 2.5" the fourth word
  // ends at offset 20, which leaves " 2.5", trimmed to "2.5" below.
  std::string_view raw = line.substr(words[3].end);
  size_t start = raw.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) throw CommandError(usage);
  raw = raw.substr(start, raw.find_last_not_of(" \t\r\n") - start + 1);
  // JSON when it reads as JSON ([1, 2, 3], true, {"object": "Canvas"}, "two words"); any other
  // text is taken as a text value.
  platform::Json value;
  // 2.5 becomes a number while "2.5" in quotes stays text. Only a ContentError leads to the
  // plain-text reading; any other exception fails the command.
  try {
    value = platform::SceneLoader::parseJson(raw, "the value");
  } catch (const platform::ContentError&) {
    value = std::string(raw);
  }

  platform::SceneObject& target = object(words[1]);
  platform::Component* component = componentOfKind(target, words[2].text);
  // Looked up first so that an unknown field gets the console's own message, and kept to read the
  // value back after the change.
  const platform::FieldInfo* field = component->typeInfo().field(words[3].text);
  if (!field) throw CommandError(words[2].text + " has no field " + quote(words[3].text));
  platform::SceneLoader::setField(engine_, target, words[2].text, words[3].text, value);
  Answer answer = ok();
  // Written from the component, so the answer shows what the field holds now, which need not look
  // like the text given.
  answer["value"] = Answer(field->write(*component));
  tidyNumbers(answer);
  return answer;
}

Answer Console::move(const std::vector<Token>& words) {
  expectWords(words, 5, 5, "move OBJECT X Y Z");
  float xyz[3];
  // All three numbers are checked before the object is touched, so a bad Z does not leave it half
  // moved. The coordinates start at words[2], after the command and the object.
  for (int i = 0; i < 3; ++i) {
    std::optional<double> number = parseNumber(words[static_cast<size_t>(i) + 2].text);
    if (!number || std::fabs(*number) > platform::kWorldBound)
      throw CommandError("move takes three numbers X Y Z, each within ±" +
                         std::to_string(static_cast<long>(platform::kWorldBound)) + "; " +
                         quote(words[static_cast<size_t>(i) + 2].text) + " is not one");
    xyz[i] = static_cast<float>(*number);
  }
  platform::SceneObject& target = object(words[1]);
  target.setPosition(platform::Vec3{xyz[0], xyz[1], xyz[2]});
  // Read back so that the answer gives the position the object reports, not the one requested.
  platform::Vec3 p = target.position();
  Answer answer = ok();
  answer["position"] = Answer::array({p.x, p.y, p.z});
  tidyNumbers(answer);
  return answer;
}

Answer Console::inspect(const std::vector<Token>& words) {
  expectWords(words, 2, 2, "inspect OBJECT");
  Answer answer = ok();
  Answer picture = inspectObject(object(words[1]));
  // The entries join an answer that already has "ok", so an entry of that name in the picture
  // would overwrite it.
  for (auto& item : picture.items()) answer[item.key()] = std::move(item.value());
  return answer;
}

Answer Console::log(const std::vector<Token>& words) {
  expectWords(words, 1, 1, "log");
  Answer answer = ok();
  answer["lines"] = engine_.log().takeNew();
  return answer;
}

Answer Console::quit(const std::vector<Token>& words) {
  expectWords(words, 1, 1, "quit");
  // run() writes this command's answer before it tests the flag again, so quit is answered too.
  finished_ = true;
  return ok();
}

}  // namespace app
