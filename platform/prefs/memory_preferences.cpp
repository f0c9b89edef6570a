// The in-memory store: the file store's behaviour without a file.
#include <functional>
#include <map>
#include <utility>

#include "platform/prefs/preferences.h"

namespace platform {
namespace {

class MemoryPreferences final : public Preferences {
 public:
  std::optional<Value> get(std::string_view key) const override {
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }

  std::optional<StageRecord> record(int stage) const override {
    auto found = records_.find(stage);
    if (found == records_.end()) return std::nullopt;
    return found->second;
  }
  std::vector<std::pair<int, StageRecord>> records() const override {
    return {records_.begin(), records_.end()};
  }

  std::vector<std::string> keys() const override {
    std::vector<std::string> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) result.push_back(key);
    return result;
  }

 protected:
  void write(std::string_view key, Value value) override {
    values_.insert_or_assign(std::string(key), value);
  }
  void eraseAll() override { values_.clear(); }
  void writeRecord(int stage, StageRecord record) override { records_[stage] = record; }
  // The values as they were when the transaction began, put back when it is undone.
  void beginTransaction() override {
    before_ = values_;
    recordsBefore_ = records_;
  }
  void commitTransaction() override {
    before_.clear();
    recordsBefore_.clear();
  }
  void rollbackTransaction() override {
    values_ = std::move(before_);
    records_ = std::move(recordsBefore_);
    before_.clear();
    recordsBefore_.clear();
  }

 private:
  // std::string compares bytes as unsigned chars, the same order as the file store's keys.
  using Values = std::map<std::string, Value, std::less<>>;
  Values values_;
  Values before_;
  std::map<int, StageRecord> records_;
  std::map<int, StageRecord> recordsBefore_;
};

}  // namespace

std::unique_ptr<Preferences> makeMemoryPreferences() {
  return std::make_unique<MemoryPreferences>();
}

}  // namespace platform
