/*
 * Checks that saved settings survive damage, crashes, blocked storage and a second store on the
 * same folder. A store loads its file when opened, keeps changes in memory, and on save hands a
 * snapshot to be written in the background. Hence save returning true means only that the snapshot
 * was accepted; flush waits for the write and tells how it went. Tests therefore flush or destroy
 * a store before they look at the disk, then open another store to see what was kept. The
 * SaveWriter tests at the end replace the disk with a storage that can be held or broken, which
 * makes the timing exact.
 */
#include "platform/storage/file_settings_store.h"
#include "platform/storage/save_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is closed and its bytes are in the file when the statement
// ends. The parent folder must exist already, as a stream does not create one.
void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Binary mode keeps the bytes as they are, which the kept-aside tests compare. A file that cannot
// be opened reads as an empty string.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes over std::cerr while it lives, so a test can read the store's reports.
class StderrCapture {
public:
  // Members are initialised in the order of declaration, so text_ has to stay declared before
  // previous_: its buffer is installed here while previous_ takes the old one.
  StderrCapture() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
  // The old buffer goes back before text_ is destroyed; otherwise std::cerr would keep a pointer
  // to a dead buffer.
  ~StderrCapture() { std::cerr.rdbuf(previous_); }
  // A copy would restore the old buffer a second time.
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // The lines printed since the last take.
  std::vector<std::string> take() {
    std::vector<std::string> lines;
    std::istringstream in(text_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    text_.str({});
    return lines;
  }

private:
  std::ostringstream text_;
  std::streambuf* previous_;
};

class FileSettingsStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised names hold a '/'
    // The process id and the test name keep runs in parallel out of each other's folders. The
    // folder is removed first in case an earlier run left one under the same name.
    root_ = fs::path(::testing::TempDir()) /
            ("slots-settings-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(root_);
    // The data folder is named but not created. Tests rely on this to see the store create it, or
    // to put a file in its place.
    dir = root_ / "data";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path file() const { return dir / FileSettingsStore::kFileName; }
  fs::path temp() const { return dir / FileSettingsStore::kTempFileName; }

  // A folder with content where the temporary file goes makes every save fail, even for
  // root, whom file modes would not stop.
  void blockSaves() const { fs::create_directories(temp() / "blocker"); }
  // The blocker sits inside the folder, so the whole tree has to go, not just the top entry.
  void unblockSaves() const { fs::remove_all(temp()); }

  // A set makes the comparison independent of the order in which the folder lists its files. The
  // folder must exist, or the iterator throws.
  std::set<std::string> filesInDir() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }

  fs::path dir;

private:
  fs::path root_;
};

TEST_F(FileSettingsStoreTest, MissingFolderIsCreatedAndStartsEmpty) {
  FileSettingsStore store(dir);
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_TRUE(store.entries().empty());
  EXPECT_EQ(store.keptAside(), std::nullopt);
  EXPECT_EQ(store.filePath(), file());
}

TEST_F(FileSettingsStoreTest, SavedValuesComeBackWithTheirKinds) {
  const std::vector<SettingEntry> values = {
      {"", SettingValue(std::string("empty key"))},
      {"coins", SettingValue(6000000)},
      {"lowest", SettingValue(INT_MIN)},
      {"highest", SettingValue(INT_MAX)},
      {"name", SettingValue(std::string("Zoë \"the\" \\ player\n\t"))},
      {"digits", SettingValue(std::string("42"))},
      {"blank", SettingValue(std::string())},
  };
  {
    FileSettingsStore store(dir);
    for (const auto& [key, value] : values) {
      // The setter follows the kind held by the variant, so the text "42" is stored as text and
      // not as a number.
      if (const int* n = std::get_if<int>(&value)) store.setInt(key, *n);
      else store.setString(key, std::get<std::string>(value));
    }
    ASSERT_TRUE(store.save());
  }
  FileSettingsStore reopened(dir);
  std::vector<SettingEntry> expected = values;
  // entries() returns the values in key order, while the list above is written in another order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(reopened.entries(), expected);
  // A value of the other kind is not converted: "digits" holds the text "42", so getInt returns
  // the fallback -1.
  EXPECT_EQ(reopened.getInt("digits", -1), -1);
  // No temporary file is left behind; the lock file stays for the next save.
  EXPECT_EQ(filesInDir(), (std::set<std::string>{FileSettingsStore::kFileName, FileSettingsStore::kLockFileName}));
}

TEST_F(FileSettingsStoreTest, OnlySavedChangesReachTheFile) {
  {
    FileSettingsStore store(dir);
    store.setInt("kept", 1);
    store.setInt("dropped", 2);
    ASSERT_TRUE(store.save());
    // The snapshot was taken by the save above, so neither this deletion nor the new key belongs
    // to it. Closing the store does not save them: the file keeps dropped at 2.
    store.deleteKey("dropped");
    store.setInt("unsaved", 3);
  }
  FileSettingsStore reopened(dir);
  EXPECT_EQ(reopened.getInt("kept"), 1);
  EXPECT_EQ(reopened.getInt("dropped"), 2);
  EXPECT_FALSE(reopened.hasKey("unsaved"));
}

TEST_F(FileSettingsStoreTest, BadUtf8TextStillSaves) {
  {
    FileSettingsStore store(dir);
    // The byte 0xFF never occurs in UTF-8. It is stored as the replacement character U+FFFD, whose
    // bytes are EF BF BD, so that one bad byte does not cost the player the other values.
    store.setString("name", "bad \xff byte");
    store.setInt("coins", 7);
    ASSERT_TRUE(store.save());
  }
  FileSettingsStore reopened(dir);
  EXPECT_EQ(reopened.keptAside(), std::nullopt);
  EXPECT_EQ(reopened.getInt("coins"), 7);
  EXPECT_EQ(reopened.getString("name"), "bad \xEF\xBF\xBD byte");
}

class UnreadableFile : public FileSettingsStoreTest,
                       public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableFile, IsKeptAsideAndAFreshStoreStarts) {
  fs::create_directories(dir);
  writeText(file(), GetParam());
  FileSettingsStore store(dir);
  EXPECT_TRUE(store.entries().empty());
  ASSERT_TRUE(store.keptAside().has_value());
  EXPECT_EQ(store.keptAside()->parent_path(), dir);
  // rfind with position 0 finds the prefix only at the very start, so this is a starts-with check
  // that leaves the rest of the name open.
  EXPECT_EQ(store.keptAside()->filename().string().rfind("settings.json.unreadable-", 0), 0u);
  EXPECT_EQ(readText(*store.keptAside()), GetParam());
  // The damaged file was moved, not copied, so the save below writes a new file and cannot destroy
  // the old bytes.
  EXPECT_FALSE(fs::exists(file()));

  store.setInt("coins", 5);
  ASSERT_TRUE(store.save());
  ASSERT_TRUE(store.flush());
  FileSettingsStore reopened(dir);
  EXPECT_EQ(reopened.getInt("coins"), 5);
  EXPECT_EQ(reopened.keptAside(), std::nullopt);
}

// The cases are an empty file, cut-off or foreign text, JSON that is not an object, and values
// that are neither text nor an int. 2147483648 is one above INT_MAX and -2147483649 one below
// INT_MIN. A single bad value sets the whole file aside.
INSTANTIATE_TEST_SUITE_P(BrokenOrForeign, UnreadableFile,
                         ::testing::Values("", "{", "{\"coins\": 5", "not json", "[1, 2]",
                                           "\"text\"", "42", "{\"coins\": 1.5}",
                                           "{\"sound\": true}", "{\"coins\": null}",
                                           "{\"coins\": 2147483648}",
                                           "{\"coins\": -2147483649}",
                                           "{\"coins\": 18446744073709551615}",
                                           "{\"nested\": {}}", "{\"list\": []}"));

TEST_F(FileSettingsStoreTest, KeepingAsideNeverOverwritesAnEarlierKeptFile) {
  fs::create_directories(dir);
  writeText(file(), "first damage");
  // The store is a temporary that is gone after this statement, so the next one opens the folder
  // afresh. The two files are set aside moments apart and still need different names.
  const auto first = FileSettingsStore(dir).keptAside();
  writeText(file(), "second damage");
  const auto second = FileSettingsStore(dir).keptAside();
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(readText(*first), "first damage");
  EXPECT_EQ(readText(*second), "second damage");
}

TEST_F(FileSettingsStoreTest, AFileThatCannotBeReadIsLeftAloneAndNeverOverwritten) {
  // A folder where the file should be reads as an error, not as content.
  fs::create_directories(file() / "progress");
  FileSettingsStore store(dir);
  // Nothing is set aside, since an unreadable file may still hold good progress. The store runs on
  // in memory and refuses to write instead.
  EXPECT_EQ(store.keptAside(), std::nullopt);
  store.setInt("coins", 5);
  // The capture begins after the store has opened, so the single line expected below comes from
  // the refused save.
  StderrCapture err;
  (void)store.save();
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(fs::exists(file() / "progress"));
  const auto lines = err.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cannot read settings.json"), std::string::npos) << lines[0];
}

TEST_F(FileSettingsStoreTest, TwoStoresOnOneFolderTakeTurnsAndTheFileStaysWhole) {
  // Two copies of the game on one data folder: each save must land whole, and a copy that
  // starts must not remove the other's temporary file mid-save.
  FileSettingsStore first(dir);
  // Both threads count failures, hence the atomic.
  std::atomic<int> failed{0};
  std::thread other([&] {
    for (int i = 0; i < 200; ++i) {
      // A new store is opened in each round, so its start-up clean-up keeps meeting saves of the
      // first store. Its destructor finishes the write before the next round.
      FileSettingsStore second(dir);
      second.setInt("b", i);
      if (!second.save()) ++failed;
    }
  });
  for (int i = 0; i < 400; ++i) {
    first.setInt("a", i);
    if (!first.save()) ++failed;
  }
  // The other thread must end before the final flush and the checks, or it could still replace the
  // file.
  other.join();
  if (!first.flush()) ++failed;
  EXPECT_EQ(failed.load(), 0);
  FileSettingsStore reopened(dir);
  EXPECT_EQ(reopened.keptAside(), std::nullopt);
  // A save writes the whole snapshot of one store, and the last writer wins. The first store never
  // loads "b", so if it writes last the file has "a" alone; both keys cannot be demanded.
  EXPECT_TRUE(reopened.hasKey("a") || reopened.hasKey("b"));
}

TEST_F(FileSettingsStoreTest, LeftoverTemporaryFileIsIgnoredAndRemoved) {
  fs::create_directories(dir);
  writeText(file(), R"({"coins": 1})");
  // The leftover holds a newer but cut-off value. The finished file decides, so coins stays 1 and
  // opening the store deletes the leftover.
  writeText(temp(), R"({"coins": 2, "tor)");
  FileSettingsStore store(dir);
  EXPECT_EQ(store.getInt("coins"), 1);
  EXPECT_EQ(store.keptAside(), std::nullopt);
  EXPECT_FALSE(fs::exists(temp()));
}

TEST_F(FileSettingsStoreTest, FailedSaveReportsFalseAndKeepsTheOldFile) {
  {
    FileSettingsStore store(dir);
    store.setInt("coins", 1);
    ASSERT_TRUE(store.save());
  }
  FileSettingsStore store(dir);
  StderrCapture reports;
  blockSaves();
  store.setInt("coins", 2);
  EXPECT_TRUE(store.save()) << "nothing failed before it";
  // The failure shows here because flush waits for the write, whereas save returned before its
  // outcome was known.
  EXPECT_FALSE(store.flush());
  unblockSaves();
  EXPECT_EQ(FileSettingsStore(dir).getInt("coins"), 1);
}

TEST_F(FileSettingsStoreTest, FailedSavesAreReportedOnceUntilASaveSucceeds) {
  FileSettingsStore store(dir);
  StderrCapture reports;
  // This is the fixed part of the report. The system's own reason follows it and varies, so the
  // test checks the prefix and that something comes after it.
  const std::string report = "slots: could not save settings to " + file().string() +
                             ": cannot create " + FileSettingsStore::kTempFileName + ": ";

  blockSaves();
  for (int coins : {1, 2, 3}) {
    store.setInt("coins", coins);
    // Handed over; false once an earlier write has failed.
    EXPECT_EQ(store.save(), coins == 1) << coins;
    EXPECT_FALSE(store.flush()) << coins;
  }
  std::vector<std::string> lines = reports.take();
  // Three batches failed one after another, yet only the first failure prints a line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(report, 0), 0u) << lines[0];
  EXPECT_GT(lines[0].size(), report.size()) << "the reason is missing";

  unblockSaves();
  store.setInt("coins", 4);
  EXPECT_FALSE(store.save()) << "the write before it failed";
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(reports.take(), std::vector<std::string>{});
  EXPECT_EQ(FileSettingsStore(dir).getInt("coins"), 4);

  // Storage that breaks again after a good save is news again.
  blockSaves();
  store.setInt("coins", 5);
  EXPECT_TRUE(store.save());
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(reports.take().size(), 1u);
}

TEST_F(FileSettingsStoreTest, TheNextChangeStoresTheBatchWhoseSaveFailed) {
  FileSettingsStore store(dir);
  StderrCapture reports;
  blockSaves();
  store.setInt("coins", 2);
  store.setString("name", "Ann");
  (void)store.save();
  EXPECT_FALSE(store.flush());
  unblockSaves();

  // Nobody saves after this change, yet the failed batch lands, whole and without it.
  store.setInt("coins", 3);
  EXPECT_TRUE(store.flush());
  const std::vector<SettingEntry> failedBatch = {{"coins", SettingValue(2)},
                                                 {"name", SettingValue(std::string("Ann"))}};
  EXPECT_EQ(FileSettingsStore(dir).entries(), failedBatch);

  // Once stored, later changes wait for their own save again.
  store.deleteKey("name");
  // Nothing is waiting and the last write went well, so flush returns true without touching the
  // file. The save below then stores coins 3 without the name.
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(FileSettingsStore(dir).entries(), failedBatch);
  EXPECT_TRUE(store.save());
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(FileSettingsStore(dir).entries(),
            (std::vector<SettingEntry>{{"coins", SettingValue(3)}}));
  EXPECT_EQ(reports.take().size(), 1u);
}

TEST_F(FileSettingsStoreTest, ARetryThatFailsWaitsForTheNextSave) {
  FileSettingsStore store(dir);
  StderrCapture reports;
  blockSaves();
  store.setInt("coins", 2);
  (void)store.save();
  EXPECT_FALSE(store.flush());
  store.setInt("coins", 3);  // the retry fails too
  EXPECT_FALSE(store.flush());
  unblockSaves();

  // While storage stays broken, each change of a batch is not another attempt.
  store.setInt("coins", 4);
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(fs::exists(file()));
  (void)store.save();
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(FileSettingsStore(dir).getInt("coins"), 4);
  EXPECT_EQ(reports.take().size(), 1u);
}

TEST_F(FileSettingsStoreTest, DataFolderBlockedByAFileFailsToSaveWithoutThrowing) {
  // SetUp creates no folder, so the parent must be made before a plain file can take the place of
  // the data folder.
  fs::create_directories(dir.parent_path());
  writeText(dir, "in the way");
  FileSettingsStore store(dir);
  EXPECT_TRUE(store.entries().empty());
  StderrCapture reports;
  store.setInt("coins", 1);
  (void)store.save();
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(reports.take().size(), 1u);
}

// Pairs a point at which a save is cut short with the values a later start must find. The new
// values survive once the rename has happened.
struct CrashCase {
  SaveCrash crash;
  bool newValuesSurvive;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// CrashCase. The array is indexed by the number of the step and must follow the order of SaveStep.
// A case prints as, for example, WriteTemp+20.
void PrintTo(const CrashCase& c, std::ostream* os) {
  const char* names[] = {"WriteTemp", "SyncTemp", "Rename", "SyncDir"};
  *os << names[static_cast<int>(c.crash.step)] << "+" << c.crash.bytesWritten;
}

class InterruptedSave : public FileSettingsStoreTest,
                        public ::testing::WithParamInterface<CrashCase> {};

TEST_P(InterruptedSave, LeavesExactlyTheOldOrTheNewValues) {
  {
    FileSettingsStore store(dir);
    store.setInt("coins", 100);
    store.setString("name", "old");
    store.setInt("onlyOld", 1);
    ASSERT_TRUE(store.save());
  }
  {
    StderrCapture reports;  // a crashed save reports like any failed one
    FileSettingsStore crashing(dir, GetParam().crash);
    crashing.setInt("coins", 250);
    crashing.setString("name", "new");
    crashing.deleteKey("onlyOld");
    crashing.setInt("onlyNew", 2);
    (void)crashing.save();
    // False does not mean that the old values are still there: in the SyncDir case the save fails
    // after the rename, and the new file is already in place.
    EXPECT_FALSE(crashing.flush());
  }
  const std::vector<SettingEntry> oldValues = {{"coins", SettingValue(100)},
                                               {"name", SettingValue(std::string("old"))},
                                               {"onlyOld", SettingValue(1)}};
  const std::vector<SettingEntry> newValues = {{"coins", SettingValue(250)},
                                               {"name", SettingValue(std::string("new"))},
                                               {"onlyNew", SettingValue(2)}};
  FileSettingsStore reopened(dir);
  // A torn write may damage the temporary file but not the real one, so there is nothing to set
  // aside.
  EXPECT_EQ(reopened.keptAside(), std::nullopt);
  EXPECT_EQ(reopened.entries(), GetParam().newValuesSurvive ? newValues : oldValues);
  // No temporary file is left behind; the lock file stays for the next save.
  EXPECT_EQ(filesInDir(), (std::set<std::string>{FileSettingsStore::kFileName, FileSettingsStore::kLockFileName}));
}

// The byte counts cover nothing, one byte, part of the text and, with 1000000, more than the text
// has. Even a complete temporary file does not count before the rename, so SyncDir is the one step
// with true.
INSTANTIATE_TEST_SUITE_P(
    AtEachStep, InterruptedSave,
    ::testing::Values(CrashCase{{SaveStep::WriteTemp, 0}, false},
                      CrashCase{{SaveStep::WriteTemp, 1}, false},
                      CrashCase{{SaveStep::WriteTemp, 20}, false},
                      CrashCase{{SaveStep::WriteTemp, 1000000}, false},
                      CrashCase{{SaveStep::SyncTemp, 0}, false},
                      CrashCase{{SaveStep::Rename, 0}, false},
                      CrashCase{{SaveStep::SyncDir, 0}, true}));

TEST_F(FileSettingsStoreTest, CrashDuringTheFirstSaveLeavesAnEmptyStore) {
  {
    StderrCapture reports;
    // No earlier file exists here, so the ten bytes written must not pass for settings: the next
    // start finds neither values nor a damaged file.
    FileSettingsStore crashing(dir, SaveCrash{SaveStep::WriteTemp, 10});
    crashing.setInt("coins", 5);
    (void)crashing.save();
    EXPECT_FALSE(crashing.flush());
  }
  FileSettingsStore reopened(dir);
  EXPECT_TRUE(reopened.entries().empty());
  EXPECT_EQ(reopened.keptAside(), std::nullopt);
}

TEST_F(FileSettingsStoreTest, SavesInARowEndAtTheNewestValues) {
  FileSettingsStore store(dir);
  for (int coins = 1; coins <= 200; ++coins) {
    store.setInt("coins", coins);
    store.setString("name", "player " + std::to_string(coins));
    // Snapshots may be skipped when saves come faster than writes. The last one must land, with
    // coins and name from the same moment.
    ASSERT_TRUE(store.save());
  }
  // The store is still alive when the folder is opened again, so the pending write has to be
  // waited for here.
  ASSERT_TRUE(store.flush());
  FileSettingsStore reopened(dir);
  EXPECT_EQ(reopened.entries(), (std::vector<SettingEntry>{{"coins", SettingValue(200)},
                                                           {"name", SettingValue(std::string("player 200"))}}));
}

TEST_F(FileSettingsStoreTest, DestroyingTheStoreWritesWhatItWasHanded) {
  {
    FileSettingsStore store(dir);
    store.setInt("coins", 9);
    // There is no flush on purpose: the closing brace has to complete the write.
    ASSERT_TRUE(store.save());
  }
  EXPECT_EQ(FileSettingsStore(dir).getInt("coins"), 9);
}

// The writer's storage, which records every write and can hold a write in progress until the
// test lets it go, so a test knows what arrives while one is being written.
class HeldStorage {
public:
  // The returned function keeps a pointer to this object and runs on the writer's thread. The
  // storage must outlive the writer, so tests declare it first.
  SaveWriter::WriteFn writeFn() {
    return [this](const std::string& bytes, std::string& reason) {
      std::unique_lock lock(mutex_);
      // The start is recorded before the wait, so that awaitStarted can see a write that is being
      // held.
      started_.push_back(bytes);
      changed_.notify_all();
      // Waiting gives up the mutex, which lets the test call release or started meanwhile. The
      // condition is checked again after each wake-up, as a wait can end without a signal.
      changed_.wait(lock, [this] { return !holding_; });
      // The flag is read after the hold ends, so a change made while the write was held still
      // counts.
      if (broken_) {
        reason = "broken";
        return false;
      }
      // Only successful writes get here, so started_ minus written_ shows the failed or unfinished
      // ones.
      written_.push_back(bytes);
      return true;
    };
  }
  void hold() { set(holding_, true); }
  void release() { set(holding_, false); }
  void breakIt(bool broken) { set(broken_, broken); }
  // Waits until `n` writes have begun.
  void awaitStarted(std::size_t n) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_.size() >= n; });
  }
  // Returns a copy made under the lock, since the writer's thread may append at any time.
  std::vector<std::string> started() {
    const std::lock_guard lock(mutex_);
    return started_;
  }
  std::vector<std::string> written() {
    const std::lock_guard lock(mutex_);
    return written_;
  }

private:
  void set(bool& flag, bool value) {
    {
      const std::lock_guard lock(mutex_);
      flag = value;
    }
    // Waiters are woken after the lock is released, so they can take it at once. Both the held
    // write and awaitStarted wait on this one condition, hence notify_all.
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool holding_ = false;
  bool broken_ = false;
  std::vector<std::string> started_, written_;
};

using Writes = std::vector<std::string>;

TEST(SaveWriter, SnapshotsThatArriveDuringAWriteCoalesceIntoTheNewest) {
  HeldStorage storage;
  SaveWriter writer(storage.writeFn(), "the test");
  storage.hold();
  ASSERT_TRUE(writer.submit("1"));
  // submit returns before its write begins. Without this wait "2" could replace "1" before it
  // started, and "1" would never be written.
  storage.awaitStarted(1);
  // While "1" is held, "2" waits, "3" replaces it and "4" replaces "3". One slot is enough because
  // a snapshot is complete in itself, so the result is "1", "4".
  for (const char* bytes : {"2", "3", "4"}) EXPECT_TRUE(writer.submit(bytes));
  storage.release();
  EXPECT_TRUE(writer.flush());
  EXPECT_EQ(storage.written(), (Writes{"1", "4"}));
}

TEST(SaveWriter, DestructionWritesWhatIsStillWaiting) {
  HeldStorage storage;
  {
    SaveWriter writer(storage.writeFn(), "the test");
    storage.hold();
    ASSERT_TRUE(writer.submit("1"));
    storage.awaitStarted(1);
    ASSERT_TRUE(writer.submit("2"));
    // The hold must end before the closing brace, as the destructor waits for the write in
    // progress and would never return. It then writes "2" as well.
    storage.release();
  }
  EXPECT_EQ(storage.written(), (Writes{"1", "2"}));
}

TEST(SaveWriter, AFailedWriteIsReportedOnceAndHandedInAgainWhole) {
  HeldStorage storage;
  SaveWriter writer(storage.writeFn(), "the place");
  StderrCapture reports;
  storage.breakIt(true);
  EXPECT_TRUE(writer.submit("a"));
  EXPECT_FALSE(writer.flush());
  // The false tells of the earlier failure; "b" is accepted all the same and takes the place of
  // "a".
  EXPECT_FALSE(writer.submit("b")) << "the last write failed";
  EXPECT_FALSE(writer.flush());
  EXPECT_EQ(reports.take(), (Writes{"slots: could not save settings to the place: broken"}));

  storage.breakIt(false);
  writer.retryFailed();
  writer.retryFailed();  // once per failure
  EXPECT_TRUE(writer.flush());
  EXPECT_EQ(storage.written(), (Writes{"b"}));
  // "a" fails, "b" fails, and the retry of "b" succeeds. "a" is not tried again because "b"
  // replaced it, and the second retryFailed adds no fourth write.
  EXPECT_EQ(storage.started(), (Writes{"a", "b", "b"}));
  writer.retryFailed();  // nothing failed
  EXPECT_TRUE(writer.flush());
  EXPECT_EQ(storage.started().size(), 3u);
  EXPECT_EQ(reports.take(), Writes{});
}

TEST(SaveWriter, ARetryYieldsToANewerSnapshotAndAFailedRetryWaitsForTheNext) {
  HeldStorage storage;
  SaveWriter writer(storage.writeFn(), "the test");
  StderrCapture reports;
  storage.breakIt(true);
  (void)writer.submit("old");
  EXPECT_FALSE(writer.flush());
  writer.retryFailed();  // fails again
  EXPECT_FALSE(writer.flush());
  writer.retryFailed();  // a failed retry is not retried
  EXPECT_FALSE(writer.flush());
  // The two starts are the first attempt and its one retry; the second retryFailed added none.
  EXPECT_EQ(storage.started(), (Writes{"old", "old"}));

  storage.breakIt(false);
  storage.hold();
  (void)writer.submit("new");
  // Two starts of "old" are already counted, so the third is "new". It is now held in progress,
  // which fixes the moment at which the next retryFailed arrives.
  storage.awaitStarted(3);
  writer.retryFailed();  // nothing is due: the newer snapshot replaced the failed one
  storage.release();
  EXPECT_TRUE(writer.flush());
  EXPECT_EQ(storage.written(), (Writes{"new"}));
  // The failed first attempt and the failed retry share one report, and the later success prints
  // nothing.
  EXPECT_EQ(reports.take().size(), 1u);
}

}  // namespace
}  // namespace platform
