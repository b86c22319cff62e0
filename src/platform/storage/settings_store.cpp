#include "platform/storage/settings_store.h"

#include <iostream>

namespace platform {

int SettingsStore::getInt(std::string_view key, int def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : def;
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(def);
}

void SettingsStore::setInt(std::string_view key, int value) {
  retryFailedSave();
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
  retryFailedSave();
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = std::string(value);
  } else {
    values_.emplace(std::string(key), std::string(value));
  }
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::deleteKey(std::string_view key) {
  retryFailedSave();
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

std::vector<SettingEntry> SettingsStore::entries() const {
  return {values_.begin(), values_.end()};
}

bool SettingsStore::save() {
  const bool saved = attemptSave();
  retryPending_ = !saved;
  return saved;
}

bool SettingsStore::attemptSave() {
  std::string reason;
  if (write(reason)) {
    failureReported_ = false;
    return true;
  }
  // A full disk fails every save in a row; one line says it, a line per spin would bury it.
  if (!failureReported_) {
    std::cerr << "slots: could not save settings to " << location() << ": " << reason << "\n";
    failureReported_ = true;
  }
  return false;
}

void SettingsStore::retryFailedSave() {
  // Once per failed save: while storage stays broken, every change of a batch must not
  // become another attempt.
  if (!retryPending_) return;
  retryPending_ = false;
  attemptSave();
}

bool MemorySettingsStore::write(std::string& /*reason*/) {
  ++saveCount_;
  saved_ = entries();
  return true;
}

}  // namespace platform
