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

  // Makes the current values durable; false when they could not be stored.
  virtual bool save() = 0;

protected:
  using Values = std::map<std::string, SettingValue, std::less<>>;

  SettingsStore() = default;
  SettingsStore(const SettingsStore&) = default;
  SettingsStore& operator=(const SettingsStore&) = default;

  const Values& values() const { return values_; }
  void replaceValues(Values values) { values_ = std::move(values); }

private:
  Values values_;
};

// Keeps settings in memory only; for tests, which check that the code under test saved.
class MemorySettingsStore final : public SettingsStore {
public:
  bool save() override;
  int saveCount() const { return saveCount_; }

private:
  int saveCount_ = 0;
};

}  // namespace platform
