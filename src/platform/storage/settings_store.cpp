/*
 * Keeps typed settings in a sorted map that can be searched by string_view without building a
 * string. The setters and deleteKey call beforeChange first, even when the value stays the same or
 * the key is absent. MemorySettingsStore saves by copying the map into a list, so later changes do
 * not alter what was saved.
 */
#include "platform/storage/settings_store.h"

namespace platform {

int SettingsStore::getInt(std::string_view key, int def) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return def;
  // get_if yields null instead of throwing when the variant holds text, so "5" stored as text
  // reads as def.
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
  beforeChange();
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
  beforeChange();
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = std::string(value);
  } else {
    values_.emplace(std::string(key), std::string(value));
  }
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::deleteKey(std::string_view key) {
  beforeChange();
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

std::vector<SettingEntry> SettingsStore::entries() const {
  return {values_.begin(), values_.end()};
}

bool MemorySettingsStore::save() {
  ++saveCount_;
  saved_ = entries();
  return true;
}

}  // namespace platform
