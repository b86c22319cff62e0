#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "platform/storage/json.h"
#include "support/temp_dir.h"

namespace {

// Each machine's pay table paged through by the headless driver, as a script would: every
// page reached by NEXT and PREVIOUS (both wrap round), then closed again.
TEST(PayTableRun, EveryMachinesPayTableIsPagedThroughByTheDriver) {
  const std::string body = "Canvas/PayTablePanel/PayBody/";
  struct Machine {
    std::string scene, richest, scatter;  // rows by their number in the data file's list
  };
  const Machine machines[] = {{"Game", "PayRow2", "PayRow9"}, {"Game2", "PayRow2", "PayRow8"},
                              {"Game3", "PayRow2", "PayRow8"}};
  for (const Machine& mc : machines) {
    const std::string& machine = mc.scene;
    SCOPED_TRACE(machine);
    TempDir data;
    app::Options o;
    o.headless = true;
    o.offline = true;
    o.noAds = true;  // the machine's opening promotion would stand over the pages
    o.seed = 7;
    o.dataDir = data.path().string();
    std::string script = "scene " + machine + "; wait 0.5; click InfoButton; wait 0.4; dump";
    for (int i = 0; i < 4; ++i) script += "; click PayNextButton; wait 0.1; dump";
    script += "; click PayPrevButton; wait 0.1; dump; click PayCloseButton; wait 0.5; dump";
    o.doCommands = script;
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(app::runGame(o, in, out, err), 0) << err.str();
    std::vector<platform::Json> dumps;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
      if (auto j = platform::parseJson(line)) dumps.push_back(*j);
    ASSERT_EQ(dumps.size(), 7u);
    const int pages[] = {1, 2, 3, 4, 1, 4};
    const char* titles[] = {"FEATURES", "PAYLINES", "PAYS", "RULES", "FEATURES", "RULES"};
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(dumps[i]["payTable"]["open"], true) << i;
      EXPECT_EQ(dumps[i]["payTable"]["page"], pages[i]) << i;
      EXPECT_EQ(dumps[i]["labels"][body + "PayTitle"], titles[i]) << i;
      EXPECT_EQ(dumps[i]["labels"][body + "PayPageLabel"], std::to_string(pages[i]) + " / 4") << i;
      // The machine's own controls are out of reach while the pages show.
      EXPECT_FALSE(dumps[i]["buttons"].contains("Canvas/MainGame/BottomBar/SpinButton")) << i;
    }
    // The pays page lists the richest symbol, second in every machine's list, and no scatter.
    const platform::Json& paysShown = dumps[2]["labels"];
    const std::string rows = body + "PayPaysPage/Rows/";
    EXPECT_EQ(paysShown[rows + mc.richest + "/Values"], "50\n200\n2000\n");
    EXPECT_EQ(paysShown[rows + mc.richest + "/Counts"], "3:\n4:\n5:\n");
    EXPECT_FALSE(paysShown.contains(rows + mc.scatter + "/Values"));
    EXPECT_EQ(dumps[6]["payTable"]["open"], false);
    EXPECT_FALSE(dumps[6]["buttons"].contains(body + "PayNextButton"));
    EXPECT_EQ(dumps[6]["buttons"]["Canvas/MainGame/TopBar/InfoButton"], true);
  }
}

}  // namespace
