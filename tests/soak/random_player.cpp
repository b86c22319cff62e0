#include "soak/random_player.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/driver.h"
#include "app/dump.h"
#include "app/game_app.h"
#include "app/options.h"
#include "app/script.h"
#include "features/bonus_controller.h"
#include "features/fortune_wheel.h"
#include "features/wheel_controller.h"
#include "platform/time/calendar.h"
#include "platform/scene/component.h"
#include "platform/media/image.h"
#include "platform/scene/node.h"
#include "platform/ui/number_text.h"
#include "platform/scene/scene.h"
#include "platform/storage/settings_store.h"
#include "slot/machine_list.h"
#include "slot/slot_machine.h"
#include "support/coin_ledger.h"
#include "support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

// Present only when a sanitizer runtime is linked in: it runs the callback after its report.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace soak {

namespace {

// ---- what a crash leaves behind ----
// A crash, or a sanitizer's report, ends the process inside a frame: the script on disk then
// lacks the wait that was running, and the seed would scroll away with the report. Both are
// written from the handler, with calls that are safe there.
struct CrashNote {
  std::atomic<int> script{-1};
  std::atomic<int> pendingFrames{0};
  std::atomic<int> step{0};
  std::array<char, 4096> text{};
  std::atomic<size_t> length{0};
};
CrashNote g_note;

void writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

size_t putNumber(char* out, int64_t v, int minDigits = 1) {
  char digits[24];
  size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0 || static_cast<int>(n) < minDigits);
  for (size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  return n;
}

// `frames` frames as a `wait` line. frames / 60 cut to four decimals falls short of it by less
// than a frame, and the driver rounds a wait up to whole frames, so the line covers exactly
// `frames` frames. Safe in a signal handler.
size_t formatWait(int frames, char* out) {
  const int64_t q = static_cast<int64_t>(frames) * 10000 / 60;
  size_t n = 0;
  for (char c : std::string_view("wait ")) out[n++] = c;
  n += putNumber(out + n, q / 10000);
  int64_t fraction = q % 10000;
  if (fraction > 0) {
    int digits = 4;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    out[n++] = '.';
    n += putNumber(out + n, fraction, digits);
  }
  out[n++] = '\n';
  return n;
}

void noteCrash() {
  const int fd = g_note.script.load();
  const int frames = g_note.pendingFrames.load();
  if (fd >= 0 && frames > 0) {
    char line[64];
    writeAll(fd, line, formatWait(frames, line));
  }
  writeAll(2, g_note.text.data(), g_note.length.load());
  char line[64];
  size_t n = 0;
  for (char c : std::string_view("soak: it died at step ")) line[n++] = c;
  n += putNumber(line + n, g_note.step.load());
  line[n++] = '\n';
  writeAll(2, line, n);
}

extern "C" void onFatalSignal(int sig) {
  noteCrash();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void armCrashNote() {
  static const bool armed = [] {
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(noteCrash);
#ifndef SOAK_UNDER_ASAN
    // Under AddressSanitizer its own handler reports the fault and then calls the above.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, onFatalSignal);
#endif
    return true;
  }();
  (void)armed;
}

// ---- the session's script ----
// Written as the commands are issued, waits merged into one line each.
class ScriptWriter {
 public:
  explicit ScriptWriter(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
    if (fd_ < 0) throw std::runtime_error("cannot write " + file.string());
    g_note.script = fd_;
  }
  ~ScriptWriter() {
    g_note.script = -1;
    g_note.pendingFrames = 0;
    ::close(fd_);
  }
  ScriptWriter(const ScriptWriter&) = delete;
  ScriptWriter& operator=(const ScriptWriter&) = delete;

  void line(const std::string& text) {
    flushWait();
    const std::string l = text + "\n";
    writeAll(fd_, l.data(), l.size());
  }
  // A frame about to run, as part of the wait being written.
  void frame() { g_note.pendingFrames = ++pending_; }
  void flushWait() {
    if (pending_ == 0) return;
    char l[64];
    writeAll(fd_, l, formatWait(pending_, l));
    pending_ = 0;
    g_note.pendingFrames = 0;
  }

 private:
  int fd_;
  int pending_ = 0;
};

// ---- the player ----

struct Card {
  std::string button;
  std::string machine;
};
// The lobby's cards and the machines they open, as the machines' data files place them.
const std::vector<Card>& cards() {
  static const std::vector<Card> all = [] {
    std::vector<Card> out;
    for (const game::MachineData& m : game::loadMachineList(SLOTS_SOURCE_DIR "/assets"))
      out.push_back({"Machine" + std::to_string(m.lobby.place) + "Button", m.scene});
    return out;
  }();
  return all;
}

const char* machineOfCard(std::string_view button) {
  for (const Card& c : cards())
    if (button == c.button) return c.machine.c_str();
  return nullptr;
}

// How often the player reaches for a live button: mostly the spin and the features' own
// buttons, sometimes the stakes, rarely the way out.
int weightOf(std::string_view button) {
  if (button == "SpinButton") return 25;
  // The ranking panel and its dialogs: opened now and then, and left again soon.
  if (button == "RankButton") return 2;
  if (button == "RankCloseButton" || button == "NameCancelButton" ||
      button == "AvatarPickCancelButton")
    return 6;
  if (button == "NameSaveButton" || button == "AvatarPickOkButton") return 5;
  if (button.starts_with("AvatarButton")) return 1;
  if (button == "WheelSpinButton") return 30;
  // The lobby's fortune wheel: spun often once its panel is open.
  if (button == "FortuneSpinButton") return 20;
  if (button == "FortuneCloseButton") return 4;
  if (button == "OfferClaimButton") return 12;
  if (button == "OfferCloseButton" || button == "AutoSpinButton") return 6;
  if (button == "LobbyButton" || button == "RiskButton") return 2;
  // The pay table: looked at now and then, paged and left again soon.
  if (button == "InfoButton") return 2;
  if (button == "PayCloseButton") return 6;
  // The house promotions: closed when they can be, followed now and then.
  if (button == "InterstitialCloseButton") return 8;
  if (button == "BannerButton" || button == "InterstitialPlayButton") return 2;
  // A reward waiting is claimed more often than not.
  if (button == "DailyClaimButton") return 10;
  if (machineOfCard(button)) return 10;
  return 3;
}

// What a careless player types as a name: plain, too long, markup, other scripts, nothing.
constexpr std::array<const char*, 6> kNames{"Ann", "A name far longer than sixteen",
                                            "<color=red>RED</color>", "名前 Ωmega", "x", "PLAYER"};

std::string money(double v) {
  if (!std::isfinite(v)) return std::to_string(v);
  char b[64];
  std::snprintf(b, sizeof b, "%.0f", v);
  return b;
}

// Sits on a machine scene's root, whose components are torn down before any other: it sees
// the machine as the scene's last frame left it. A spin or a pay in the frame that leaves for
// the lobby would otherwise go unseen.
class LastLook : public platform::Component {
 public:
  explicit LastLook(std::function<void()> look) : look_(std::move(look)) {}

 protected:
  void onDestroy() override { look_(); }

 private:
  std::function<void()> look_;
};

// The game saves its settings, with a sync, at every change of the balance: thousands of
// times in a soak. A folder in memory, where the system has one, keeps the disk out of it.
std::filesystem::path dataBase() {
  const std::filesystem::path shm = "/dev/shm";
  std::error_code ec;
  if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) return shm;
  return std::filesystem::temp_directory_path();
}

app::Options optionsFor(const SessionPlan& plan, const std::filesystem::path& dataDir) {
  app::Options o;
  o.headless = true;
  o.offline = true;
  o.seed = plan.seed;
  o.dataDir = dataDir.string();
  return o;
}

class Session {
 public:
  explicit Session(const SessionPlan& plan)
      : plan_(plan),
        game_(optionsFor(plan, data_.path())),
        driver_(game_.engine(), game_.ui(), {}, sink_),
        script_(plan.script),
        rng_(plan.seed * 0x9E3779B97F4A7C15ull + 0x5EED),
        picture_(besideScript(plan.script, ".png")),
        notAPicture_(besideScript(plan.script, ".not-a-picture.png")) {
    writePictures();
    auto& scenes = game_.engine().scenes();
    scenes.onLoaded = [this, before = scenes.onLoaded](platform::Scene& s) {
      if (before) before(s);
      ++loads_;
    };
    const std::string note = "\nsoak: the game died in a session on " + plan.machine + ", seed " +
                             std::to_string(plan.seed) + "\nsoak: its script so far: " +
                             plan.script.string() + "\nsoak: replay: " +
                             replayCommand(plan.seed, plan.script) + "\n";
    const size_t n = std::min(note.size(), g_note.text.size());
    std::copy_n(note.data(), n, g_note.text.data());
    g_note.length = n;
    g_note.step = 0;
  }

  ~Session() {
    // The last scene goes now, while everything its last look reads is still here.
    closing_ = true;
    game_.engine().scenes().unload();
    g_note.length = 0;
    // A failed session keeps its pictures beside its script, for the replay.
    if (ok() && !plan_.keepPictures) {
      std::error_code ec;
      std::filesystem::remove(picture_, ec);
      std::filesystem::remove(notAPicture_, ec);
    }
  }

  SessionResult run() {
    script_.line("# random play on " + plan_.machine + ", seed " + std::to_string(plan_.seed));
    script_.line("# " + replayCommand(plan_.seed, plan_.script));
    check("the start");
    // The calendar the daily reward sees is the session's own, so a replay meets the same days.
    command("today " + platform::formatLocalDate(platform::fromDayNumber(day_)));
    click(cardOf(plan_.machine), app::dumpState(game_.engine()));
    while (ok() && !result_.quit && result_.presses < plan_.presses) step();
    endVisit();
    result_.last = app::dumpState(game_.engine());
    if (!ok()) {
      // Replayed, the script stops where the check failed and shows the game there.
      script_.line("# the check that failed: " + result_.failure.substr(0, result_.failure.find('\n')));
      script_.line("dump");
    }
    script_.flushWait();
    return result_;
  }

 private:
  bool ok() const { return result_.failure.empty(); }

  uint64_t next() {
    // splitmix64: the same choices from the same seed with any standard library.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

  static std::filesystem::path besideScript(const std::filesystem::path& script, const char* suffix) {
    std::filesystem::path p = script;
    return p.replace_extension(suffix);
  }

  // A real picture (wider than high, so the picker crops it) and a file that only says it is one.
  void writePictures() {
    platform::Image image = platform::makeImage(96, 64, {40, 90, 200, 255});
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; x += 3) image.setPixel(x, y, {250, 200, 40, 255});
    const auto png = platform::encodePng(image);
    std::ofstream(picture_, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    static_cast<std::streamsize>(png.size()));
    std::ofstream(notAPicture_, std::ios::binary) << "this is no picture";
  }

  // Now the real picture, now the false one, now a file that is not there.
  std::string somePicture() {
    const int r = below(4);
    if (r < 2) return picture_.string();
    if (r == 2) return notAPicture_.string();
    return (picture_.parent_path() / "no-such-picture.png").string();
  }

  static const char* cardOf(const std::string& machine) {
    for (const Card& c : cards())
      if (machine == c.machine) return c.button.c_str();
    throw std::invalid_argument("no lobby card opens " + machine);
  }

  // One random action on what the player can see now.
  void step() {
    const platform::Json d = app::dumpState(game_.engine());
    const std::string scene = d["scene"].get<std::string>();
    std::vector<std::string> live;
    for (auto& [path, interactable] : d["buttons"].items())
      if (interactable.get<bool>()) live.push_back(path.substr(path.rfind('/') + 1));
    struct Choice {
      int weight;
      std::function<void()> act;
    };
    std::vector<Choice> menu;
    menu.push_back({30, [&] { wait(randomWait()); }});
    for (const std::string& b : live) menu.push_back({weightOf(b), [&, b] { click(b, d); }});
    if (scene == "Lobby") {
      // Quitting ends the session, so only its last part may.
      if (plan_.mayQuit && result_.presses >= plan_.presses * 4 / 5) menu.push_back({1, [&] { key("Escape"); }});
      menu.push_back({4, [&] { turnDay(); }});
      menu.push_back({2, [&] { key(below(2) == 0 ? "Left" : "Right"); }});  // the machine list
    } else {
      if (std::find(live.begin(), live.end(), "SpinButton") != live.end()) {
        menu.push_back({4, [&] { hold(120 + below(90)); }});  // long enough for auto play
        menu.push_back({2, [&] { hold(1 + below(118)); }});   // a slow click
      }
      menu.push_back({8, [&] { key("Space"); }});
      menu.push_back({1, [&] { key("Escape"); }});
      // The gallery's answer, whether or not anything asked for a picture.
      menu.push_back({1, [&] { pick(somePicture()); }});
      if (std::find(live.begin(), live.end(), "NameSaveButton") != live.end())
        menu.push_back({6, [&] { typeInto("NameInput", kNames[static_cast<size_t>(below(kNames.size()))]); }});
      if (std::find(live.begin(), live.end(), "AvatarPickOkButton") != live.end())
        menu.push_back({6, [&] { typeInto("AvatarPathInput", somePicture()); }});
    }
    int total = 0;
    for (auto& c : menu) total += c.weight;
    int pick = below(total);
    for (auto& c : menu) {
      if (pick < c.weight) {
        c.act();
        return;
      }
      pick -= c.weight;
    }
  }

  // The player's calendar: mostly the next day, sometimes the same one, a few days on or a
  // clock set back, so that the daily reward meets every turn of its streak.
  void turnDay() {
    const int r = below(10);
    day_ += r < 5 ? 1 : r < 7 ? 0 : r < 9 ? 2 + below(4) : -1 - below(3);
    if (command("today " + platform::formatLocalDate(platform::fromDayNumber(day_)))) check("today");
  }

  // Mostly short, so that presses land in every phase of a spin; sometimes long enough for a
  // spin, a feature or a count-up to finish.
  int randomWait() {
    const int r = below(10);
    if (r < 4) return 1 + below(5);
    if (r < 7) return 6 + below(55);
    return 61 + below(420);
  }

  // ---- issuing commands ----

  // Runs one command other than a wait. The line goes into the script before it runs, so a
  // crash inside it is replayed too; a refused release is noted as a comment instead, since
  // the program would stop there.
  // A pick of a file that is no picture is refused like a release with nothing held: the
  // program would stop there, so the script notes it as a comment.
  bool command(const std::string& text) {
    const auto parsed = app::parseCommand(text, 0);
    if (!parsed.error.empty()) throw std::logic_error("soak issued a bad command: " + text);
    const bool release = parsed.command.verb == "release" || parsed.command.verb == "pick";
    if (!release) script_.line(text);
    g_note.step = ++step_;
    recent(text);
    std::string error;
    bool accepted = false;
    try {
      accepted = driver_.run(parsed.command, error);
    } catch (const std::exception& e) {
      if (release) script_.line(text);
      fail("`" + text + "` threw: " + e.what());
      return false;
    }
    if (release) script_.line(accepted ? text : "# " + text + ": " + error);
    if (parsed.command.verb == "key") ++result_.frames;
    // These run a frame, which draws the calendar for the date the game sees.
    for (const char* verb : {"key", "type", "pick", "scene"})
      if (accepted && parsed.command.verb == verb) drawnDay_ = day_;
    if (accepted) ++result_.presses;
    if (!accepted && !release) fail("`" + text + "` was refused: " + error);
    return accepted;
  }

  void wait(int frames) {
    g_note.step = ++step_;
    ++result_.presses;
    char l[64];
    recent(std::string(l, formatWait(frames, l) - 1));
    const app::Command oneFrame{"wait", {"0.0166"}, 0};
    for (int i = 0; i < frames && ok(); ++i) {
      script_.frame();
      std::string error;
      try {
        if (!driver_.run(oneFrame, error)) fail("a frame of a wait was refused: " + error);
      } catch (const std::exception& e) {
        fail(std::string("a frame threw: ") + e.what());
      }
      ++result_.frames;
      drawnDay_ = day_;
      check("a frame of the wait");
    }
    checkStore();
  }

  void click(const std::string& button, const platform::Json& shown) {
    double topUp = 0;
    if (button == "OfferClaimButton") {
      // The top-up the panel offers, as the player reads it.
      for (auto& [path, text] : shown["labels"].items())
        if (path.ends_with("/OfferAmount")) {
          std::string digits;
          for (char c : text.get<std::string>())
            if (c != ',') digits += c;
          topUp = std::stod(digits);
        }
      if (topUp <= 0) return fail("the special offer shows no amount to claim");
    }
    // The daily reward, as the calendar shows it before the press, goes into the stored
    // balance that the next machine opens with.
    const platform::SettingsStore& settings = game_.engine().settings();
    const double daily = button == "DailyClaimButton" ? testing_support::dailyRewardShown(shown["labels"]) : 0;
    if (button == "DailyClaimButton" && daily <= 0) return fail("the daily calendar shows no reward to claim");
    const double storedBefore =
        platform::parseStoredBalance(settings.getString("mm", game::SlotMachine::kStartingBalance));
    if (const char* machine = machineOfCard(button)) askScene(machine);
    if (button == "LobbyButton") askScene("Lobby");
    // A promotion opens the machine it shows, which dump names.
    if (button == "BannerButton") askScene(shown["banner"].value("opens", ""));
    if (button == "InterstitialPlayButton") askScene(shown["interstitial"].value("opens", ""));
    // An offer waits for one answer; its panel stays on screen a moment after it.
    const game::SlotMachine* m = game::SlotMachine::Instance;
    const bool offerWaiting = topUp > 0 && m && m->offerOpen;
    const double before = m ? m->money : 0;
    if (!command("click " + button)) return;
    result_.rankings += button == "RankButton";
    if (daily > 0) {
      const std::string mm = settings.getString("mm", "");
      // A press on a calendar drawn before the date changed only redraws it.
      const double paid = day_ != drawnDay_ ? 0 : daily;
      if (platform::parseStoredBalance(mm) != storedBefore + paid)
        return fail("a daily claim of " + money(daily) + " on " + money(storedBefore) + " left mm \"" + mm + "\"");
      if (balance_) *balance_ += paid;
    }
    // Opening the calendar, or a press on it, draws it for the date the game sees.
    if (button == "DailyButton" || button == "DailyClaimButton") drawnDay_ = day_;
    if (offerWaiting) {
      ledger_.offerClaimed(topUp);
      ++result_.offers;
    } else if (topUp > 0 && m->money != before) {
      return fail("the special offer paid its top-up again after it had been answered");
    }
    check(("click " + button).c_str());
    checkStore();
  }

  // Focuses a text field and types into it; the field takes what it can.
  void typeInto(const std::string& field, const std::string& text) {
    if (!command("click " + field)) return;
    check(("click " + field).c_str());
    if (!ok()) return;
    if (!command("type " + text)) return;
    ++result_.typed;
    check("type");
    checkStore();
  }

  // The picker answers with `path`: a real picture is taken, any other file refused.
  void pick(const std::string& path) {
    const bool taken = command("pick " + path);
    result_.picks += taken;
    if (taken != (path == picture_.string()))
      return fail("the picker " + std::string(taken ? "took " : "refused ") + path);
    check("pick");
    checkStore();
  }

  void key(const std::string& name) {
    const bool quits = name == "Escape" && game_.engine().scenes().current()->name() == "Lobby";
    if (quits) quitAsked_ = true;
    if (!command("key " + name)) return;
    check(("key " + name).c_str());
    if (quits) {
      if (!game_.engine().app().quitRequested()) return fail("Escape in the lobby did not quit");
      result_.quit = true;
    }
    checkStore();
  }

  // Presses SPIN, holds it for `frames` frames and lets go: two seconds and more switch to
  // auto play, a shorter hold is a click.
  void hold(int frames) {
    if (!command("press SpinButton")) return;
    check("press SpinButton");
    if (ok()) wait(frames);
    if (!ok()) return;
    command("release SpinButton");
    check("release SpinButton");
    checkStore();
  }

  void askScene(const std::string& name) {
    askedScene_ = name;
    askedAt_ = result_.frames;
  }

  // ---- checks ----

  void recent(const std::string& text) {
    recent_.push_back(text);
    if (recent_.size() > 12) recent_.pop_front();
  }

  void fail(const std::string& what) {
    if (!ok()) return;
    std::ostringstream o;
    const auto& t = game_.engine().time();
    o << what << "\n  at step " << step_ << ", frame " << t.frame << " (" << t.now << " s of play)";
    if (auto* s = game_.engine().scenes().current()) o << ", in " << s->name();
    o << "\n  the last commands:";
    for (auto& c : recent_) o << "\n    " << c;
    result_.failure = o.str();
  }

  void check(const char* after) {
    if (!ok()) return;
    platform::Engine& engine = game_.engine();
    platform::Scene* scene = engine.scenes().current();
    if (!scene) return fail(std::string("no scene after ") + after);
    if (engine.app().quitRequested() && !quitAsked_) return fail(std::string("the game quit after ") + after);
    if (loads_ != seenLoads_) {
      seenLoads_ = loads_;
      endVisit();
      if (askedScene_.empty()) return fail("the scene changed to " + scene->name() + " by itself");
      if (scene->name() != askedScene_)
        return fail("asked for " + askedScene_ + ", the game loaded " + scene->name());
      askedScene_.clear();
      ++result_.visits;
    } else if (!askedScene_.empty() && result_.frames > askedAt_ + 1) {
      return fail(askedScene_ + " was asked for and has not loaded a frame later");
    }
    game::SlotMachine* m = game::SlotMachine::Instance;
    if (scene->name() == "Lobby") {
      if (m) fail("SlotMachine::Instance still points at a machine from the lobby");
      checkFortune();
      return;
    }
    if (!m || &m->scene() != scene) return fail(scene->name() + " has no machine of its own");
    if (!visiting_) beginVisit(*m);
    checkMachine(*m);
  }

  // The fortune wheel's own coins: stored as they change, charged the price as a spin starts,
  // paid the prize as it ends, and still otherwise. A lobby loaded again starts a new watch.
  void checkFortune() {
    const game::FortuneWheel* w = game::FortuneWheel::Instance;
    if (!w) return fail("the lobby has no fortune wheel");
    const int stored = game_.engine().settings().getInt(game::FortuneWheel::COINS_COUNT,
                                                         game::FortuneWheel::kDefaultCoins);
    if (w->Coins() < 0 || stored != w->Coins())
      return fail("the fortune wheel shows " + std::to_string(w->Coins()) + " coins, the store holds " +
                  std::to_string(stored));
    if (fortuneLoad_ == loads_) {
      const int64_t before = fortuneCoins_;
      int64_t expected = before;
      if (!fortuneSpinning_ && w->spinning()) expected = before - w->cost;
      if (fortuneSpinning_ && !w->spinning())
        expected = std::min<int64_t>(before + w->lastPrize(), std::numeric_limits<int32_t>::max());
      if (w->Coins() != expected)
        return fail("the fortune wheel went from " + std::to_string(before) + " to " + std::to_string(w->Coins()) +
                    " coins, not " + std::to_string(expected));
    }
    fortuneLoad_ = loads_;
    fortuneCoins_ = w->Coins();
    fortuneSpinning_ = w->spinning();
  }

  void beginVisit(game::SlotMachine& m) {
    visiting_ = true;
    m.scene().root().add<LastLook>([this, &m] {
      if (closing_ || !ok()) return;
      checkMachine(m);
      if (!ok()) {
        result_.failure.insert(0, "as the scene closed: ");
        return;
      }
      // What the double-up stands on is paid as the scene goes; the next look is elsewhere.
      ledger_.sceneClosing(m);
      balance_ = ledger_.expected();
    });
    // The store carries the balance and the spin count from one machine to the next.
    if (balance_ && m.money != *balance_)
      return fail("the machine opened with a balance of " + money(m.money) + ", not the " +
                  money(*balance_) + " the last one left");
    if (totalSpin_ && m.totalSpin != *totalSpin_)
      return fail("the machine opened with totalSpin " + std::to_string(m.totalSpin) + ", not the " +
                  std::to_string(*totalSpin_) + " the last one left");
    visitSpin0_ = m.totalSpin;
    ledger_.begin(m);
  }

  void endVisit() {
    if (!visiting_) return;
    visiting_ = false;
    result_.spins += ledger_.spins;
    result_.evaluations += ledger_.evaluations;
    result_.wheelTurns += ledger_.wheelTurns;
    result_.freeSpins += ledger_.freeSpins;
  }

  // Between two frames nothing of an evaluation is left half done, and SetMoney saves at
  // once, so the machine is at rest after every frame and every click.
  void checkMachine(const game::SlotMachine& m) {
    if (!std::isfinite(m.money) || m.money < 0) return fail("the balance is " + money(m.money));
    const platform::SettingsStore& settings = game_.engine().settings();
    const std::string mm = settings.getString("mm", "");
    // Before the machine has started it has read the balance but not yet written it.
    if (mm.empty() ? !m.lineList.empty() : platform::parseStoredBalance(mm) != m.money)
      return fail("the store holds mm \"" + mm + "\" but the balance is " + money(m.money));
    if (m.totalSpin != -1) {
      const int inFlight = m.spinInFlight ? 1 : 0;
      if (m.totalSpin - visitSpin0_ - m.evaluations != inFlight)
        return fail("totalSpin is " + std::to_string(m.totalSpin) + ": the machine opened at " +
                    std::to_string(visitSpin0_) + ", has evaluated " + std::to_string(m.evaluations) +
                    " spins and has " + std::to_string(inFlight) + " in flight");
      if (settings.getInt("totalSpin", 0) != m.totalSpin)
        return fail("the store holds totalSpin " + std::to_string(settings.getInt("totalSpin", 0)) +
                    " but the machine counts " + std::to_string(m.totalSpin));
    }
    const std::string fault =
        ledger_.observe(m, game::WheelController::Instance, game::BonusController::Instance);
    if (!fault.empty()) return fail("the coins cannot be followed: " + fault);
    if (m.money != ledger_.expected()) {
      const auto& l = ledger_;
      return fail("the coins do not add up: the balance is " + money(m.money) + ", but " +
                  money(l.start) + " at the start - " + money(l.stakes) + " stakes + " +
                  money(l.lines) + " lines + " + money(l.scatters) + " scatters + " +
                  money(l.wheel) + " wheel + " + money(l.chests) + " chests + " + money(l.risk) +
                  " double-up + " + money(l.offers) + " offers + " + money(l.jackpots) +
                  " jackpots = " + money(l.expected()));
    }
    balance_ = m.money;
    totalSpin_ = m.totalSpin;
    if (!m.lineList.empty()) saved_ = true;
  }

  // What the settings file on disk holds, after each command: the balance and the spin count
  // a restart would find.
  void checkStore() {
    if (!ok() || !saved_) return;
    game_.engine().settings().flush();  // the game writes off its frame thread
    std::ifstream in(data_.path() / "settings.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto doc = platform::parseJson(text);
    if (!doc || !doc->is_object()) return fail("the settings file does not hold an object: " + text);
    const std::string mm = platform::jsonValue(*doc, "mm", "");
    if (mm.empty() || platform::parseStoredBalance(mm) != *balance_)
      return fail("the settings file holds mm \"" + mm + "\" but the balance is " + money(*balance_));
    const int stored = platform::jsonValue(*doc, "totalSpin", 0);
    if (*totalSpin_ != -1 && stored != *totalSpin_)
      return fail("the settings file holds totalSpin " + std::to_string(stored) +
                  " but the machine counts " + std::to_string(*totalSpin_));
  }

  const SessionPlan& plan_;
  TempDir data_{dataBase()};  // before the game, which keeps its settings there
  app::Game game_;
  std::ostringstream sink_;
  app::Driver driver_;
  ScriptWriter script_;
  uint64_t rng_;
  int64_t day_ = platform::dayNumber({2026, 1, 1});  // the date the game sees
  int64_t drawnDay_ = day_;  // the date the last frame drew the calendar for
  std::filesystem::path picture_, notAPicture_;  // the pictures a player may pick
  SessionResult result_;
  int step_ = 0;
  std::deque<std::string> recent_;

  int loads_ = 0, seenLoads_ = 0;
  int fortuneLoad_ = -1;  // the lobby load the fortune watch below belongs to
  int64_t fortuneCoins_ = 0;
  bool fortuneSpinning_ = false;
  std::string askedScene_;  // a scene a click asked for that has not loaded yet
  int askedAt_ = 0;
  bool quitAsked_ = false;
  bool closing_ = false;
  bool visiting_ = false;  // a machine's visit has begun: its ledger runs
  bool saved_ = false;     // a machine has started and saved what it holds
  testing_support::CoinLedger ledger_;
  int32_t visitSpin0_ = 0;
  std::optional<double> balance_;  // what the machine last showed
  std::optional<int32_t> totalSpin_;
};

}  // namespace

std::string replayCommand(uint64_t seed, const std::filesystem::path& script) {
  return "build/slots --headless --offline --data-dir \"$(mktemp -d)\" --seed " + std::to_string(seed) +
         " --script " + script.string();
}

SessionResult playSession(const SessionPlan& plan) {
  armCrashNote();
  Session session(plan);
  return session.run();
}

const std::vector<std::string>& machines() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> out;
    for (const Card& c : cards()) out.push_back(c.machine);
    std::sort(out.begin(), out.end());
    return out;
  }();
  return all;
}

}  // namespace soak
