#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/storage/json.h"
#include "support/temp_dir.h"

namespace testing_support {

// An assets folder for a test: everything shipped is linked in except the machine files,
// which are copies the test may change, remove or add to.
class MachineFiles {
 public:
  MachineFiles() {
    const std::filesystem::path shipped = SLOTS_SOURCE_DIR "/assets";
    for (const auto& e : std::filesystem::directory_iterator(shipped))
      if (e.path().filename() != "machines")
        std::filesystem::create_directory_symlink(e.path(), dir_.path() / e.path().filename());
    std::filesystem::create_directory(machines());
    for (const auto& e : std::filesystem::directory_iterator(shipped / "machines"))
      std::filesystem::copy_file(e.path(), machines() / e.path().filename());
  }

  const std::filesystem::path& root() const { return dir_.path(); }
  std::filesystem::path machines() const { return dir_.path() / "machines"; }

  // The machine file `name` ("Game.json"), parsed.
  platform::Json read(const std::string& name) const {
    std::ifstream in(machines() / name);
    std::stringstream text;
    text << in.rdbuf();
    return platform::Json::parse(text.str());
  }
  void write(const std::string& name, const platform::Json& machine) const {
    std::ofstream(machines() / name) << machine.dump(2);
  }
  void remove(const std::string& name) const { std::filesystem::remove(machines() / name); }

  // A new machine from a copy of `from`'s file: its own scene (the file's name), game id
  // and lobby place, everything else as `from` has it.
  platform::Json addCopy(const std::string& from, const std::string& scene, int place) const {
    platform::Json m = read(from + ".json");
    m["scene"] = scene;
    m["gameID"] = scene + "Test";
    m["title"] = "Copy of " + m["title"].get<std::string>();
    m["lobby"]["place"] = place;
    write(scene + ".json", m);
    return m;
  }

 private:
  TempDir dir_;
};

}  // namespace testing_support
