#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// A stored setting is either a whole number or a text; the two kinds never convert.
using SettingValue = std::variant<int, std::string>;
using SettingEntry = std::pair<std::string, SettingValue>;

// The player's settings and progress. Changes live in memory until save(), so a batch of
// changes reaches storage together or not at all.
class SettingsStore {
public:
  virtual ~SettingsStore() = default;

  // Reading a key of the other kind gives the default, as a missing key does.
  int getInt(std::string_view key, int def = 0) const;
  std::string getString(std::string_view key, std::string_view def = "") const;
  // Setting a key replaces its value whatever kind it held before.
  void setInt(std::string_view key, int value);
  void setString(std::string_view key, std::string_view value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);

  // Every stored setting, sorted by key.
  std::vector<SettingEntry> entries() const;

  // Makes the current values durable. A store may write them later, off the caller's
  // thread: then true means they were handed over and the last write did not fail. The
  // player cannot be told of a failure, so it prints one line on stderr, and no more until
  // a save succeeds again; the next change hands the failed batch over again before it
  // applies, so that batch still reaches storage whole even if nobody saves again.
  [[nodiscard]] virtual bool save() = 0;
  // Waits until every save handed over is stored or has failed; false when the last one
  // failed. Called before the program ends and before another reader looks at the storage.
  virtual bool flush() { return true; }

protected:
  using Values = std::map<std::string, SettingValue, std::less<>>;

  SettingsStore() = default;
  SettingsStore(const SettingsStore&) = default;
  SettingsStore& operator=(const SettingsStore&) = default;

  // Runs before every change, while the values are still those of the last save.
  virtual void beforeChange() {}

  const Values& values() const { return values_; }
  void replaceValues(Values values) { values_ = std::move(values); }

private:
  Values values_;
};

// Keeps settings in memory only, saving at once; for tests, which check that the code under
// test saved.
class MemorySettingsStore final : public SettingsStore {
public:
  [[nodiscard]] bool save() override;
  int saveCount() const { return saveCount_; }
  // What the last save stored: what a program that quit right after it would read again.
  const std::vector<SettingEntry>& saved() const { return saved_; }

private:
  int saveCount_ = 0;
  std::vector<SettingEntry> saved_;
};

}  // namespace platform
