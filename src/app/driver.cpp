/*
 * Carries out script commands one at a time by acting on the engine and the UI: runLine parses a
 * line, and run picks the branch for its verb. Commands that need the game to react step virtual
 * frames themselves, so the following command sees the result. A failure comes back as false with
 * the reason in the error string, and the caller decides whether to go on.
 */
#include "app/driver.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "app/dump.h"
#include "platform/time/calendar.h"
#include "platform/ui/input.h"
#include "platform/random.h"
#include "platform/storage/settings_store.h"
#include "slot/setting_keys.h"

namespace app {

namespace {

// Succeeds only when the whole text is a number that fits an int: "12" gives 12, while "12x", "+5"
// and "99999999999" fail. On failure out may still have been written, as "12x" leaves 12 in it, so
// it counts only when the result is true.
bool parseInt(const std::string& text, int& out) {
  auto [p, e] = std::from_chars(text.data(), text.data() + text.size(), out);
  return e == std::errc() && p == text.data() + text.size();
}

}  // namespace

Driver::Driver(platform::Engine& engine, platform::ui::UiSystem& ui, ShotFn shot, std::ostream& out)
    : engine_(engine), ui_(ui), shot_(std::move(shot)), out_(out) {}

platform::Scene* Driver::scene(std::string& error) {
  platform::Scene* s = engine_.scenes().current();
  if (!s) error = "no scene is loaded";
  return s;
}

bool Driver::runLine(const std::string& line, int number, std::string& error) {
  auto parsed = parseCommand(line, number);
  if (!parsed.error.empty()) {
    error = parsed.error;
    return false;
  }
  // An empty verb without a parse error is a blank line or a comment, which counts as success.
  if (parsed.command.verb.empty()) return true;
  return run(parsed.command, error);
}

bool Driver::run(const Command& c, std::string& error) {
  using platform::InputEvent;
  const auto& v = c.verb;
  const std::string arg = c.args.empty() ? "" : c.args[0];
  if (v == "scene") {
    if (!engine_.scenes().load(arg)) {
      error = "no scene named '" + arg + "'";
      return false;
    }
    // The load happens at the end of a frame; the next frame starts the new scene's
    // components, so the script's next command meets a scene that is running.
    engine_.virtualFrame();
    engine_.virtualFrame();
    return true;
  }
  if (v == "click" || v == "press" || v == "release") {
    platform::Scene* s = scene(error);
    if (!s) return false;
    // All three look the button up by name in the current scene. None of them steps a frame here,
    // so a script that needs time to pass after a click has to wait.
    const bool ok = v == "click"   ? ui_.clickByName(*s, arg)
                    : v == "press" ? ui_.pressByName(*s, arg)
                                   : ui_.releaseByName(*s, arg);
    if (!ok)
      error = v == "release" ? "no press is held on '" + arg + "'"
                             : "no active, interactable button named '" + arg + "'";
    return ok;
  }
  if (v == "key") {
    const platform::Key key = platform::keyFromName(arg);
    if (key == platform::Key::Unknown) {
      error = "unknown key '" + arg + "'";
      return false;
    }
    // The key goes down and a frame runs before it comes up, so the game gets a frame with the key
    // held. The release stays queued for whichever frame runs next.
    engine_.input().push({InputEvent::Kind::KeyDown, {}, 0, key, ""});
    engine_.virtualFrame();
    engine_.input().push({InputEvent::Kind::KeyUp, {}, 0, key, ""});
    return true;
  }
  if (v == "type") {
    engine_.input().push({InputEvent::Kind::Text, {}, 0, platform::Key::Unknown, arg});
    engine_.virtualFrame();
    return true;
  }
  if (v == "wait") {
    double seconds = 0;
    auto [p, e] = std::from_chars(arg.data(), arg.data() + arg.size(), seconds);
    // from_chars also accepts "inf" and "nan", which would give the clock no usable length, hence
    // isfinite. The pointer check refuses trailing text: "1.5" passes, "1.5s" does not.
    if (e != std::errc() || p != arg.data() + arg.size() || !std::isfinite(seconds) || seconds < 0) {
      error = "wait takes seconds, not '" + arg + "'";
      return false;
    }
    engine_.advance(seconds);
    return true;
  }
  if (v == "setting") {
    int number = 0;
    // A text setting stays a string even when it looks like a number, so a name of "123" is not
    // stored as an integer. Other settings become integers when the whole value parses, and
    // strings otherwise.
    if (!game::isTextSetting(c.args[0]) && parseInt(c.args[1], number)) {
      engine_.settings().setInt(c.args[0], number);
    } else {
      engine_.settings().setString(c.args[0], c.args[1]);
    }
    // A script's setting is stored, or its line fails.
    (void)engine_.settings().save();
    if (!engine_.settings().flush()) {
      error = "the settings could not be saved";
      return false;
    }
    return true;
  }
  if (v == "seed") {
    uint64_t seed = 0;
    auto [p, e] = std::from_chars(arg.data(), arg.data() + arg.size(), seed);
    // The unsigned parse takes no sign, so "-1" is refused instead of wrapping round to a huge
    // seed.
    if (e != std::errc() || p != arg.data() + arg.size()) {
      error = "seed takes a whole number, not '" + arg + "'";
      return false;
    }
    engine_.seed(seed);
    return true;
  }
  if (v == "pick") {
    // The picker's answer, as if the player had chosen the file in the gallery.
    if (!engine_.picker().choose(arg)) {
      error = "cannot pick '" + arg + "': " + engine_.picker().lastError();
      return false;
    }
    engine_.virtualFrame();
    return true;
  }
  if (v == "today") {
    const auto date = platform::parseLocalDate(arg);
    if (!date) {
      error = "today takes a date YYYY-MM-DD, not '" + arg + "'";
      return false;
    }
    engine_.calendar().setToday(*date);
    return true;
  }
  if (v == "shot") {
    if (!shot_) {
      error = "screenshots are not available";
      return false;
    }
    return shot_(arg, error);
  }
  if (v == "dump") {
    // What a dump shows as stored is on disk by the time it is printed.
    engine_.settings().flush();
    // An indent of -1 puts the whole dump on one line, so a reader can take one line per dump. The
    // replace handler substitutes invalid UTF-8, which would otherwise make dump throw.
    out_ << dumpState(engine_).dump(-1, ' ', false, platform::Json::error_handler_t::replace)
         << '\n'
         << std::flush;
    return true;
  }
  error = "unknown command '" + v + "'";
  return false;
}

}  // namespace app
