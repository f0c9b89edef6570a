#pragma once
// The preferences store: typed values by text key, read as "absent reads as X". A write is
// durable when the call returns; the writes of one game action go together in a Transaction.
// Keys are exact byte strings (letter case counts). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Preferences {
 public:
  enum class Type { Int, Float };
  struct Value {
    Type type = Type::Int;
    double number = 0;
  };

  virtual ~Preferences() = default;
  // The key's value and type; nullopt when it is not stored. Inside a transaction, the
  // transaction's own writes are seen. The file store throws std::runtime_error when the disk
  // cannot be read (never for a missing key).
  virtual std::optional<Value> get(std::string_view key) const = 0;
  // Replaces the key's value and type in one step: a later read sees either the old value or
  // the new one, never a mix. Throws std::invalid_argument for a value the store cannot hold
  // (see checkStorable); the file store throws std::runtime_error when the disk refuses the
  // write, and then the previous value stays. Outside a transaction the write is durable when
  // this returns; inside one, when the transaction commits.
  void set(std::string_view key, Value value);
  // Every key goes at once, or (the file store throws std::runtime_error) none does.
  void clear();
  // Every stored key, in byte order.
  virtual std::vector<std::string> keys() const = 0;

  // The writes of one game action, kept together: after a kill or a failure at any moment a
  // later read sees all of them or none. Made on the stack around the action's writes:
  //
  //   platform::Preferences::Transaction win(prefs);
  //   setLevelNo(prefs, ...); setKeys(prefs, ...);
  //   win.commit();  // durable when it returns
  //
  // Leaving the scope without commit() (an exception on the way) undoes every write made since
  // the transaction began. A transaction begun while another is open joins it: its commit()
  // commits nothing by itself, and the outermost commit() makes all of them durable at once.
  class Transaction {
   public:
    explicit Transaction(Preferences& prefs);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Throws std::runtime_error when the store cannot make the writes durable: then none of
    // them stays. Throws std::logic_error when a transaction inside this one was given up.
    void commit();

   private:
    Preferences& prefs_;
    bool done_ = false;
  };
  bool inTransaction() const { return depth_ > 0; }

  // Called after every durable commit: a set() or clear() outside a transaction, or the
  // outermost Transaction::commit(), the moments the file store also calls the hook of
  // store_written.h. Not called for a write that failed or was undone. One listener; an empty
  // function removes it. An exception it throws reaches the writer, whose write stays committed.
  void setCommitListener(std::function<void()> listener) { commitListener_ = std::move(listener); }

  // An int key read as an int; a float stored under it is truncated towards zero (and held to
  // the int range).
  int getInt(std::string_view key, int absent = 0) const;
  float getFloat(std::string_view key, float absent = 0) const;
  void setInt(std::string_view key, int value) {
    set(key, {Type::Int, static_cast<double>(value)});
  }
  void setFloat(std::string_view key, float value) {
    set(key, {Type::Float, static_cast<double>(value)});
  }
  bool has(std::string_view key) const { return get(key).has_value(); }

  // A stage's best finish, kept in a table of its own beside the keys: the shortest finishing
  // time (seconds of game time from the start to the finish line) and the best place (1 is
  // first). Stages are whole numbers; no key is involved.
  struct StageRecord {
    double bestTime = 0;
    int bestPlace = 0;
    bool operator==(const StageRecord&) const = default;
  };
  virtual std::optional<StageRecord> record(int stage) const = 0;
  // Every stage's record, by stage number.
  virtual std::vector<std::pair<int, StageRecord>> records() const = 0;
  // Replaces the stage's record, with the same durability as set(): inside a transaction it
  // commits with the rest of the action. Throws std::invalid_argument for a time that is not a
  // finite number of zero or more seconds, or a place below 1.
  void setRecord(int stage, StageRecord record);

 protected:
  // What each store does; the public operations above add the checks, the transaction depth
  // and the commit listener around them.
  virtual void write(std::string_view key, Value value) = 0;
  virtual void eraseAll() = 0;
  virtual void writeRecord(int stage, StageRecord record) = 0;
  virtual void beginTransaction() = 0;
  // Makes the open transaction's writes durable, or throws std::runtime_error having undone
  // them.
  virtual void commitTransaction() = 0;
  virtual void rollbackTransaction() = 0;
  // After every durable commit, before the listener (the file store tells store_written.h).
  virtual void afterCommit() {}

 private:
  void committed();

  int depth_ = 0;
  bool abandoned_ = false;  // a transaction inside the open one was left without commit()
  std::function<void()> commitListener_;
};

// "int" or "float", as the console writes them.
std::string_view typeName(Preferences::Type type);
std::optional<Preferences::Type> parseTypeName(std::string_view name);

// Throws std::invalid_argument naming the key when `value` cannot be stored: an int that is not
// a whole number within the int range, or a float that is not a number (NaN). Both stores apply
// it, so a value either store accepts reads back the same from the other.
void checkStorable(std::string_view key, Preferences::Value value);

// For tests and throw-away runs: the same interface, nothing on disk.
std::unique_ptr<Preferences> makeMemoryPreferences();

// The file store (SQLite) at `file`; missing folders on the way are made. A file that cannot be
// read as a store (not a database, damaged, another schema) is moved aside to a new name next
// to it (never over an existing file), `notice` receives one line naming both, and a fresh store
// is made in its place; otherwise `notice` is left empty. Throws std::runtime_error naming the
// path when the folder or the file cannot be written, or the file is held by another program:
// in those cases nothing on disk is changed.
std::unique_ptr<Preferences> openFilePreferences(const std::string& file,
                                                 std::string* notice = nullptr);
// The same, with each line for the player handed to `tell` as soon as it is true: a store set
// aside is told before the set-aside is marked finished, so that a stop between the two tells it
// again at the next start (which finishes what the stopped one began).
std::unique_ptr<Preferences> openFilePreferences(
    const std::string& file, const std::function<void(const std::string& line)>& tell);

}  // namespace platform
