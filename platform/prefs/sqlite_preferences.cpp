#include "platform/prefs/sqlite_preferences.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/prefs/store_written.h"

namespace platform {
namespace {

// Marks the file as this program's store ("RTPR"), so another program's database is told apart
// from ours before a single row is read.
constexpr int kApplicationId = 0x52545052;
// 1: the values alone (the first version); 2: every row carries a checksum (see kAddSums).
constexpr int kFormatVersion = 2;

// STRICT keeps a float 3.0 a float (a plain table would turn it into the integer 3); the CHECK
// ties the stored kind of each value to its declared type. Keys compare byte for byte.
constexpr const char* kCreateSchema = R"sql(
BEGIN IMMEDIATE;
CREATE TABLE prefs (
  key TEXT PRIMARY KEY NOT NULL,
  type TEXT NOT NULL CHECK (type IN ('int', 'float')),
  value ANY NOT NULL CHECK ((type = 'int' AND typeof(value) = 'integer') OR
                            (type = 'float' AND typeof(value) = 'real'))
) STRICT, WITHOUT ROWID;
PRAGMA application_id = 1381257298;
PRAGMA user_version = 1;
COMMIT;
)sql";

// The stages' best finishes, apart from the keys. Stores made before it get it when opened.
constexpr const char* kCreateRecords = R"sql(
CREATE TABLE IF NOT EXISTS records (
  stage INTEGER PRIMARY KEY NOT NULL,
  best_time REAL NOT NULL CHECK (best_time >= 0),
  best_place INTEGER NOT NULL CHECK (best_place >= 1)
) STRICT;
)sql";
static_assert(kApplicationId == 1381257298);

// Format 2: each row of both tables carries `sum`, a checksum of its key and value written with
// it, and the table `sums` holds each table's row count and the exclusive-or of its row sums,
// kept by triggers in the same statement as every change. A flipped bit in a value, a key or a
// type fails its row's sum; a row gone from a page fails the count and the total. SQL has no
// exclusive-or: (a | b) & ~(a & b) is one.
constexpr const char* kAddSums = R"sql(
ALTER TABLE prefs ADD COLUMN sum INTEGER NOT NULL DEFAULT 0;
ALTER TABLE records ADD COLUMN sum INTEGER NOT NULL DEFAULT 0;
CREATE TABLE sums (
  name TEXT PRIMARY KEY NOT NULL,
  rows INTEGER NOT NULL,
  total INTEGER NOT NULL
) STRICT, WITHOUT ROWID;
INSERT INTO sums VALUES ('prefs', (SELECT count(*) FROM prefs), 0),
                        ('records', (SELECT count(*) FROM records), 0);
CREATE TRIGGER prefs_added AFTER INSERT ON prefs BEGIN
  UPDATE sums SET rows = rows + 1, total = (total | new.sum) & ~(total & new.sum)
    WHERE name = 'prefs';
END;
CREATE TRIGGER prefs_changed AFTER UPDATE ON prefs BEGIN
  UPDATE sums SET total = (total | old.sum) & ~(total & old.sum) WHERE name = 'prefs';
  UPDATE sums SET total = (total | new.sum) & ~(total & new.sum) WHERE name = 'prefs';
END;
CREATE TRIGGER prefs_removed AFTER DELETE ON prefs BEGIN
  UPDATE sums SET rows = rows - 1, total = (total | old.sum) & ~(total & old.sum)
    WHERE name = 'prefs';
END;
CREATE TRIGGER records_added AFTER INSERT ON records BEGIN
  UPDATE sums SET rows = rows + 1, total = (total | new.sum) & ~(total & new.sum)
    WHERE name = 'records';
END;
CREATE TRIGGER records_changed AFTER UPDATE ON records BEGIN
  UPDATE sums SET total = (total | old.sum) & ~(total & old.sum) WHERE name = 'records';
  UPDATE sums SET total = (total | new.sum) & ~(total & new.sum) WHERE name = 'records';
END;
CREATE TRIGGER records_removed AFTER DELETE ON records BEGIN
  UPDATE sums SET rows = rows - 1, total = (total | old.sum) & ~(total & old.sum)
    WHERE name = 'records';
END;
PRAGMA user_version = 2;
)sql";

// The schema objects of each format, as sqlite_schema lists them (sorted).
using SchemaObjects = std::vector<std::pair<std::string, std::string>>;
const SchemaObjects kFormat1Objects = {{"table", "prefs"}};
const SchemaObjects kFormat1WithRecords = {{"table", "prefs"}, {"table", "records"}};
const SchemaObjects kFormat2Objects = {
    {"table", "prefs"},           {"table", "records"},           {"table", "sums"},
    {"trigger", "prefs_added"},   {"trigger", "prefs_changed"},   {"trigger", "prefs_removed"},
    {"trigger", "records_added"}, {"trigger", "records_changed"}, {"trigger", "records_removed"}};

// FNV-1a over bytes, 64 bits.
class RowSum {
 public:
  RowSum& add(const void* bytes, size_t size) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ at[i]) * 0x100000001b3ull;
    return *this;
  }
  RowSum& add(std::string_view text) {
    add(text.data(), text.size());
    return add("", 1);  // the end of the text, so that "ab" + "c" and "a" + "bc" differ
  }
  RowSum& add(std::int64_t number) { return add(&number, sizeof number); }
  RowSum& add(double number) {
    std::uint64_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    return add(&bits, sizeof bits);
  }
  sqlite3_int64 value() const {
    sqlite3_int64 signedValue;
    std::memcpy(&signedValue, &hash_, sizeof signedValue);
    return signedValue;
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

sqlite3_int64 valueSum(std::string_view key, Preferences::Value value) {
  RowSum sum;
  sum.add(key).add(typeName(value.type));
  if (value.type == Preferences::Type::Int)
    sum.add(static_cast<std::int64_t>(value.number));
  else
    sum.add(value.number);
  return sum.value();
}

sqlite3_int64 recordSum(sqlite3_int64 stage, double bestTime, sqlite3_int64 bestPlace) {
  return RowSum()
      .add(static_cast<std::int64_t>(stage))
      .add(bestTime)
      .add(static_cast<std::int64_t>(bestPlace))
      .value();
}

constexpr const char* kNoStore = "it is an empty database, holding no preferences";

// A failing SQLite call while the store is opened; sorted out by open().
struct SqliteError {
  int code;
  std::string message;
};

[[noreturn]] void raise(sqlite3* db, int code) {
  throw SqliteError{code, sqlite3_errmsg(db)};
}

bool isDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool isBusy(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) raise(db, rc);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // True while there is a row to read.
  bool step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    raise(db_, rc);
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) raise(db, rc);
}

int pragmaInt(sqlite3* db, const char* sql) {
  Statement statement(db, sql);
  return statement.step() ? sqlite3_column_int(statement.get(), 0) : 0;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
}

void bindKey(sqlite3_stmt* stmt, std::string_view key) {
  // A null pointer would bind SQL NULL; an empty key is still a key.
  const char* bytes = key.data() ? key.data() : "";
  sqlite3_bind_text(stmt, 1, bytes, static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Reads the value columns `typeColumn` and `typeColumn + 1` of the current row; nullopt when
// they do not hold a value this store could have written.
std::optional<Preferences::Value> readValue(sqlite3_stmt* stmt, int typeColumn) {
  std::optional<Preferences::Type> type = parseTypeName(columnText(stmt, typeColumn));
  if (!type) return std::nullopt;
  int kind = sqlite3_column_type(stmt, typeColumn + 1);
  if (*type == Preferences::Type::Int && kind == SQLITE_INTEGER) {
    sqlite3_int64 number = sqlite3_column_int64(stmt, typeColumn + 1);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
      return std::nullopt;
    return Preferences::Value{*type, static_cast<double>(number)};
  }
  if (*type == Preferences::Type::Float && kind == SQLITE_FLOAT)
    return Preferences::Value{*type, sqlite3_column_double(stmt, typeColumn + 1)};
  return std::nullopt;
}

// The time and place columns `column` and `column + 1` of a records row; nullopt for a record
// no race could have set (an infinite time written by another program), which reads as none
// rather than costing the player the rest of the store.
std::optional<Preferences::StageRecord> readRecord(sqlite3_stmt* stmt, int column) {
  const double time = sqlite3_column_double(stmt, column);
  const sqlite3_int64 place = sqlite3_column_int64(stmt, column + 1);
  if (!std::isfinite(time) || time < 0 || place < 1 || place > std::numeric_limits<int>::max())
    return std::nullopt;
  return Preferences::StageRecord{time, static_cast<int>(place)};
}

// Brings a store of the first format (or a fresh one) to the current one: the sums of every row,
// in one transaction.
void addSums(sqlite3* db) {
  exec(db, "BEGIN IMMEDIATE");
  try {
    exec(db, kAddSums);
    std::vector<std::pair<std::string, sqlite3_int64>> values;
    {
      Statement scan(db, "SELECT key, type, value FROM prefs");
      while (scan.step())
        if (std::optional<Preferences::Value> value = readValue(scan.get(), 1))
          values.emplace_back(columnText(scan.get(), 0),
                              valueSum(columnText(scan.get(), 0), *value));
    }
    Statement setSum(db, "UPDATE prefs SET sum = ?2 WHERE key = ?1");
    for (const auto& [key, sum] : values) {
      bindKey(setSum.get(), key);
      sqlite3_bind_int64(setSum.get(), 2, sum);
      setSum.step();
      sqlite3_reset(setSum.get());
    }
    std::vector<std::pair<sqlite3_int64, sqlite3_int64>> recordSums;
    {
      Statement scan(db, "SELECT stage, best_time, best_place FROM records");
      while (scan.step())
        recordSums.emplace_back(
            sqlite3_column_int64(scan.get(), 0),
            recordSum(sqlite3_column_int64(scan.get(), 0), sqlite3_column_double(scan.get(), 1),
                      sqlite3_column_int64(scan.get(), 2)));
    }
    Statement setRecordSum(db, "UPDATE records SET sum = ?2 WHERE stage = ?1");
    for (const auto& [stage, sum] : recordSums) {
      sqlite3_bind_int64(setRecordSum.get(), 1, stage);
      sqlite3_bind_int64(setRecordSum.get(), 2, sum);
      setRecordSum.step();
      sqlite3_reset(setRecordSum.get());
    }
    exec(db, "COMMIT");
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

enum class Contents { Empty, Store };

struct Inspected {
  std::variant<Contents, SqlitePreferences::Unreadable> verdict;
  int version = 0;
  // The values whose sums hold, when the only damage is values that fail theirs (or a row gone
  // missing): those can be carried into a fresh store.
  bool verifiedRows = false;
};

// True when the table `sums` holds `rows` and `total` for `table`.
bool totalsHold(sqlite3* db, const char* table, sqlite3_int64 rows, sqlite3_int64 total) {
  Statement sums(db, "SELECT rows, total FROM sums WHERE name = ?1");
  sqlite3_bind_text(sums.get(), 1, table, -1, SQLITE_STATIC);
  if (!sums.step()) return false;
  return sqlite3_column_int64(sums.get(), 0) == rows &&
         sqlite3_column_int64(sums.get(), 1) == total;
}

// Decides whether the open file is empty, this program's store, or something else (returned as
// the reason). Only reads. `rows` receives the values: all of them for a sound store, those
// whose sums hold when only sums fail.
Inspected inspect(sqlite3* db, SqlitePreferences::Rows* rows,
                  std::vector<std::pair<int, Preferences::StageRecord>>* records = nullptr) {
  using Unreadable = SqlitePreferences::Unreadable;
  Inspected result;
  // The first read of the file: a file that is not a database fails here.
  SchemaObjects objects;
  {
    Statement schema(db, "SELECT type, name FROM sqlite_schema ORDER BY type, name");
    while (schema.step())
      objects.emplace_back(columnText(schema.get(), 0), columnText(schema.get(), 1));
  }
  int applicationId = pragmaInt(db, "PRAGMA application_id");
  int version = pragmaInt(db, "PRAGMA user_version");
  result.version = version;
  auto unreadable = [&](std::string why) {
    result.verdict = Unreadable{std::move(why)};
    return result;
  };
  if (objects.empty() && applicationId == 0 && version == 0) {
    result.verdict = Contents::Empty;
    return result;
  }
  if (applicationId != kApplicationId) return unreadable("it is not a preferences store");
  if (version != 1 && version != kFormatVersion)
    return unreadable("its format version " + std::to_string(version) + " is not known");
  // The records table came later: a store of the first format made before it is still ours.
  const bool expected = version == 1 ? objects == kFormat1Objects || objects == kFormat1WithRecords
                                     : objects == kFormat2Objects;
  if (!expected) return unreadable("it does not hold the expected tables");
  {
    Statement check(db, "PRAGMA integrity_check");
    std::string verdict = check.step() ? columnText(check.get(), 0) : "no answer";
    if (verdict != "ok") return unreadable("it is damaged (" + verdict + ")");
  }
  const bool summed = version >= 2;
  Statement scan(db, summed ? "SELECT key, type, value, typeof(key), sum FROM prefs"
                            : "SELECT key, type, value, typeof(key) FROM prefs");
  SqlitePreferences::Rows read;
  std::string failed;
  sqlite3_int64 count = 0, total = 0;
  while (scan.step()) {
    std::optional<Preferences::Value> value = readValue(scan.get(), 1);
    const std::string key = columnText(scan.get(), 0);
    if (columnText(scan.get(), 3) != "text" || !value)
      return unreadable("it holds a damaged value under \"" + key + "\"");
    if (summed) {
      const sqlite3_int64 stored = sqlite3_column_int64(scan.get(), 4);
      ++count;
      total ^= stored;
      if (valueSum(key, *value) != stored) {
        failed += (failed.empty() ? "\"" : ", \"") + key + "\"";
        continue;
      }
    }
    read.emplace_back(key, *value);
  }
  bool totals = !summed || totalsHold(db, "prefs", count, total);
  if (summed) {
    Statement scanRecords(db, "SELECT stage, best_time, best_place, sum FROM records");
    sqlite3_int64 recordCount = 0, recordTotal = 0;
    while (scanRecords.step()) {
      sqlite3_stmt* row = scanRecords.get();
      const sqlite3_int64 stored = sqlite3_column_int64(row, 3),
                          stage = sqlite3_column_int64(row, 0);
      ++recordCount;
      recordTotal ^= stored;
      if (recordSum(stage, sqlite3_column_double(row, 1), sqlite3_column_int64(row, 2)) != stored) {
        failed += (failed.empty() ? "the record of stage " : ", the record of stage ") +
                  std::to_string(stage);
        continue;
      }
      std::optional<Preferences::StageRecord> record = readRecord(row, 1);
      if (records && record && stage >= std::numeric_limits<int>::min() &&
          stage <= std::numeric_limits<int>::max())
        records->emplace_back(static_cast<int>(stage), *record);
    }
    totals = totals && totalsHold(db, "records", recordCount, recordTotal);
  }
  if (rows) *rows = std::move(read);
  if (!failed.empty() || !totals) {
    result.verifiedRows = true;
    return unreadable(!failed.empty() ? "its checksums show a changed value under " + failed
                                      : "its checksums show a value gone missing");
  }
  result.verdict = Contents::Store;
  return result;
}

// A log beside the file (a WAL log of an earlier version, or the journal of a change cut short)
// may still hold pages on their way into it.
bool hasSideLog(const std::string& file) {
  for (const char* suffix : {"-wal", "-journal"}) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file + suffix, error);
    if (!error && size > 0) return true;
  }
  return false;
}

// A non-empty file that does not begin as every SQLite database does is turned down before
// SQLite sees it: SQLite, finding a log beside such a file, may rewrite or remove that log.
std::optional<std::string> headerProblem(const std::string& file) {
  static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;  // missing: opened (and made) by SQLite
  char header[sizeof kMagic] = {};
  in.read(header, sizeof header);
  std::streamsize got = in.gcount();
  if (got == 0) return std::nullopt;  // empty: a fresh store is made in it
  if (got < static_cast<std::streamsize>(sizeof header) ||
      std::memcmp(header, kMagic, sizeof kMagic) != 0)
    return "it is not a database";
  // The rest of the header: the page size, the page count and whether that count is current.
  unsigned char rest[100 - sizeof kMagic] = {};
  in.read(reinterpret_cast<char*>(rest), sizeof rest);
  if (in.gcount() != static_cast<std::streamsize>(sizeof rest)) return "it is cut short";
  auto at = [&](size_t offset, size_t bytes) {
    std::uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i) value = value << 8 | rest[offset - sizeof kMagic + i];
    return value;
  };
  std::uint64_t pageSize = at(16, 2) == 1 ? 65536 : at(16, 2);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    return "its header is damaged (page size " + std::to_string(pageSize) + ")";
  // With a log beside it, pages may still be on their way into the file; without one, the file
  // holds whole pages, and at least as many as its header counts when that count is current.
  if (hasSideLog(file)) return std::nullopt;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  if (size % pageSize != 0)
    return "it is cut short (" + std::to_string(size) + " bytes is not a whole number of " +
           std::to_string(pageSize) + "-byte pages)";
  const bool countCurrent = at(24, 4) == at(92, 4);
  if (countCurrent && at(28, 4) * pageSize > size)
    return "it is cut short (" + std::to_string(size / pageSize) + " of its " +
           std::to_string(at(28, 4)) + " pages)";
  return std::nullopt;
}

}  // namespace

bool SqlitePreferences::keepsNoLog(const std::string& file) {
  unsigned char header[20] = {};
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (in.gcount() != static_cast<std::streamsize>(sizeof header)) return false;
  // Bytes 18 and 19, the write and read versions: 1 for a rollback journal, 2 for WAL.
  return std::memcmp(header, "SQLite format 3", 16) == 0 && header[18] == 1 && header[19] == 1;
}

namespace {

struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

}  // namespace

SqlitePreferences::OpenResult SqlitePreferences::open(const std::string& file, bool makeSchema) {
  if (std::optional<std::string> problem = headerProblem(file)) return Unreadable{*problem};
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(file.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
  // Owns the connection until the store takes it; closing never writes to an unread file.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  auto refuse = [&](const std::string& why) -> std::runtime_error {
    return std::runtime_error("preferences: cannot use the store file \"" + file + "\": " + why);
  };
  if (rc != SQLITE_OK) throw refuse(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  if (sqlite3_db_readonly(raw, "main") == 1) throw refuse("the file cannot be written");
  // Another copy of the program writing at the same moment gets a short wait, not an error.
  sqlite3_busy_timeout(raw, 2000);
  // The file is outside the program's control: let its schema run nothing.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // Until the file is known to be a store, closing must not fold its log into it: a file set
  // aside keeps the bytes it had.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  try {
    Inspected inspected = inspect(raw, nullptr);
    if (auto* unreadable = std::get_if<Unreadable>(&inspected.verdict))
      return std::move(*unreadable);
    const bool empty = std::get<Contents>(inspected.verdict) == Contents::Empty;
    if (empty && !makeSchema) return Unreadable{kNoStore};
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // Durability of a returned write: see docs/preferences.md. A rollback journal puts every
    // commit into the store file itself before the write returns; EXTRA syncs the journal, the
    // file, and the folder once the journal is gone, so nothing acknowledged waits in a log
    // beside the file. A store an earlier version kept in WAL mode has its log folded in here.
    {
      Statement mode(raw, "PRAGMA journal_mode = DELETE");
      if (!mode.step() || columnText(mode.get(), 0) != "delete")
        throw refuse("it is in use by another program (its log cannot be folded in)");
    }
    exec(raw, "PRAGMA synchronous = EXTRA");
    if (empty) exec(raw, kCreateSchema);
    exec(raw, kCreateRecords);
    if (empty || inspected.version < kFormatVersion) addSums(raw);
    return std::unique_ptr<SqlitePreferences>(new SqlitePreferences(db.release(), file));
  } catch (const SqliteError& error) {
    if (isDamage(error.code)) return Unreadable{error.message};
    if (isBusy(error.code)) throw refuse("it is in use by another program (" + error.message + ")");
    throw refuse(error.message);
  }
}

SqlitePreferences::CheckResult SqlitePreferences::check(const std::string& copy) {
  CheckResult result;
  const bool hadLog = hasSideLog(copy);
  if (std::optional<std::string> problem = headerProblem(copy)) {
    result.damage = *problem;
    return result;
  }
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  if (rc != SQLITE_OK)
    throw std::runtime_error("preferences: cannot open a copy of the store at \"" + copy +
                             "\": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  try {
    Rows rows;
    Inspected inspected = inspect(raw, &rows, &result.records);
    if (auto* unreadable = std::get_if<Unreadable>(&inspected.verdict)) {
      result.damage = unreadable->reason;
      // A whole, sound file whose only fault is values that fail their sums: the others hold.
      if (inspected.verifiedRows) {
        result.rows = std::move(rows);
        result.rowsSafe = true;
      } else {
        result.records.clear();
      }
      return result;
    }
    // A store holds its table from the moment it is made: a database without one is no store.
    if (std::get<Contents>(inspected.verdict) == Contents::Empty) {
      result.damage = kNoStore;
      return result;
    }
    // A journal beside the copy was played back into it by the first read: only now can the
    // copy be held to whole pages.
    if (hadLog && !hasSideLog(copy))
      if (std::optional<std::string> problem = headerProblem(copy)) {
        result.damage = *problem;
        return result;
      }
    // Sound so far: every row was read from a whole file that passed the integrity check.
    result.rows = std::move(rows);
    result.rowsSafe = true;
    // The copy lies in a folder of this program's own: nobody else holds it, and the folder
    // takes writes. A write that fails here fails for what is in the file.
    exec(raw,
         "BEGIN IMMEDIATE;"
         "INSERT INTO prefs (key, type, value) VALUES ('(write check)', 'int', 0);"
         "DELETE FROM prefs WHERE key = '(write check)';"
         "COMMIT;");
    return result;
  } catch (const SqliteError& error) {
    const int primary = error.code & 0xff;
    const bool disk = error.code == SQLITE_IOERR_NOMEM || primary == SQLITE_FULL ||
                      primary == SQLITE_NOMEM ||
                      (primary == SQLITE_IOERR && error.code != SQLITE_IOERR_SHORT_READ);
    if (disk)
      throw std::runtime_error("preferences: cannot check a copy of the store at \"" + copy +
                               "\": " + error.message);
    result.damage = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_READONLY
                        ? "it refuses writes (" + error.message + ")"
                        : "it is damaged (" + error.message + ")";
    return result;
  }
}

SqlitePreferences::SqlitePreferences(sqlite3* db, std::string file)
    : db_(db), file_(std::move(file)) {
  get_ = prepare("SELECT type, value FROM prefs WHERE key = ?1");
  set_ = prepare(
      "INSERT INTO prefs (key, type, value, sum) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value, "
      "sum = excluded.sum");
  clear_ = prepare("DELETE FROM prefs");
  keys_ = prepare("SELECT key FROM prefs ORDER BY key");
  // IMMEDIATE: the write lock is taken (or waited for) at the start of the action, so a
  // transaction never fails halfway for a lock another program holds.
  begin_ = prepare("BEGIN IMMEDIATE");
  commit_ = prepare("COMMIT");
  rollback_ = prepare("ROLLBACK");
  getRecord_ = prepare("SELECT best_time, best_place FROM records WHERE stage = ?1");
  setRecord_ = prepare(
      "INSERT INTO records (stage, best_time, best_place, sum) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT (stage) DO UPDATE SET best_time = excluded.best_time, "
      "best_place = excluded.best_place, sum = excluded.sum");
  records_ = prepare("SELECT stage, best_time, best_place FROM records ORDER BY stage");
}

SqlitePreferences::~SqlitePreferences() {
  for (sqlite3_stmt* stmt :
       {get_, set_, clear_, keys_, begin_, commit_, rollback_, getRecord_, setRecord_, records_})
    sqlite3_finalize(stmt);
  // The last connection to close folds the log back into the file.
  sqlite3_close(db_);
}

sqlite3_stmt* SqlitePreferences::prepare(const char* sql) const {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    for (sqlite3_stmt* made :
         {get_, set_, clear_, keys_, begin_, commit_, rollback_, getRecord_, setRecord_, records_})
      sqlite3_finalize(made);
    std::string message = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    throw std::runtime_error("preferences: cannot prepare a statement on \"" + file_ +
                             "\": " + message);
  }
  return stmt;
}

// Why the last statement failed, as a player reads it.
std::string SqlitePreferences::whyNot() const {
  if (isBusy(sqlite3_extended_errcode(db_)))
    return std::string("it is in use by another program (") + sqlite3_errmsg(db_) + ")";
  return sqlite3_errmsg(db_);
}

void SqlitePreferences::fail(const std::string& what) const {
  throw std::runtime_error("preferences: " + what + " in \"" + file_ + "\": " + whyNot());
}

std::optional<Preferences::Value> SqlitePreferences::get(std::string_view key) const {
  ResetOnExit reset{get_};
  bindKey(get_, key);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) fail("cannot read \"" + std::string(key) + "\"");
  std::optional<Value> value = readValue(get_, 0);
  if (!value)
    throw std::runtime_error("preferences: a damaged value under \"" + std::string(key) +
                             "\" in \"" + file_ + "\"");
  return value;
}

void SqlitePreferences::write(std::string_view key, Value value) {
  requireOpenTransaction();
  ResetOnExit reset{set_};
  bindKey(set_, key);
  std::string_view type = typeName(value.type);
  sqlite3_bind_text(set_, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
  if (value.type == Type::Int)
    sqlite3_bind_int64(set_, 3, static_cast<sqlite3_int64>(value.number));
  else
    sqlite3_bind_double(set_, 3, value.number);
  sqlite3_bind_int64(set_, 4, valueSum(key, value));
  // One statement outside any open transaction commits on its own: when this returns, the
  // commit has been written and synced.
  if (sqlite3_step(set_) != SQLITE_DONE) fail("cannot write \"" + std::string(key) + "\"");
}

std::optional<Preferences::StageRecord> SqlitePreferences::record(int stage) const {
  ResetOnExit reset{getRecord_};
  sqlite3_bind_int64(getRecord_, 1, stage);
  int rc = sqlite3_step(getRecord_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) fail("cannot read the record of stage " + std::to_string(stage));
  return readRecord(getRecord_, 0);
}

std::vector<std::pair<int, Preferences::StageRecord>> SqlitePreferences::records() const {
  ResetOnExit reset{records_};
  std::vector<std::pair<int, StageRecord>> result;
  int rc;
  while ((rc = sqlite3_step(records_)) == SQLITE_ROW)
    if (auto record = readRecord(records_, 1))
      result.emplace_back(static_cast<int>(sqlite3_column_int64(records_, 0)), *record);
  if (rc != SQLITE_DONE) fail("cannot list the records");
  return result;
}

void SqlitePreferences::writeRecord(int stage, StageRecord record) {
  requireOpenTransaction();
  ResetOnExit reset{setRecord_};
  sqlite3_bind_int64(setRecord_, 1, stage);
  sqlite3_bind_double(setRecord_, 2, record.bestTime);
  sqlite3_bind_int64(setRecord_, 3, record.bestPlace);
  sqlite3_bind_int64(setRecord_, 4, recordSum(stage, record.bestTime, record.bestPlace));
  if (sqlite3_step(setRecord_) != SQLITE_DONE)
    fail("cannot write the record of stage " + std::to_string(stage));
}

void SqlitePreferences::eraseAll() {
  requireOpenTransaction();
  ResetOnExit reset{clear_};
  if (sqlite3_step(clear_) != SQLITE_DONE) fail("cannot clear the store");
}

void SqlitePreferences::afterCommit() {
  storeWritten();
}

void SqlitePreferences::requireOpenTransaction() const {
  // SQLite undoes the whole transaction on some failures (a full disk, an I/O error): a write
  // after that would commit on its own, apart from the rest of its action.
  if (inTransaction() && sqlite3_get_autocommit(db_))
    throw std::runtime_error("preferences: the change to \"" + file_ +
                             "\" was undone after a failed write");
}

void SqlitePreferences::beginTransaction() {
  ResetOnExit reset{begin_};
  if (sqlite3_step(begin_) != SQLITE_DONE) fail("cannot begin a change");
}

void SqlitePreferences::commitTransaction() {
  requireOpenTransaction();
  ResetOnExit reset{commit_};
  if (sqlite3_step(commit_) == SQLITE_DONE) return;
  const std::string message = whyNot();
  rollbackTransaction();
  throw std::runtime_error("preferences: cannot save the change in \"" + file_ + "\": " + message);
}

void SqlitePreferences::rollbackTransaction() {
  if (sqlite3_get_autocommit(db_)) return;  // already undone by SQLite
  ResetOnExit reset{rollback_};
  if (sqlite3_step(rollback_) != SQLITE_DONE) fail("cannot undo a change");
}

std::vector<std::string> SqlitePreferences::keys() const {
  ResetOnExit reset{keys_};
  std::vector<std::string> result;
  int rc;
  while ((rc = sqlite3_step(keys_)) == SQLITE_ROW) result.push_back(columnText(keys_, 0));
  if (rc != SQLITE_DONE) fail("cannot list the keys");
  return result;
}

}  // namespace platform
