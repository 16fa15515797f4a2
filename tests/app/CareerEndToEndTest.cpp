// A bot's career through the real program on a file store, and a checkpoint start by
// scripted taps: what the menu buys is what the save and the next run report.
#include "tests/support/ProgramTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

class CareerEndToEndTest : public dashfall::testsupport::ProgramTest {
protected:
    CareerEndToEndTest() : ProgramTest("dashfall-career-") {}

    // Parses a file of one JSON value per line. Empty lines are skipped; a malformed line makes
    // json::parse throw, which fails the calling test.
    std::vector<json> JsonLines(const std::string& name) const {
        std::vector<json> lines;
        std::istringstream in(Read(name));
        for (std::string l; std::getline(in, l);) {
            if (!l.empty()) {
                lines.push_back(json::parse(l));
            }
        }
        return lines;
    }
};

TEST_F(CareerEndToEndTest, TheBotsUpgradesReachTheSaveAndTheNextRunsStartEvents) {
    ASSERT_EQ(Run("--headless --bot casual --career 2 --seed 3 --store save.db --events ev.jsonl"),
              0)
        << Read("err.txt");
    const std::string out = Read("out.txt");
    // The space after the 2 keeps a line for run 20 or the like from matching.
    ASSERT_NE(out.find("career run 2 "), std::string::npos) << out;
    EXPECT_NE(out.find("career run 1 wave"), std::string::npos);

    // The save, read back by a second start of the program on the same file.
    ASSERT_EQ(Run("--headless --scene menu --frames 3 --store save.db --dump after.json"), 0)
        << Read("err.txt");
    const json after = json::parse(Read("after.json"));
    const json store = after["store"];
    int levels = 0;
    for (const char* key : {"ExtraLife", "Damage", "HyperStrike", "Spark", "CyberExplosion"}) {
        // A key missing from the store counts as level 0, so an upgrade that was never bought
        // needs no entry.
        levels += store.value(std::string(key) + "level", 0);
    }
    EXPECT_GT(levels, 0) << "the career bought nothing between its runs";
    // The level shown by the shop and the life bonus are stored under separate keys, and a
    // purchase has to move both.
    EXPECT_EQ(store.value("ExtraLifelevel", 0), store.value("PlayerLife", 0));

    // The second run's six start events report what had been bought before it.
    std::map<std::string, double> lastStart;
    // The event file covers both runs. Later events overwrite earlier ones under the same name, so
    // the map ends up with the start values of the last run. An event without a value is kept as
    // -1, which no stored level should equal.
    for (const json& e : JsonLines("ev.jsonl")) {
        const std::string name = e.value("name", "");
        if (name.rfind("levelstart:", 0) == 0) {
            lastStart[name] = e.value("value", -1.0);
        }
    }
    // The store was read after the career ended, so these equalities also rely on nothing being
    // bought once the last run had started.
    EXPECT_EQ(lastStart["levelstart:life"], store.value("PlayerLife", 0));
    EXPECT_EQ(lastStart["levelstart:damage"], store.value("CurrentUpgradeLevelExtraDamage", 0));
    EXPECT_EQ(lastStart["levelstart:spark"], store.value("CurrentUpgradeLevelSpark", 0));
    EXPECT_EQ(lastStart["levelstart:explosion"],
              store.value("CurrentUpgradeLevelCyberExplosion", 0));
    EXPECT_EQ(lastStart["levelstart:charge"], store.value("CurrentUpgradeLevelHyperStrike", 0));
    // Without this, the pairs above could all agree at 0 and say nothing about purchases reaching
    // the run.
    EXPECT_GT(lastStart["levelstart:life"] + lastStart["levelstart:damage"] +
                  lastStart["levelstart:charge"] + lastStart["levelstart:spark"] +
                  lastStart["levelstart:explosion"],
              0.0);
}

TEST_F(CareerEndToEndTest, ACheckpointStartPaysAndBeginsAtTheChosenWave) {
    // The taps come ten frames apart and in the order a player needs: open the play choice, pick
    // the checkpoint, confirm it. The presets below supply the balance and the lock keys this path
    // depends on.
    Write("in.jsonl",
          "{\"frame\":10,\"button\":\"PlayButton\"}\n"
          "{\"frame\":20,\"button\":\"CheckpointButton:1\"}\n"
          "{\"frame\":30,\"button\":\"ConfirmCheckpointButton\"}\n");
    ASSERT_EQ(Run("--headless --scene menu --frames 120 --store save.db --set Tutorial=int:0 "
                  "--set DataCurrency=int:1000 --set MilestoneLockFirstCheckPoint=int:0 "
                  "--set MilestoneLock6=int:0 --input in.jsonl --events ev.jsonl --dump d.json"),
              0)
        << Read("err.txt");
    const json d = json::parse(Read("d.json"));
    EXPECT_EQ(d["scene"], "run");
    EXPECT_EQ(d["statics"]["CurrentWave"], 5.0) << "wave 6, counted from 0";
    // The checkpoint takes 200 from the preset 1000.
    EXPECT_EQ(d["store"]["DataCurrency"], 800);
    EXPECT_EQ(d["store"]["ButtonInfoStartWave"], 0);
    bool sent = false;
    for (const json& e : JsonLines("ev.jsonl")) {
        sent = sent || e.value("name", "") == "level_start_from:checkpoint1";
    }
    EXPECT_TRUE(sent);
}

TEST_F(CareerEndToEndTest, TheDumpShowsTheShopAsItWasDrawn) {
    // The press begins at frame 15 and its release is set for frame 45, but the program stops
    // after 40 frames. The dump therefore catches the button in the middle of the hold.
    Write("in.jsonl",
          "{\"frame\":5,\"button\":\"ShopButton\"}\n"
          "{\"frame\":10,\"button\":\"Tab:Damage\"}\n"
          "{\"frame\":15,\"button\":\"BuyButton:Damage\",\"phase\":\"began\"}\n"
          "{\"frame\":45,\"button\":\"BuyButton:Damage\",\"phase\":\"ended\"}\n");
    ASSERT_EQ(Run("--headless --scene menu --frames 40 --store :memory: --set DataCurrency=int:10 "
                  "--set DamagelockPanel=int:0 --input in.jsonl --dump d.json"),
              0)
        << Read("err.txt");
    std::map<std::string, json> ui;
    const json dump = json::parse(Read("d.json"));
    // Indexing the drawn elements by name lets a check tell an absent element, which has no entry,
    // from one with unexpected contents.
    for (const json& e : dump["ui"]) {
        ui[e["name"].get<std::string>()] = e;
    }
    ASSERT_TRUE(ui.count("PriceText:Damage"));
    EXPECT_EQ(ui["PriceText:Damage"]["text"], "160");
    EXPECT_EQ(ui["LevelText:Damage"]["text"], "Level.0");
    // Too little Data: the price in its disabled colour; half a second into the hold.
    EXPECT_NE(ui["PriceText:Damage"]["color"], ui["DataCurrencyText"]["color"]);
    // The balance of 10 is far below the price of 160, yet the button still takes the press.
    EXPECT_TRUE(ui["BuyButton:Damage"]["interactable"].get<bool>());
    // Frames 15 to 40, both included, make 26 frames of holding, about 0.433 of a 60-frame fill.
    // One frame is worth about 0.017, so the tolerance of 0.01 catches an error of a single frame.
    EXPECT_NEAR(ui["BuyFill:Damage"]["fill"].get<double>(), 26.0 / 60.0, 0.01);
    // count is used because indexing the map with [] would insert the very entry that should be
    // missing.
    EXPECT_FALSE(ui.count("PlayButton")) << "the title is hidden behind the shop";
}

}  // namespace
