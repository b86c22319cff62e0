/*
 * Turns the "fairy" section of a machine's raw JSON into plain structs, checking values as they
 * are read. readFairyData() takes the optional sound, then hands each list element to character(),
 * which reads its fields through text() and pair(). The first fault throws, so a caller gets a
 * complete result or none.
 */
#include "evaluation/fairy_data.h"

#include "slot/machine_data.h"

namespace game {

namespace {

// Since this never returns, the readers may use an iterator or value right after its check without
// an else branch. The message carries the file's name without its folder.
[[noreturn]] void fail(const MachineData& m, const std::string& what) {
  throw MachineDataError(m.file.filename().string() + ": " + what);
}

// [x, y] of two numbers.
bool pair(const platform::Json& j, platform::Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

std::string text(const MachineData& m, const platform::Json& j, const char* key, const std::string& where) {
  auto it = j.find(key);
  // An empty text is refused like a missing one.
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty())
    fail(m, where + " needs a \"" + key + "\" text");
  return it->get<std::string>();
}

FairyCharacterData character(const MachineData& m, const platform::Json& c, size_t i) {
  const std::string where = "wild show character " + std::to_string(i);
  if (!c.is_object()) fail(m, where + " is not an object");
  FairyCharacterData out;
  out.name = text(m, c, "name", where);
  out.frames = text(m, c, "frames", where);
  auto size = c.find("size");
  // The order matters: pair() fills out.size before its sides are compared with 0.
  if (size == c.end() || !pair(*size, out.size) || out.size.x <= 0 || out.size.y <= 0)
    fail(m, where + " needs a \"size\" of two positive numbers [width, height]");
  auto speed = c.find("speed");
  if (speed == c.end() || !speed->is_number() || speed->get<float>() <= 0)
    fail(m, where + " needs a \"speed\" of more than 0 seconds");
  out.speed = speed->get<float>();
  auto path = c.find("path");
  if (path == c.end() || !path->is_array()) fail(m, where + " has no \"path\" list");
  for (auto& p : *path) {
    platform::Vec2 point;
    if (!pair(p, point)) fail(m, where + ": every \"path\" point is [x, y] in reel cells");
    out.path.push_back(point);
  }
  // A character that could never leave its resting place is a mistake in the file.
  if (out.path.size() < 2) fail(m, where + " needs at least two \"path\" points: where it rests and where it flies");
  return out;
}

}  // namespace

std::optional<FairyData> readFairyData(const MachineData& machine) {
  auto section = machine.raw.find("fairy");
  // An explicit null counts as no section, whereas an empty object goes on and fails for lack of
  // characters.
  if (section == machine.raw.end() || section->is_null()) return std::nullopt;
  if (!section->is_object()) fail(machine, "\"fairy\" must be an object");
  FairyData out;
  if (auto sound = section->find("sound"); sound != section->end()) {
    // The sound may be left out or empty, but another type, null included, is a fault.
    if (!sound->is_string()) fail(machine, "\"fairy\": \"sound\" must be a clip name");
    out.sound = sound->get<std::string>();
  }
  auto characters = section->find("characters");
  if (characters == section->end() || !characters->is_array() || characters->empty())
    fail(machine, "\"fairy\" needs a \"characters\" list");
  // The index is passed along so that a fault names the character by its place in the list,
  // counted from 0.
  for (size_t i = 0; i < characters->size(); ++i) out.characters.push_back(character(machine, (*characters)[i], i));
  return out;
}

}  // namespace game
