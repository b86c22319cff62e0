#include "platform/storage/file_settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { close(); }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  bool close() {
    if (fd_ < 0) return true;
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
  }

private:
  int fd_;
};

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool syncDir(const fs::path& dir) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.ok() && ::fsync(fd.get()) == 0;
}

// The file's bytes, or the reason it could not be read. Not being able to read a file says
// nothing about its content, so the caller must not treat it as damaged.
std::optional<std::string> readFile(const fs::path& file, std::string& error) {
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) {
    error = std::error_code(errno, std::system_category()).message();
    return std::nullopt;
  }
  std::string text;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n == 0) return text;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::error_code(errno, std::system_category()).message();
      return std::nullopt;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
}

// Two copies of the game on one data folder take turns: a save, and the start's removal of
// a leftover temporary file, hold this lock, so neither removes or rewrites the other's
// temporary file half-way. Without a lock file (a folder we cannot write) nothing is held,
// and the save fails on its own.
class FolderLock {
public:
  explicit FolderLock(const fs::path& dir)
      : fd_(::open((dir / FileSettingsStore::kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (!fd_.ok()) return;
    while (::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
  }

private:
  Fd fd_;  // closing it releases the lock
};

// Only an object of whole numbers that fit an int and texts counts as settings; anything
// else means the file is not ours or is damaged.
std::optional<std::map<std::string, SettingValue, std::less<>>> decode(const std::string& text) {
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  std::map<std::string, SettingValue, std::less<>> values;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      values.emplace(key, value.get<std::string>());
    } else if (value.is_number_unsigned()) {
      const auto n = value.get<std::uint64_t>();
      if (n > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
      values.emplace(key, static_cast<int>(n));
    } else if (value.is_number_integer()) {
      const auto n = value.get<std::int64_t>();
      if (n < INT_MIN || n > INT_MAX) return std::nullopt;
      values.emplace(key, static_cast<int>(n));
    } else {
      return std::nullopt;
    }
  }
  return values;
}

std::string encode(const std::vector<SettingEntry>& entries) {
  json doc = json::object();
  for (const auto& entry : entries)
    std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
  // Bad UTF-8 in a text is replaced rather than failing, or one bad name would stop every
  // later save of the player's progress.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string utcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &parts);
  return buf;
}

}  // namespace

FileSettingsStore::FileSettingsStore(fs::path dataDir, std::optional<SaveCrash> crash)
    : dataDir_(std::move(dataDir)), crash_(crash) {
  load();
  writer_ = std::make_unique<SaveWriter>(
      [this](const std::string& bytes, std::string& reason) { return writeFile(bytes, reason); },
      filePath().string());
}

// The writer goes first: it finishes the last save while everything it uses still exists.
FileSettingsStore::~FileSettingsStore() { writer_.reset(); }

bool FileSettingsStore::save() { return writer_->submit(encode(entries())); }

bool FileSettingsStore::flush() { return writer_->flush(); }

void FileSettingsStore::beforeChange() { writer_->retryFailed(); }

void FileSettingsStore::load() {
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  const FolderLock lock(dataDir_);
  // A temporary file is only ever a save that did not finish; the real file is intact.
  fs::remove(dataDir_ / kTempFileName, ec);

  const fs::path file = filePath();
  if (!fs::exists(fs::symlink_status(file, ec))) return;
  std::string error;
  const std::optional<std::string> text = readFile(file, error);
  if (!text) {
    // The player's progress may well be in there: never overwrite what could not be read.
    unreadable_ = "cannot read " + file.filename().string() + " (" + error + "), so it is left as it is";
    return;
  }
  if (auto values = decode(*text)) {
    replaceValues(std::move(*values));
  } else {
    keepAside(file);
  }
}

void FileSettingsStore::keepAside(const fs::path& file) {
  const std::string base = file.filename().string() + ".unreadable-" + utcStamp();
  std::error_code ec;
  fs::path target = dataDir_ / base;
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n)
    target = dataDir_ / (base + "-" + std::to_string(n));
  fs::rename(file, target, ec);
  if (!ec) keptAside_ = target;
}

bool FileSettingsStore::writeFile(const std::string& bytes, std::string& reason) const {
  if (unreadable_) {
    reason = *unreadable_;
    return false;
  }
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  const FolderLock lock(dataDir_);
  const fs::path temp = dataDir_ / kTempFileName;

  auto fail = [&](const char* step, std::error_code why) {
    reason = std::string(step) + " " + temp.filename().string() + ": " + why.message();
    fs::remove(temp, ec);
    return false;
  };
  auto lastError = [] { return std::error_code(errno, std::system_category()); };

  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd.ok()) return fail("cannot create", lastError());
  if (crashesAt(SaveStep::WriteTemp)) {
    writeAll(fd.get(), bytes.data(), std::min(crash_->bytesWritten, bytes.size()));
    reason = "stopped while writing, as a crash would";
    return false;
  }
  if (!writeAll(fd.get(), bytes.data(), bytes.size())) return fail("cannot write", lastError());
  if (crashesAt(SaveStep::SyncTemp)) {
    reason = "stopped before syncing, as a crash would";
    return false;
  }
  if (::fsync(fd.get()) != 0 || !fd.close()) return fail("cannot sync", lastError());
  if (crashesAt(SaveStep::Rename)) {
    reason = "stopped before renaming, as a crash would";
    return false;
  }
  std::error_code renamed;
  fs::rename(temp, filePath(), renamed);
  if (renamed) return fail("cannot rename", renamed);
  if (crashesAt(SaveStep::SyncDir)) {
    reason = "stopped before syncing the folder, as a crash would";
    return false;
  }
  // The new name is in place already; a failed folder sync only weakens durability
  // against power loss, so the save still counts.
  syncDir(dataDir_);
  return true;
}

}  // namespace platform
