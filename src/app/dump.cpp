/*
 * Builds one JSON object describing the running game: a walk over the scene tree gathers the
 * controls and the state of dump sources, then settings and logged activity are added from the
 * engine. Building it changes the engine, because triggers, sounds and requests are taken out of
 * their logs. A second dump straight after the first therefore lacks them.
 */
#include "app/dump.h"

#include <variant>

#include "platform/scene/dump_source.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"

namespace app {

namespace {

using platform::Json;
using platform::Node;

// Labels, buttons and toggles as a player could see and press them: hidden panels (faded out by their
// animator) are left out, as `click` leaves them out. State sources report while active.
void walk(const Node& n, bool shown, Json& labels, Json& buttons, Json& toggles, Json& out) {
  // An inactive node ends the walk for its whole subtree, but an invisible one does not: its dump
  // sources and those below it still report. Once shown is false it stays false for all
  // descendants.
  if (!n.activeInHierarchy()) return;
  shown = shown && n.visible();
  for (size_t i = 0; i < n.componentCount(); ++i) {
    auto& c = n.component(i);
    if (auto* source = dynamic_cast<const platform::DumpSource*>(&c))
      out[source->dumpKey()] = source->dumpState();
    if (!shown) continue;
    if (auto* label = dynamic_cast<const platform::ui::Label*>(&c)) labels[n.path()] = label->text();
    if (auto* button = dynamic_cast<const platform::ui::Button*>(&c))
      buttons[n.path()] = button->interactable();
    if (auto* toggle = dynamic_cast<const platform::ui::Toggle*>(&c)) toggles[n.path()] = toggle->isOn();
  }
  for (size_t i = 0; i < n.childCount(); ++i) walk(*n.child(i), shown, labels, buttons, toggles, out);
}

}  // namespace

Json dumpState(platform::Engine& engine) {
  Json out = Json::object();
  platform::Scene* scene = engine.scenes().current();
  // Set before the walk, so a dump source using the key "scene" would replace it; the keys filled
  // in after the walk replace a source's value instead.
  out["scene"] = scene ? scene->name() : "";
  Json labels = Json::object(), buttons = Json::object(), toggles = Json::object();
  if (scene) walk(scene->root(), true, labels, buttons, toggles, out);
  out["labels"] = std::move(labels);
  out["buttons"] = std::move(buttons);
  out["toggles"] = std::move(toggles);
  Json settings = Json::object();
  // The visit writes each value with its stored type, so an integer setting and a text setting
  // holding the same digits stay distinguishable.
  for (auto& [key, value] : engine.settings().entries())
    std::visit([&, k = key](auto& v) { settings[k] = v; }, value);
  out["settings"] = std::move(settings);
  Json triggers = Json::array();
  for (auto& t : engine.triggers().take()) triggers.push_back({{"node", t.nodePath}, {"trigger", t.trigger}});
  out["triggers"] = std::move(triggers);
  out["sounds"] = engine.sound().takePlayed();
  Json requests = Json::array();
  for (auto& r : engine.http().takeSentLog()) {
    Json fields = Json::object();
    for (auto& [k, v] : r.fields) fields[k] = v;
    requests.push_back({{"url", r.url}, {"fields", std::move(fields)}});
  }
  out["requests"] = std::move(requests);
  // Merged into what the scene's online parts reported under the same key (the jackpot's pool).
  const std::string& base = engine.services().serverBase;
  Json& online = out["online"];
  // With no report from the scene, the lookup above has just created a null, which becomes an
  // object here. The update then replaces only its own two keys: {"pool": 5} keeps its pool and
  // gains "server" and "inFlight".
  if (!online.is_object()) online = Json::object();
  online.update(Json{{"server", base.empty() ? std::string("offline") : base},
                     {"inFlight", engine.http().pending()}});
  return out;
}

}  // namespace app
