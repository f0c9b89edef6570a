// Opening the file store: clear what stopped starts left, make sure the folder takes writes,
// finish a set-aside that a stopped start began, open the store, and when the file is not a
// readable store, set it aside and start a fresh one.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "platform/prefs/disk_calls.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/set_aside.h"
#include "platform/prefs/sqlite_preferences.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Creates the folder if needed and proves that a file can be made in it. Permission bits alone
// would not tell (they do not bind every user, and a read-only mount ignores them).
void requireWritableFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    throw std::runtime_error("preferences: cannot create the folder \"" + folder.string() +
                             "\": " + error.message());
  disk::OwnWork probe(folder, "write-test", disk::OwnWork::Kind::File);
}

// The notice is one line whatever SQLite's report or the path holds.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// Larger than this, a file is not a store of a few dozen values; it is set aside unread.
constexpr std::uintmax_t kLargestStore = 64u << 20;
constexpr const char* kSideSuffixes[] = {"-wal", "-journal"};

// Copies the store and its logs into `folder` under their own names. Throws naming the file when
// one cannot be read; false when the store is too large to be one.
bool copyStore(const fs::path& file, const fs::path& folder, fs::path& copy) {
  copy = folder / file.filename();
  std::error_code error;
  if (fs::file_size(file, error) > kLargestStore && !error) return false;
  auto copyOne = [&](const fs::path& from, const fs::path& to) {
    if (std::error_code failed = disk::copyFile(from, to))
      throw std::runtime_error("preferences: cannot check the store file \"" + from.string() +
                               "\" on a copy beside it: " + disk::describeError(failed.value()));
  };
  copyOne(file, copy);
  for (const char* suffix : kSideSuffixes) {
    fs::path side(file.native() + suffix);
    if (fs::exists(side, error)) copyOne(side, fs::path(copy.native() + suffix));
  }
  // The copies take the write check whatever the originals' permission bits.
  for (const auto& entry : fs::directory_iterator(folder))
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, error);
  return true;
}

constexpr int kCheckAttempts = 3;

// The bytes of a store file and its logs, one after another with their lengths.
std::string familyBytes(const fs::path& file) {
  std::string all;
  for (const std::string& suffix : {std::string(), std::string("-wal"), std::string("-journal")}) {
    std::ifstream in(file.native() + suffix, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    all += std::to_string(in ? bytes.size() : 0) + ":" + bytes;
  }
  return all;
}

// The first dozen keys carried over, for the notice.
std::string keyList(const SqlitePreferences::Rows& rows) {
  std::string names;
  size_t shown = 0;
  for (const auto& [key, value] : rows) {
    if (++shown > 12) return names + ", ...";
    names += (names.empty() ? "" : ", ") + key;
  }
  return names;
}

// A store of this version writes every change into its file and keeps no WAL log. One found
// beside it is another file's or one left from an earlier time: SQLite would read its pages
// into the store. An empty one goes; any other is moved aside whole and told.
void moveStrayLogAside(const fs::path& file, std::string& told) {
  const fs::path log(file.native() + "-wal");
  std::error_code error;
  if (!fs::exists(log, error) || !SqlitePreferences::keepsNoLog(file.string())) return;
  if (fs::file_size(log, error) == 0 && !error) {
    fs::remove(log, error);
    return;
  }
  const fs::path aside = setAsideStrayLog(log);
  told = "preferences: a log beside the store \"" + file.string() +
         "\" that was not its own was moved to \"" + aside.string() +
         "\"; everything saved in the store is kept";
}

struct CheckVerdict {
  std::optional<std::string> damage;  // why the file cannot be used as a store
  SqlitePreferences::Rows kept;       // its values, when they could be read safely
  std::vector<std::pair<int, Preferences::StageRecord>> keptRecords;  // its records, likewise
};

// Checks `file` with its side files on copies in a folder of this start's own.
CheckVerdict checkOnCopies(const fs::path& file, const fs::path& folder) {
  CheckVerdict verdict;
  std::error_code error;
  if (fs::file_size(file, error) == 0 && !error) {
    // A store holds its table from the moment it is made: an empty file lost what it had.
    verdict.damage = "it is empty (0 bytes)";
    return verdict;
  }
  // Another copy of the program may write the store while it is copied (a log folded into
  // the file halfway through the copy): a verdict of damage counts only when the files are
  // still the bytes that were checked.
  for (int attempt = 0; attempt < kCheckAttempts; ++attempt) {
    disk::OwnWork checking(folder, "check", disk::OwnWork::Kind::Folder);
    fs::path copy;
    verdict.kept.clear();
    verdict.keptRecords.clear();
    if (!copyStore(file, checking.path(), copy)) {
      verdict.damage = "it is too large to be a preferences store";
      break;
    }
    const std::string checkedBytes = familyBytes(copy);
    SqlitePreferences::CheckResult checked = SqlitePreferences::check(copy.string());
    verdict.damage = checked.damage;
    if (checked.rowsSafe) {
      verdict.kept = std::move(checked.rows);
      verdict.keptRecords = std::move(checked.records);
    }
    if (!verdict.damage || familyBytes(file) == checkedBytes) break;
  }
  return verdict;
}

// A fresh store with `rows` at `file`, where no file is: made whole under a name of this
// start's own and then renamed into place, so that a stop or a full disk on the way leaves no
// half-made store.
std::unique_ptr<Preferences> makeFreshStore(
    const fs::path& file, const SqlitePreferences::Rows& rows,
    const std::vector<std::pair<int, Preferences::StageRecord>>& records = {}) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  auto refuse = [&](const std::string& why) {
    return std::runtime_error("preferences: cannot make the store file \"" + file.string() +
                              "\": " + why);
  };
  disk::OwnWork made(folder, "new", disk::OwnWork::Kind::File);
  try {
    SqlitePreferences::OpenResult opened = SqlitePreferences::open(made.path().string(), true);
    auto& fresh = *std::get<std::unique_ptr<SqlitePreferences>>(opened);
    Preferences::Transaction carry(fresh);
    for (const auto& [key, value] : rows) fresh.set(key, value);
    for (const auto& [stage, record] : records) fresh.setRecord(stage, record);
    carry.commit();
  } catch (const std::exception& error) {
    std::string why = error.what();
    // The cause, without the name of the file it was made under.
    if (size_t colon = why.rfind("\": "); colon != std::string::npos) why = why.substr(colon + 3);
    throw refuse(why);
  }
  if (!disk::renameNoReplace(made.path(), file)) throw refuse(disk::describeError(errno));
  made.keep();
  disk::syncFolder(folder);
  SqlitePreferences::OpenResult opened = SqlitePreferences::open(file.string(), false);
  if (auto* unreadable = std::get_if<SqlitePreferences::Unreadable>(&opened))
    throw refuse("it changed as it was made (" + unreadable->reason + ")");
  return std::move(std::get<std::unique_ptr<SqlitePreferences>>(opened));
}

// What a set-aside has to finish, written beside the store before the file is moved: the name
// it is moved to and why.
struct SetAsideNote {
  std::string target;  // a file name in the store's folder
  std::string reason;
};
constexpr const char* kNoteHeader = "rooftop preferences set-aside 1";

fs::path notePath(const fs::path& file) {
  return fs::path(file.native() + ".set-aside");
}

void writeSetAsideNote(const fs::path& file, const SetAsideNote& note) {
  disk::writeDurably(notePath(file),
                     std::string(kNoteHeader) + "\n" + note.target + "\n" + note.reason + "\n");
}

void removeSetAsideNote(const fs::path& file) {
  disk::removeFile(notePath(file));
  disk::syncFolder(file.has_parent_path() ? file.parent_path() : fs::path("."));
}

// The note of a set-aside begun and not finished; nullopt when there is none. A note that does
// not read as one (it is written whole or not at all, so only a hand could make one) is removed.
std::optional<SetAsideNote> readSetAsideNote(const fs::path& file) {
  std::error_code error;
  if (!fs::exists(notePath(file), error)) return std::nullopt;
  std::ifstream in(notePath(file));
  std::string header;
  SetAsideNote note;
  std::getline(in, header);
  std::getline(in, note.target);
  std::getline(in, note.reason);
  const bool sound = in && header == kNoteHeader && !note.target.empty() &&
                     fs::path(note.target).filename() == note.target &&
                     note.target.rfind(file.filename().string() + ".corrupt-", 0) == 0;
  if (sound) return note;
  removeSetAsideNote(file);
  return std::nullopt;
}

// The rest of a set-aside once the file is at its new name: a fresh store with what could be
// read safely, the player told, the note removed. Null when the fresh store in place is not one
// (the normal opening then looks at it).
std::unique_ptr<Preferences> completeSetAside(const fs::path& file, const SetAsideNote& note,
                                              const std::function<void(const std::string&)>& say,
                                              bool resumed) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const fs::path target = folder / note.target;
  // What is kept comes from the set-aside file itself, checked as it was before the move.
  const CheckVerdict checked = checkOnCopies(target, folder);
  const SqlitePreferences::Rows& kept = checked.kept;
  std::unique_ptr<Preferences> store;
  std::error_code error;
  if (!fs::exists(file, error)) {
    store = makeFreshStore(file, kept, checked.keptRecords);
  } else {
    // Put in place by the start that stopped: only the notice and the note were left to do.
    SqlitePreferences::OpenResult opened = SqlitePreferences::open(file.string(), false);
    if (std::holds_alternative<SqlitePreferences::Unreadable>(opened)) {
      removeSetAsideNote(file);
      return nullptr;
    }
    store = std::move(std::get<std::unique_ptr<SqlitePreferences>>(opened));
  }
  // Told before the note goes: a stop in between tells it again at the next start.
  say("preferences: the store \"" + file.string() + "\" could not be read (" + note.reason +
      "); it was moved to \"" + target.string() + "\" and a fresh store was started" +
      (kept.empty()
           ? std::string(" (nothing in it could be read safely)")
           : " keeping its " + std::to_string(kept.size()) + " values (" + keyList(kept) + ")") +
      (checked.keptRecords.empty()
           ? std::string()
           : " and " + std::to_string(checked.keptRecords.size()) + " best times") +
      (resumed ? "; the start before stopped halfway through this, and this start finished it"
               : ""));
  removeSetAsideNote(file);
  return store;
}

// Moves an unreadable store aside and starts a fresh one, resumable from the note at any point.
std::unique_ptr<Preferences> setAsideAndStartAfresh(
    const fs::path& file, const std::string& reason,
    const std::function<void(const std::string&)>& say) {
  const SetAsideNote note{asideName(file).filename().string(), reason};
  writeSetAsideNote(file, note);
  moveFamily(file, (file.has_parent_path() ? file.parent_path() : fs::path(".")) / note.target);
  return completeSetAside(file, note, say, false);
}

// A note found at the start: finishes what the start that wrote it began. Null when there was
// nothing to finish (the file had not been moved yet), and the opening goes on as usual.
std::unique_ptr<Preferences> finishSetAside(const fs::path& file, const SetAsideNote& note,
                                            const std::function<void(const std::string&)>& say) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const fs::path target = folder / note.target;
  std::error_code error;
  if (!fs::exists(target, error)) {
    removeSetAsideNote(file);
    return nullptr;
  }
  // The fresh store appears whole under the store's name only after every side file moved: with
  // no store there, the side files beside it are still the set-aside file's.
  if (!fs::exists(file, error)) moveFamily(file, target);
  return completeSetAside(file, note, say, true);
}

}  // namespace

std::unique_ptr<Preferences> openFilePreferences(const std::string& file, std::string* notice) {
  if (notice) notice->clear();
  return openFilePreferences(file, [&](const std::string& line) {
    if (notice) *notice = notice->empty() ? line : *notice + "; " + line;
  });
}

std::unique_ptr<Preferences> openFilePreferences(
    const std::string& file, const std::function<void(const std::string&)>& tell) {
  if (file.empty()) throw std::runtime_error("preferences: no store file was given");
  const fs::path path(file);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  auto say = [&](const std::string& line) {
    if (tell) tell(oneLine(line));
  };
  requireWritableFolder(folder);
  disk::removeLeftovers(folder);

  std::error_code error;
  fs::file_status status = fs::status(path, error);
  if (fs::exists(status) && !fs::is_regular_file(status))
    throw std::runtime_error("preferences: the store path \"" + file + "\" is not a file");

  // A set-aside that a stopped start began is finished before anything else is looked at.
  if (std::optional<SetAsideNote> begun = readSetAsideNote(path))
    if (auto resumed = finishSetAside(path, *begun, say)) return resumed;

  status = fs::status(path, error);
  if (!fs::exists(status)) return makeFreshStore(path, {});

  // A file the system will not let this program write says nothing about what is in it.
  int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0)
    throw std::runtime_error("preferences: cannot use the store file \"" + file +
                             "\": the file cannot be written (" + std::strerror(errno) + ")");
  ::close(fd);
  std::string strayNotice;
  moveStrayLogAside(path, strayNotice);
  if (!strayNotice.empty()) say(strayNotice);

  // The file is checked on a copy first: the file itself is opened only once it is known to be
  // a sound store, so a damaged one is set aside with the very bytes the player had.
  CheckVerdict verdict = checkOnCopies(path, folder);
  if (!verdict.damage) {
    SqlitePreferences::OpenResult opened = SqlitePreferences::open(file, false);
    if (auto* store = std::get_if<std::unique_ptr<SqlitePreferences>>(&opened))
      return std::move(*store);
    // Changed between the check and the open: nothing of it is known to be safe.
    verdict = {std::get<SqlitePreferences::Unreadable>(opened).reason, {}, {}};
  }
  return setAsideAndStartAfresh(path, *verdict.damage, say);
}

}  // namespace platform
