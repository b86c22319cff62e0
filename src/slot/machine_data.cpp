/*
 * Turns one machine's JSON file into a MachineData, or throws MachineDataError at the first fault
 * it finds. Loading works in two passes: loadMachineData checks types while it copies fields out
 * of the JSON, then validateMachineData tests what needs several fields together, the bet ladder
 * or the files on disk. The helpers in the unnamed namespace each read or test one value or
 * section and report through fail, so a caller gets either a complete machine or an exception. No
 * state is kept between calls.
 */
#include "slot/machine_data.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/ui/rich_text.h"

namespace game {

namespace {

// Callers rely on this never returning: after a failed check they go straight on to dereference an
// iterator or an optional. The message starts with the bare file name, so `what` reads on from it,
// as in "Game.json: has no backgrounds".
[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
  throw MachineDataError(file.filename().string() + ": " + what);
}

// Compares with styleName, so reading and printing share one spelling, and case matters. A new
// style needs an entry in this list as well as a case there. `out` is left untouched when nothing
// matches.
bool parseStyle(const std::string& name, TyleStyle& out) {
  for (TyleStyle s : {TyleStyle::Normal, TyleStyle::Scatter, TyleStyle::Wild, TyleStyle::Bonus,
                      TyleStyle::Other}) {
    if (name == styleName(s)) {
      out = s;
      return true;
    }
  }
  return false;
}

// A missing key and a null count alike: a fault when required, otherwise an empty string. A value
// of another type is a fault even for an optional key. An empty string counts as present.
std::string text(const platform::Json& j, const char* key, const std::filesystem::path& file,
                 const std::string& where, bool required) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) {
    if (required) fail(file, where + " has no \"" + key + "\"");
    return {};
  }
  if (!it->is_string()) fail(file, where + ": \"" + key + "\" must be text");
  return it->get<std::string>();
}

TyleStyle style(const platform::Json& j, const std::filesystem::path& file,
                const std::string& where) {
  const std::string name = text(j, "style", file, where, true);
  TyleStyle s;
  // `s` has no value until parseStyle succeeds; the return below is reached only then, because
  // fail throws.
  if (!parseStyle(name, s)) fail(file, where + " has the unknown style \"" + name + "\"");
  return s;
}

// Takes whole numbers and fractions alike and checks no range; for the chest game that is left to
// validateChest.
double number(const platform::Json& j, const char* key, const std::filesystem::path& file,
              const std::string& where) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) fail(file, where + " needs a number \"" + key + "\"");
  return it->get<double>();
}

ChestData chestData(const platform::Json& c, const std::filesystem::path& file) {
  if (!c.is_object()) fail(file, "\"chest\" must be an object");
  const std::string where = "the chest game";
  ChestData d;
  d.title = text(c, "title", file, where, true);
  d.hint = text(c, "hint", file, where, true);
  d.emptyText = text(c, "emptyText", file, where, true);
  d.totalText = text(c, "totalText", file, where, true);
  d.rules.emptyChance = static_cast<float>(number(c, "emptyChance", file, where));
  d.rules.prizeMinLineBets = number(c, "prizeMinLineBets", file, where);
  d.rules.prizeMaxTotalBets = number(c, "prizeMaxTotalBets", file, where);
  return d;
}

// The range is tested on the 64-bit value before narrowing, so 3000000000 is refused instead of
// being cut down to some other int.
int wholeNumber(const platform::Json& j, const char* key, const std::filesystem::path& file,
                const std::string& where) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer() || it->get<int64_t>() < std::numeric_limits<int>::min() ||
      it->get<int64_t>() > std::numeric_limits<int>::max())
    fail(file, where + " needs a whole number \"" + key + "\"");
  return it->get<int>();
}

LobbyData lobbyData(const platform::Json& j, const std::filesystem::path& file) {
  auto it = j.find("lobby");
  if (it == j.end() || !it->is_object())
    fail(file, "has no \"lobby\" section (its \"place\", \"card\" and \"art\")");
  const std::string where = "the lobby section";
  LobbyData d;
  d.place = wholeNumber(*it, "place", file, where);
  d.card = text(*it, "card", file, where, true);
  d.artFolder = text(*it, "art", file, where, true);
  return d;
}

platform::Color colour(const platform::Json& j, const std::filesystem::path& file, const std::string& what) {
  // Anything that is not text becomes an empty string, which fails the length test below. A
  // missing colour, passed in as a null value, therefore gets the same message as a malformed one.
  const std::string hex = j.is_string() ? j.get<std::string>() : "";
  // Named colours would read well but only "#rrggbb" says exactly what the designer meant.
  auto c = hex.size() == 7 && hex[0] == '#' ? platform::ui::parseColor(hex) : std::nullopt;
  if (!c) fail(file, "the wheel's " + what + " colour must be \"#rrggbb\"");
  return *c;
}

WheelColours wheelColours(const platform::Json& j, const std::filesystem::path& file) {
  auto it = j.find("wheelColours");
  if (it == j.end() || !it->is_object())
    fail(file, "has wheel sectors but no \"wheelColours\" (\"small\", \"middle\" and \"large\")");
  auto small = it->find("small");
  if (small == it->end() || !small->is_array() || small->size() != 2)
    fail(file, "the wheel's \"small\" colours must be a list of two, which alternate");
  const auto middle = it->find("middle"), large = it->find("large");
  // A missing "middle" or "large" must not be dereferenced, so a null value stands in and colour
  // reports it by name. The braces fill WheelColours by position and evaluate left to right, so
  // the order here must follow the struct's members.
  return {colour((*small)[0], file, "first small"), colour((*small)[1], file, "second small"),
          colour(middle == it->end() ? platform::Json() : *middle, file, "\"middle\""),
          colour(large == it->end() ? platform::Json() : *large, file, "\"large\"")};
}

// The extension is appended, not replaced, so a dot inside the name survives. With the error_code
// overload, a path that cannot be examined counts as missing and does not throw a filesystem error
// past the callers.
bool pictureExists(const std::filesystem::path& root, const std::string& path) {
  for (const char* ext : {".svg", ".png"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(root / (path + ext), ec)) return true;
  }
  return false;
}

// The conditions are written as !(a >= b) so that a NaN, which fails every comparison, is refused
// too. The first and last steps of the bet ladder are taken as its smallest and largest.
void validateChest(const ChestRules& r, const std::filesystem::path& file) {
  if (!(r.emptyChance >= 0 && r.emptyChance <= 1))
    fail(file, "the chest game's \"emptyChance\" must lie between 0 and 1");
  // A prize of 0 would read as an empty chest.
  const auto smallestLineBet = static_cast<double>(PayData::betline.front());
  // If the smallest step were 100, a factor of 0.02 would give 2 coins and pass, while 0.005 would
  // give half a coin and be refused.
  if (!(r.prizeMinLineBets * smallestLineBet >= 1))
    fail(file, "the chest game's \"prizeMinLineBets\" gives prizes under 1 coin at the smallest bet");
  // One total bet is at least one line bet, so the bounds never cross.
  if (!(r.prizeMaxTotalBets >= r.prizeMinLineBets))
    fail(file, "the chest game's \"prizeMaxTotalBets\" must be at least its \"prizeMinLineBets\"");
  // The top step on all lines is the largest total bet. The product is formed in double, so it
  // cannot wrap round before it is compared with the 32-bit limit.
  const double largest = r.prizeMaxTotalBets * static_cast<double>(PayData::betline.back()) * PayData::lineCount;
  if (largest > static_cast<double>(std::numeric_limits<int32_t>::max()))
    fail(file, "the chest game's largest prize would not fit in 2147483647 coins");
}

}  // namespace

// These spellings are also what parseStyle accepts, so changing one changes what the machine files
// must say.
const char* styleName(TyleStyle s) {
  switch (s) {
    case TyleStyle::Normal: return "Normal";
    case TyleStyle::Scatter: return "Scatter";
    case TyleStyle::Wild: return "Wild";
    case TyleStyle::Bonus: return "Bonus";
    case TyleStyle::Other: return "Other";
  }
  // Reached only by a value without a case above. Leaving out a default lets the compiler warn
  // when a new style is not handled.
  return "?";
}

MachineData loadMachineData(const std::filesystem::path& file,
                            const std::filesystem::path& assetsRoot) {
  std::ifstream in(file);
  if (!in) fail(file, "cannot be read");
  std::stringstream buf;
  buf << in.rdbuf();
  auto json = platform::parseJson(buf.str());
  if (!json || !json->is_object()) fail(file, "is not a JSON object");
  const platform::Json& j = *json;

  MachineData d;
  d.file = file;
  // A copy, since the parsed document ends with this function.
  d.raw = j;
  d.scene = text(j, "scene", file, "the machine", true);
  d.gameID = text(j, "gameID", file, "the machine", true);
  d.title = text(j, "title", file, "the machine", true);
  d.lobby = lobbyData(j, file);
  // Without the key the first step, 0, stays. Whether the index lies on the bet ladder is checked
  // in validateMachineData.
  if (j.contains("startBet")) d.startBet = wholeNumber(j, "startBet", file, "the machine");
  d.isAuto = platform::jsonValue(j, "isAuto", false);

  auto symbols = j.find("symbols");
  if (symbols == j.end() || !symbols->is_array()) fail(file, "has no \"symbols\" list");
  for (size_t i = 0; i < symbols->size(); ++i) {
    const auto& s = (*symbols)[i];
    const std::string where = "symbol " + std::to_string(i);
    if (!s.is_object()) fail(file, where + " is not an object");
    SymbolData sym;
    sym.name = text(s, "name", file, where, true);
    // Until the name is known, messages count symbols from 0; from here on they use the name.
    const std::string named = "symbol \"" + sym.name + "\"";
    sym.sprite = text(s, "sprite", file, named, true);
    sym.style = style(s, file, named);
    sym.frames = text(s, "frames", file, named, false);
    sym.effect = text(s, "effect", file, named, false);
    sym.sound = text(s, "sound", file, named, false);
    auto pays = s.find("pays");
    if (pays == s.end() || !pays->is_array()) fail(file, named + " has no \"pays\" list");
    for (auto& p : *pays) {
      if (!p.is_number_integer()) fail(file, named + ": \"pays\" must hold whole numbers");
      sym.pays.push_back(p.get<int>());
    }
    d.symbols.push_back(std::move(sym));
  }
  // A "rules" or "features" section that is absent or not a list leaves its list empty. A rule may
  // go without a picture, but not without a description.
  if (auto rules = j.find("rules"); rules != j.end() && rules->is_array()) {
    for (auto& r : *rules)
      d.rules.push_back({text(r, "sprite", file, "a rule", false),
                         text(r, "description", file, "a rule", true)});
  }
  if (auto features = j.find("features"); features != j.end() && features->is_array()) {
    for (auto& f : *features)
      d.features.push_back({style(f, file, "a feature"), text(f, "description", file, "a feature", true)});
  }
  // Entries that are not text are passed over. If none remain, validateMachineData refuses the
  // machine for having no backgrounds.
  if (auto bgs = j.find("backgrounds"); bgs != j.end() && bgs->is_array()) {
    for (auto& b : *bgs)
      if (b.is_string()) d.backgrounds.push_back(b.get<std::string>());
  }
  if (auto sounds = j.find("sounds"); sounds != j.end() && sounds->is_object()) {
    for (auto& [role, clip] : sounds->items()) {
      // A role may give one clip name or a list: "a" is stored as a list of one, ["a", "b"] as
      // two. Items that are not text are dropped, and an empty list creates no entry for the role.
      if (clip.is_string()) d.sounds[role] = {clip.get<std::string>()};
      if (clip.is_array())
        for (auto& c : clip)
          if (c.is_string()) d.sounds[role].push_back(c.get<std::string>());
    }
  }
  const std::string bonusGame = text(j, "bonusGame", file, "the machine", false);
  // Without the key the default from MachineData, the wheel, stands, just as if "wheel" were
  // written.
  if (bonusGame == "chest") d.bonusGame = BonusGame::Chest;
  else if (!bonusGame.empty() && bonusGame != "wheel")
    fail(file, "names the bonus game \"" + bonusGame + "\"; \"bonusGame\" is \"wheel\" or \"chest\"");
  // Read whichever bonus game is named, so that validateMachineData can refuse a section that
  // belongs to the other game.
  if (auto chest = j.find("chest"); chest != j.end()) d.chest = chestData(*chest, file);
  if (auto wheel = j.find("wheel"); wheel != j.end()) {
    if (!wheel->is_array()) fail(file, "\"wheel\" must be a list of sectors");
    for (size_t i = 0; i < wheel->size(); ++i) {
      const auto& s = (*wheel)[i];
      const std::string where = "wheel sector " + std::to_string(i);
      if (!s.is_object()) fail(file, where + " is not an object");
      WheelReward r;
      r.Name = text(s, "name", file, where, true);
      auto reward = s.find("reward");
      // The type is tested before the value is read, and the range before it is narrowed to 32
      // bits. A reward of 0 is allowed.
      if (reward == s.end() || !reward->is_number_integer() || reward->get<int64_t>() < 0 ||
          reward->get<int64_t>() > std::numeric_limits<int32_t>::max())
        fail(file, where + " needs a \"reward\" of whole coins from 0 to 2147483647");
      r.Reward = reward->get<int32_t>();
      d.wheel.push_back(std::move(r));
    }
    // A chest machine with sectors is refused below for the sectors themselves.
    if (!d.wheel.empty() && d.bonusGame == BonusGame::Wheel) d.wheelColours = wheelColours(j, file);
  }
  // An empty "wheel" list counts as no sectors, so colours beside it are refused as well.
  if (d.wheel.empty() && j.contains("wheelColours")) fail(file, "has \"wheelColours\" but no wheel sectors");
  validateMachineData(d, assetsRoot);
  return d;
}

void validateMachineData(const MachineData& d, const std::filesystem::path& assetsRoot) {
  const auto& file = d.file;
  // This count must come first: it also proves the list is not empty, which the call to back()
  // below needs. Three cells of the first reel can use up at most three Normal symbols, so a
  // fourth always leaves a candidate.
  const auto normals = std::count_if(d.symbols.begin(), d.symbols.end(), [](const SymbolData& s) {
    return s.style == TyleStyle::Normal;
  });
  // A no-win spin rewrites the second reel from Normal symbols absent from the first: with
  // fewer than four there could be no candidate.
  if (normals < 4)
    fail(file, "has " + std::to_string(normals) + " Normal symbols; at least 4 are needed");
  // The outer reels never draw the last symbol, so a special one there could never make five.
  if (d.symbols.back().style != TyleStyle::Normal)
    fail(file, "the last symbol (\"" + d.symbols.back().name + "\") must be a Normal symbol");
  for (auto& s : d.symbols) {
    if (s.pays.size() != 5)
      fail(file, "symbol \"" + s.name + "\" has " + std::to_string(s.pays.size()) +
                     " pays; \"pays\" needs 5 (for 1 to 5 matches)");
    // Of a symbol's asset names only the sprite is looked up here; frames, effect and sound are
    // not.
    if (!pictureExists(assetsRoot, s.sprite))
      fail(file, "symbol \"" + s.name + "\" names the missing picture \"" + s.sprite + "\"");
  }
  // Kept as a signed int so that a negative startBet compares correctly. A ladder of 10 steps
  // would accept 0 to 9.
  const auto ladder = static_cast<int>(PayData::betline.size());
  if (d.startBet < 0 || d.startBet >= ladder)
    fail(file, "\"startBet\" is " + std::to_string(d.startBet) + "; it must be a step of the bet ladder, 0 to " +
                   std::to_string(ladder - 1));
  // Only the lower end can be judged from one file; loadMachineList checks for duplicate places
  // and gaps.
  if (d.lobby.place < 1) fail(file, "the lobby \"place\" must be 1 or more");
  if (!pictureExists(assetsRoot, d.lobby.card))
    fail(file, "the lobby card names the missing picture \"" + d.lobby.card + "\"");
  std::error_code ec;
  if (!std::filesystem::is_directory(assetsRoot / d.lobby.artFolder, ec))
    fail(file, "the lobby's \"art\" names the missing folder \"" + d.lobby.artFolder + "\"");
  if (d.backgrounds.empty()) fail(file, "has no backgrounds");
  for (auto& b : d.backgrounds)
    if (!pictureExists(assetsRoot, b)) fail(file, "names the missing background \"" + b + "\"");
  const bool hasBonus = std::any_of(d.symbols.begin(), d.symbols.end(), [](const SymbolData& s) {
    return s.style == TyleStyle::Bonus;
  });
  // Without its bonus game, three bonus symbols would lock the spin button for good.
  const bool chestGame = d.bonusGame == BonusGame::Chest;
  // A machine without a Bonus symbol may leave out its bonus game's data; with one, the section
  // for the chosen game is required.
  if (hasBonus && !chestGame && d.wheel.empty()) fail(file, "has a Bonus symbol but no \"wheel\" sectors");
  if (hasBonus && chestGame && !d.chest)
    fail(file, "has a Bonus symbol and the chest game but no \"chest\" section");
  // Data for the game the machine does not play would only mislead whoever edits it.
  if (chestGame && !d.wheel.empty()) fail(file, "has \"wheel\" sectors but its bonus game is the chest game");
  // Since the wheel is the default, a file with a "chest" section that forgets "bonusGame" is
  // caught here.
  if (!chestGame && d.chest) fail(file, "has a \"chest\" section but its bonus game is the wheel");
  if (d.chest) validateChest(d.chest->rules, file);
  // The role itself is optional, but once present it needs both clips, in this order.
  if (auto it = d.sounds.find("chest"); it != d.sounds.end() && it->second.size() != 2)
    fail(file, "the \"chest\" sounds need two clips: the prize sound, then the empty-chest sound");
  if (!d.wheel.empty()) {
    // The list is not empty here, so the remainder below never divides by zero. With 8 sectors
    // each spans 45 degrees and 360 is covered; with 7, whole steps of 51 reach only 357 and leave
    // 3 degrees bare.
    const auto n = static_cast<int>(d.wheel.size());
    // Sector i sits at i x (360 div n) degrees; any other count would leave a gap on the face.
    if (360 % n != 0)
      fail(file, "has " + std::to_string(n) + " wheel sectors; the count must divide 360 evenly");
    // Most draws redraw until they meet a prize of at most 500,000.
    if (std::none_of(d.wheel.begin(), d.wheel.end(), [](const WheelReward& r) { return r.Reward <= 500000; }))
      fail(file, "has no wheel sector paying at most 500000; the wheel needs at least one");
  }
  // An empty sprite means the rule has no picture, so there is nothing to look up.
  for (auto& r : d.rules)
    if (!r.sprite.empty() && !pictureExists(assetsRoot, r.sprite))
      fail(file, "a rule names the missing picture \"" + r.sprite + "\"");
}

}  // namespace game
