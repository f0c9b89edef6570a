// Opening the file store: make sure the folder takes writes, open the store, and when the file
// is not a readable store, set it aside and start a fresh one.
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
  std::string probe = (folder / ".prefs-write-test-XXXXXX").string();
  int fd = ::mkstemp(probe.data());
  if (fd < 0)
    throw std::runtime_error("preferences: the folder \"" + folder.string() +
                             "\" cannot be written: " + std::strerror(errno));
  ::close(fd);
  ::unlink(probe.c_str());
}

// The notice is one line whatever SQLite's report or the path holds.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// A folder of the program's own beside the store, removed with what is in it.
class CheckFolder {
 public:
  explicit CheckFolder(const fs::path& folder) {
    std::string pattern = (folder / ".prefs-check-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("preferences: the folder \"" + folder.string() +
                               "\" cannot be written: " + std::strerror(errno));
    path_ = pattern;
  }
  ~CheckFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  CheckFolder(const CheckFolder&) = delete;
  CheckFolder& operator=(const CheckFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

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
    std::error_code failed;
    fs::copy_file(from, to, failed);
    if (failed)
      throw std::runtime_error("preferences: cannot read the store file \"" + from.string() +
                               "\": " + failed.message());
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

}  // namespace

std::unique_ptr<Preferences> openFilePreferences(const std::string& file, std::string* notice) {
  if (notice) notice->clear();
  if (file.empty()) throw std::runtime_error("preferences: no store file was given");
  const fs::path path(file);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  requireWritableFolder(folder);

  std::error_code error;
  fs::file_status status = fs::status(path, error);
  if (fs::exists(status) && !fs::is_regular_file(status))
    throw std::runtime_error("preferences: the store path \"" + file + "\" is not a file");
  const bool existed = fs::exists(status);

  // An existing file is checked on a copy first: the file itself is opened only once it is
  // known to be a sound store, so a damaged one is set aside with the very bytes the player had.
  std::optional<std::string> damage;
  SqlitePreferences::Rows kept;
  std::string strayNotice;
  if (existed) {
    // A file the system will not let this program write says nothing about what is in it.
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
      throw std::runtime_error("preferences: cannot use the store file \"" + file +
                               "\": the file cannot be written (" + std::strerror(errno) + ")");
    ::close(fd);
    moveStrayLogAside(path, strayNotice);
    // Another copy of the program may write the store while it is copied (a log folded into
    // the file halfway through the copy): a verdict of damage counts only when the files are
    // still the bytes that were checked.
    for (int attempt = 0; attempt < kCheckAttempts; ++attempt) {
      CheckFolder checking(folder);
      fs::path copy;
      kept.clear();
      if (!copyStore(path, checking.path(), copy)) {
        damage = "it is too large to be a preferences store";
        break;
      }
      const std::string checkedBytes = familyBytes(copy);
      SqlitePreferences::CheckResult checked = SqlitePreferences::check(copy.string());
      damage = checked.damage;
      if (checked.rowsSafe) kept = std::move(checked.rows);
      if (!damage || familyBytes(path) == checkedBytes) break;
    }
  }

  SqlitePreferences::OpenResult opened =
      damage ? SqlitePreferences::OpenResult(SqlitePreferences::Unreadable{*damage})
             : SqlitePreferences::open(file);
  bool setAsideDone = false;
  if (auto* unreadable = std::get_if<SqlitePreferences::Unreadable>(&opened)) {
    std::string reason = unreadable->reason;
    fs::path aside = setAside(path);
    opened = SqlitePreferences::open(file);
    if (std::holds_alternative<SqlitePreferences::Unreadable>(opened))
      throw std::runtime_error("preferences: cannot make a fresh store at \"" + file + "\"");
    setAsideDone = true;
    auto& fresh = *std::get<std::unique_ptr<SqlitePreferences>>(opened);
    Preferences::Transaction carry(fresh);
    for (const auto& [key, value] : kept) fresh.set(key, value);
    carry.commit();
    if (notice)
      *notice =
          oneLine("preferences: the store \"" + file + "\" could not be read (" + reason +
                  "); it was moved to \"" + aside.string() + "\" and a fresh store was started" +
                  (kept.empty() ? std::string(" (nothing in it could be read safely)")
                                : " keeping its " + std::to_string(kept.size()) + " values (" +
                                      keyList(kept) + ")"));
  }
  if (notice && !strayNotice.empty())
    *notice = oneLine(notice->empty() ? strayNotice : *notice + "; " + strayNotice);
  // A new store file is not durable before its folder entry is.
  if (!existed || setAsideDone) syncFolder(folder);
  return std::move(std::get<std::unique_ptr<SqlitePreferences>>(opened));
}

}  // namespace platform
