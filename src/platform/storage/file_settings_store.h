#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/storage/save_writer.h"
#include "platform/storage/settings_store.h"

namespace platform {

// The steps of a save, in order. A crash before Rename leaves the old file in place; a
// crash after it leaves the new one.
enum class SaveStep { WriteTemp, SyncTemp, Rename, SyncDir };

// Where a simulated crash stops every save of a store (tests only).
struct SaveCrash {
  SaveStep step = SaveStep::WriteTemp;
  // With WriteTemp: how many bytes of the new file reach the temporary file first.
  std::size_t bytesWritten = 0;
};

// Settings kept in <dataDir>/settings.json. A save takes a snapshot of the values and hands
// it to the store's writer thread, which writes a temporary file beside the file, syncs it
// and renames it over the old one, so a crash never leaves a torn store and the caller never
// waits on the disk. Destroying the store first writes what it was handed.
class FileSettingsStore final : public SettingsStore {
public:
  static constexpr const char* kFileName = "settings.json";
  static constexpr const char* kTempFileName = "settings.json.tmp";
  // Held while a save runs, so that two copies of the game on one folder take turns.
  static constexpr const char* kLockFileName = "settings.json.lock";

  // Creates dataDir when missing and loads the file. A file that reads as no settings is
  // renamed aside (see keptAside) and the store starts empty, so a damaged file neither
  // stops the game nor gets overwritten. A file that cannot be read at all is left alone
  // and every save fails with the reason: what it holds is unknown. With `crash` set, every save
  // stops at that point and leaves the files as a dying process would.
  explicit FileSettingsStore(std::filesystem::path dataDir,
                             std::optional<SaveCrash> crash = std::nullopt);

  ~FileSettingsStore() override;
  FileSettingsStore(const FileSettingsStore&) = delete;
  FileSettingsStore& operator=(const FileSettingsStore&) = delete;

  // Where an unreadable settings file was moved when this store opened, if it was.
  std::optional<std::filesystem::path> keptAside() const { return keptAside_; }
  std::filesystem::path filePath() const { return dataDir_ / kFileName; }

  // True when handed to the writer and its last write did not fail.
  [[nodiscard]] bool save() override;
  bool flush() override;

protected:
  void beforeChange() override;

private:
  void load();
  void keepAside(const std::filesystem::path& file);
  bool crashesAt(SaveStep step) const { return crash_ && crash_->step == step; }
  // One save of `bytes`, on the writer's thread; on failure, `reason` says why.
  bool writeFile(const std::string& bytes, std::string& reason) const;

  // Fixed once the store is open: the writer's thread reads them.
  const std::filesystem::path dataDir_;
  const std::optional<SaveCrash> crash_;
  std::optional<std::filesystem::path> keptAside_;
  std::optional<std::string> unreadable_;  // why the file could not be read at start
  std::unique_ptr<SaveWriter> writer_;     // last: it stops before the rest goes
};

}  // namespace platform
