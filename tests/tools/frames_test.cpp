/*
 * Runs the SVG generators into temporary folders and checks what lands on disk: which files exist,
 * that their tags balance, that they avoid features the renderer lacks, and that they report the
 * expected size. The FramesGenerator tests share one output folder, filled once before the first
 * of them runs, and each asserts that the shared error text is empty before it looks at any
 * picture. The tests for errors, SVG bodies and cards do not touch that folder; they use their own
 * or plain strings. Picture checks go through expectDrawable, which gets the text from readText.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frames/cards.h"
#include "frames/frame_art.h"
#include "platform/media/resources.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing picture shows up in the
// checks on its content and not as an exception.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Empty when every element is closed in order; otherwise what went wrong.
std::string tagProblem(const std::string& xml) {
  // Names of the elements still open, innermost last. A closing tag must match the last one, so a
  // group closed before the path inside it is reported as stray.
  std::vector<std::string> open;
  size_t i = 0;
  while ((i = xml.find('<', i)) != std::string::npos) {
    const size_t end = xml.find('>', i);
    if (end == std::string::npos) return "unclosed tag";
    const std::string tag = xml.substr(i + 1, end - i - 1);
    i = end + 1;
    if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
    // For a closing tag the search starts past its slash, or the name would end at once: "/g"
    // gives "g", and "rect width=..." stops at the space and gives "rect".
    const size_t nameEnd = tag.find_first_of(" \n/", tag[0] == '/' ? 1 : 0);
    const std::string name = tag.substr(tag[0] == '/' ? 1 : 0, nameEnd == std::string::npos ? std::string::npos
                                                                                        : nameEnd - (tag[0] == '/'));
    if (tag[0] == '/') {
      if (open.empty() || open.back() != name) return "stray </" + name + ">";
      open.pop_back();
    } else if (tag.back() != '/') {
      open.push_back(name);
    }
  }
  return open.empty() ? "" : "<" + open.back() + "> never closed";
}

// What nanosvg, which draws our SVG, does not support.
bool usesUnsupported(const std::string& svg) {
  for (const char* bad : {"<use", "<image", "<text", "filter", "<mask", "clip-path", "<style", "class="})
    if (svg.find(bad) != std::string::npos) return true;
  return false;
}

void expectDrawable(const fs::path& file, int width, int height) {
  SCOPED_TRACE(file.string());
  const std::string svg = readText(file);
  EXPECT_EQ(tagProblem(svg), "");
  EXPECT_FALSE(usesUnsupported(svg));
  auto size = platform::readPictureSize(file);
  // Fatal because the next lines dereference the size. It ends only this helper, so a loop in the
  // calling test still goes on to its next picture.
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, width);
  EXPECT_EQ(size->height, height);
}

// A missing folder counts as zero frames, since the error code keeps the iterator from throwing,
// and the callers' count checks then fail.
size_t framesIn(const fs::path& dir) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".svg") ++n;
  return n;
}

// The output is generated once for the whole suite and held in statics. A test that writes into
// the folder must leave a full set of frames behind, because the others may run after it.
class FramesGenerator : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    out = new TempDir;
    error = frames::writeAllFrames(SLOTS_SOURCE_DIR "/assets", out->path());
  }
  static void TearDownTestSuite() { delete out; }
  static TempDir* out;
  static std::string error;
};
TempDir* FramesGenerator::out = nullptr;
std::string FramesGenerator::error;

TEST_F(FramesGenerator, EverySymbolOfEveryMachineGetsAHighlightSequence) {
  ASSERT_EQ(error, "");
  int symbols = 0;
  for (const char* machine : {"Game", "Game2", "Game3"}) {
    auto data = nlohmann::json::parse(readText(fs::path(SLOTS_SOURCE_DIR "/assets/machines") / (std::string(machine) + ".json")));
    for (const auto& symbol : data["symbols"]) {
      const fs::path dir = out->path() / symbol["frames"].get<std::string>();
      SCOPED_TRACE(dir.string());
      const size_t n = framesIn(dir);
      EXPECT_GE(n, 8u);
      EXPECT_LE(n, 12u);
      // Opening the frames by number and not by listing them also proves that the numbering starts
      // at 00 and has no gaps: ten files must be frame00 to frame09.
      for (size_t i = 0; i < n; ++i) expectDrawable(dir / ("frame" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".svg"), 256, 256);
      // The frames carry the symbol's own art, not a stand-in.
      const std::string source = readText(fs::path(SLOTS_SOURCE_DIR "/assets") / (symbol["sprite"].get<std::string>() + ".svg"));
      const std::string first = readText(dir / "frame00.svg");
      // Adding 1 steps past the "<" of the closing defs tag, so the next "<" found is the first
      // shape after it. Without a defs block, npos + 1 wraps to 0 and the search begins at the top
      // of the source.
      const size_t shapes = source.find('<', source.find("</defs>") + 1);
      ASSERT_NE(shapes, std::string::npos);
      EXPECT_NE(first.find(source.substr(shapes, 80)), std::string::npos);
      ++symbols;
    }
  }
  // Guards against passing on empty symbol lists, where the loop above would check nothing.
  EXPECT_GE(symbols, 30);
}

TEST_F(FramesGenerator, WinTextsBoosterAndChestsArePlayable) {
  ASSERT_EQ(error, "");
  // Fatal, because the next line indexes the fifth entry.
  ASSERT_EQ(frames::winTexts().size(), 5u);
  EXPECT_EQ(frames::winTexts()[4].words, "JACKPOT");
  struct Case {
    std::string folder;
    size_t minFrames;
    int width, height;
  };
  std::vector<Case> cases;
  // Win texts fade over their last ten frames, so they need more than that.
  for (const auto& t : frames::winTexts()) cases.push_back({t.folder, 11, 720, 240});
  cases.push_back({"frames/Booster", 8, 256, 256});
  cases.push_back({"frames/LevelUp", 11, 720, 240});
  cases.push_back({"Chest/Have", 8, 256, 256});
  cases.push_back({"Chest/Empty", 8, 256, 256});
  cases.push_back({"Chest/Closed", 8, 256, 256});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const size_t n = framesIn(out->path() / c.folder);
    EXPECT_GE(n, c.minFrames);
    // Lists the folder instead of counting up, so any stray entry that is not a drawable picture
    // of this size fails too.
    for (const auto& e : fs::directory_iterator(out->path() / c.folder)) expectDrawable(e.path(), c.width, c.height);
  }
  // Open chests differ: one shows coins.
  EXPECT_NE(readText(out->path() / "Chest/Have/frame15.svg"), readText(out->path() / "Chest/Empty/frame15.svg"));
}

// The wild show's characters, drawn facing right, loop smoothly and never stand still.
TEST_F(FramesGenerator, TheWildShowsCharactersArePlayableAndMove) {
  ASSERT_EQ(error, "");
  struct Case {
    std::string folder;
    int width, height;
  };
  for (const Case& c : {Case{"frames/Fairy/fairy", 240, 240}, Case{"frames/Fairy/wizard", 280, 220}}) {
    SCOPED_TRACE(c.folder);
    const fs::path dir = out->path() / c.folder;
    EXPECT_EQ(framesIn(dir), 12u);
    for (const auto& e : fs::directory_iterator(dir)) expectDrawable(e.path(), c.width, c.height);
    // Frame 6 lies half way round the twelve-frame loop, so it must differ from the start. Frame
    // 11 is followed by frame 0, so those two must differ as well or the figure would pause at the
    // wrap.
    EXPECT_NE(readText(dir / "frame00.svg"), readText(dir / "frame06.svg"));
    EXPECT_NE(readText(dir / "frame11.svg"), readText(dir / "frame00.svg"));
  }
}

TEST_F(FramesGenerator, ARunReplacesWhatAnEarlierRunLeftAndKeepsTheSounds) {
  ASSERT_EQ(error, "");
  out->write("frames/Game/old_symbol/frame00.svg", "stale");
  out->write("sounds/spin.wav", "kept");
  // A second run into the shared folder must clear the planted symbol, which no machine lists. It
  // also leaves the full set of frames in place for the other tests.
  ASSERT_EQ(frames::writeAllFrames(SLOTS_SOURCE_DIR "/assets", out->path()), "");
  EXPECT_FALSE(fs::exists(out->path() / "frames/Game/old_symbol"));
  EXPECT_TRUE(fs::exists(out->path() / "sounds/spin.wav"));
}

TEST(FramesGeneratorErrors, NamesWhatIsMissing) {
  TempDir empty;
  EXPECT_NE(frames::writeAllFrames(empty.path(), empty.path() / "out").find("no machine files"), std::string::npos);
  // Each step builds on the folder left by the one before: first no machines at all, then one
  // whose sprite does not exist, then the same file overwritten with text that does not parse. The
  // message must name the culprit each time.
  empty.write("machines/Bad.json", R"({"symbols": [{"sprite": "art/none", "frames": "frames/Bad/x"}]})");
  EXPECT_NE(frames::writeAllFrames(empty.path(), empty.path() / "out").find("art/none"), std::string::npos);
  empty.write("machines/Bad.json", "{ not json");
  EXPECT_NE(frames::writeAllFrames(empty.path(), empty.path() / "out").find("Bad.json"), std::string::npos);
}

TEST(SvgBody, TakesWhatLiesInsideTheRootElement) {
  struct Case {
    const char* in;
    const char* body;
  };
  // Text without a root element, or with a root that is never closed, gives an empty body, the
  // same as a root with nothing in it.
  const Case cases[] = {
      {"<svg width=\"2\" height=\"2\"><rect/></svg>", "<rect/>"},
      {"<svg></svg>", ""},
      {"no svg here", ""},
      {"<svg><rect/>", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(frames::svgBody(c.in), c.body) << c.in;
}

// Every face of the deck, its back and the card table's pictures, each where the game looks.
TEST(CardPictures, AFullDeckItsBackAndTheTableAreDrawableAndReplaceAnEarlierRun) {
  TempDir out;
  out.write("Cards/Old_card.svg", "stale");
  out.write("frames/Game/cherry/frame00.svg", "kept");
  ASSERT_EQ(frames::writeCardPictures(out.path()), "");
  EXPECT_FALSE(fs::exists(out.path() / "Cards/Old_card.svg"));
  EXPECT_TRUE(fs::exists(out.path() / "frames/Game/cherry/frame00.svg"));

  // Holds the whole text of each face, so two cards drawn alike collapse into one entry and the
  // count falls short of 52.
  std::set<std::string> faces;
  for (const auto& suit : frames::cardSuits())
    for (const auto& rank : frames::cardRanks()) {
      const fs::path file = out.path() / "Cards" / (std::string(suit.name) + "_" + rank + ".svg");
      expectDrawable(file, 200, 280);
      const std::string svg = readText(file);
      // Red suits are inked red and black ones black, never both.
      EXPECT_EQ(svg.find("#c0121f") != std::string::npos, suit.red) << file;
      EXPECT_EQ(svg.find("#1b1424") != std::string::npos, !suit.red) << file;
      faces.insert(svg);
    }
  EXPECT_EQ(faces.size(), 52u);
  expectDrawable(out.path() / "Cards/FaceDown.svg", 200, 280);
  // The 52 faces plus the back. A stale card left from the earlier run would make it 54.
  EXPECT_EQ(framesIn(out.path() / "Cards"), 53u);  // nothing else where the deck is loaded from

  expectDrawable(out.path() / "CardTable/felt.svg", 1280, 720);
  expectDrawable(out.path() / "CardTable/rim.svg", 1280, 720);
  expectDrawable(out.path() / "CardTable/slot.svg", 200, 280);
  for (const auto& suit : frames::cardSuits())
    for (const char* look : {"normal", "pressed", "disabled"})
      expectDrawable(out.path() / "CardTable" / (std::string(suit.lower) + "_" + look + ".svg"), 120, 120);
}

}  // namespace
