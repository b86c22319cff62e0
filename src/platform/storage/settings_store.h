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

  // Makes the current values durable; false when they could not be stored. The player
  // cannot be told, so a failure prints one line on stderr, and no more until a save
  // succeeds again. The next change retries the failed save before it applies, so the
  // batch that failed still reaches storage whole even if nobody saves again.
  [[nodiscard]] bool save();

protected:
  using Values = std::map<std::string, SettingValue, std::less<>>;

  SettingsStore() = default;
  SettingsStore(const SettingsStore&) = default;
  SettingsStore& operator=(const SettingsStore&) = default;

  // One attempt at storing the current values; on failure, `reason` says why.
  virtual bool write(std::string& reason) = 0;
  // Where the values are stored, as a failure report names it.
  virtual std::string location() const = 0;

  const Values& values() const { return values_; }
  void replaceValues(Values values) { values_ = std::move(values); }

private:
  bool attemptSave();
  void retryFailedSave();

  Values values_;
  bool retryPending_ = false;
  bool failureReported_ = false;
};

// Keeps settings in memory only; for tests, which check that the code under test saved.
class MemorySettingsStore final : public SettingsStore {
public:
  int saveCount() const { return saveCount_; }
  // What the last save stored: what a program that quit right after it would read again.
  const std::vector<SettingEntry>& saved() const { return saved_; }

protected:
  bool write(std::string& reason) override;
  std::string location() const override { return "memory"; }

private:
  int saveCount_ = 0;
  std::vector<SettingEntry> saved_;
};

}  // namespace platform
