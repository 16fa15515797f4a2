// The free double-reward bonus played through the dashfall program, as a tester would.
#include "tests/support/ProgramTest.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

class BonusVIPEndToEndTest : public dashfall::testsupport::ProgramTest {
protected:
    BonusVIPEndToEndTest() : ProgramTest("dashfall-bonus-") {}

    // Whether the dump lists an active object of that name.
    static bool ActiveObject(const std::string& dump, const std::string& name) {
        const std::regex re("\"active\":\\s*true,\\s*\"angle\"[^}]*\"name\":\\s*\"" + name +
                            "\"|\"name\":\\s*\"" + name + "\"[^}]*\"active\":\\s*true");
        return std::regex_search(dump, re);
    }
    static std::string StoreValue(const std::string& dump, const std::string& key) {
        const std::regex re("\"" + key + "\":\\s*(\"[^\"]*\"|[-0-9.]+)");
        std::smatch m;
        return std::regex_search(dump, m, re) ? m[1].str() : std::string();
    }
};

TEST_F(BonusVIPEndToEndTest, ClaimOnceDoublesTheNextRunAndListsThreeReminders) {
    const std::string common =
        "--headless --store save.db --clock-offset-days 30 --seed 7 --set Tutorial=int:0 ";
    // Enough games played: the menu offers the bonus on its first frame.
    ASSERT_EQ(Run(common + "--scene menu --set GAMES_COUNT=int:2 --frames 20 --dump a.json"), 0)
        << Read("err.txt");
    EXPECT_TRUE(ActiveObject(Read("a.json"), "BonusVIPPopup")) << "the offer is not shown";

    // Claim it, then press again where the button was.
    Write("claim.jsonl",
          "{\"frame\":10,\"button\":\"BonusVIPClaimButton\"}\n"
          "{\"frame\":12,\"button\":\"BonusVIPClaimButton\"}\n");
    ASSERT_EQ(Run(common + "--scene menu --input claim.jsonl --frames 20 --dump b.json"), 0)
        << Read("err.txt");
    const std::string b = Read("b.json");
    EXPECT_FALSE(ActiveObject(b, "BonusVIPPopup"));
    EXPECT_EQ(StoreValue(b, "DOUBLE_REWARD_BONUS_SHOWN"), "1");
    const std::string expiry = StoreValue(b, "DOUBLE_REWARD_EXPIRATION_DATE");
    ASSERT_FALSE(expiry.empty()) << b.substr(0, 400);

    ASSERT_EQ(Run("reminders --store save.db --clock-offset-days 30", "reminders.txt"), 0);
    const std::string reminders = Read("reminders.txt");
    EXPECT_NE(reminders.find("0 due, 3 pending"), std::string::npos) << reminders;
    for (const char* id : {"#200", "#201", "#202"}) {
        EXPECT_NE(reminders.find(id), std::string::npos) << id << "\n" << reminders;
    }

    // A later visit shows no offer, and a press grants nothing more.
    ASSERT_EQ(Run(common + "--scene menu --input claim.jsonl --frames 20 --dump c.json"), 0);
    const std::string c = Read("c.json");
    EXPECT_FALSE(ActiveObject(c, "BonusVIPPopup"));
    EXPECT_EQ(StoreValue(c, "DOUBLE_REWARD_EXPIRATION_DATE"), expiry);
    ASSERT_EQ(Run("reminders --store save.db --clock-offset-days 30", "reminders2.txt"), 0);
    EXPECT_NE(Read("reminders2.txt").find("0 due, 3 pending"), std::string::npos);

    // The next run pays every kill twice: the same play on a fresh save earns half.
    const std::string run = "--scene run --autoplay --frames 1500 ";
    ASSERT_EQ(Run(common + run + "--dump doubled.json"), 0) << Read("err.txt");
    ASSERT_EQ(Run("--headless --store :memory: --clock-offset-days 30 --seed 7 --set "
                  "Tutorial=int:0 " +
                  run + "--dump plain.json"),
              0);
    const std::regex balance("\"DataCurrency\":\\s*(-?[0-9]+)");
    std::smatch m1;
    std::smatch m2;
    const std::string doubled = Read("doubled.json");
    const std::string plain = Read("plain.json");
    ASSERT_TRUE(std::regex_search(doubled, m1, balance));
    ASSERT_TRUE(std::regex_search(plain, m2, balance));
    const long paidDoubled = std::stol(m1[1].str());
    const long paidPlain = std::stol(m2[1].str());
    EXPECT_GT(paidPlain, 0);
    EXPECT_EQ(paidDoubled, 2 * paidPlain);
}

}  // namespace
