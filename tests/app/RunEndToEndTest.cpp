// The run scene's mended faults seen through the dashfall program, as a player meets them.
#include "tests/support/ProgramTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

class RunEndToEndTest : public dashfall::testsupport::ProgramTest {
protected:
    RunEndToEndTest() : ProgramTest("dashfall-run-e2e-") {}

    /// The snapshot of a run of that many frames.
    nlohmann::json Dump(const std::string& args, int frames) {
        EXPECT_EQ(Run(args + " --frames " + std::to_string(frames) + " --dump d.json"), 0)
            << Read("err.txt");
        return nlohmann::json::parse(Read("d.json"), nullptr, false);
    }
};

TEST_F(RunEndToEndTest, ASavedShieldTakesTheFirstHitOfARunStartedFromTheMenu) {
    // Play pressed on the title screen; the machine stands still and is hit by the first
    // wave. The saved shield used to reach the player only through a shield button that
    // no scene placed.
    Write("play.jsonl", "{\"frame\":10,\"button\":\"PlayButton\"}\n");
    const std::string run =
        "--headless --store :memory: --scene menu --input play.jsonl --seed 4 "
        "--set Tutorial=int:0 --set HaveShield=int:1";
    auto shieldKey = [](const nlohmann::json& d) { return d["store"].value("HaveShield", -1); };
    // The first frame at which the shield is spent.
    int lo = 60;
    int hi = 6000;
    ASSERT_EQ(shieldKey(Dump(run, lo)), 1) << "owned when the run starts";
    ASSERT_EQ(shieldKey(Dump(run, hi)), 0) << "spent at some hit";
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        (shieldKey(Dump(run, mid)) == 0 ? hi : lo) = mid;
    }
    const nlohmann::json spent = Dump(run, hi);
    EXPECT_EQ(spent["scene"], "run");
    EXPECT_EQ(spent["player"]["Life"], spent["player"]["m_InitialLife"]) << "no life lost";

    // The same hit without a shield costs life.
    const nlohmann::json bare = Dump(
        "--headless --store :memory: --scene menu --input play.jsonl --seed 4 "
        "--set Tutorial=int:0",
        hi);
    EXPECT_LT(bare["player"]["Life"].get<double>(), bare["player"]["m_InitialLife"].get<double>());
}

TEST_F(RunEndToEndTest, LongBotRunsKeepTheCameraAtRestBetweenShakes) {
    // The soak check fails the run at the first frame with no shake running and the camera
    // more than half a world unit off its rest position (shakes used to add up to a drift
    // of 8.5 units). Lots of life keeps the bot playing the whole 10 minutes.
    for (const int seed : {3, 11, 29}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(Run("--headless --store :memory: --autoplay --soak --ads ready --seed " +
                      std::to_string(seed) +
                      " --set Tutorial=int:0 --set PlayerLife=int:200 --frames 36000"),
                  0)
            << Read("err.txt");
        EXPECT_EQ(Read("err.txt").find("camera"), std::string::npos) << Read("err.txt");
    }
}

TEST_F(RunEndToEndTest, AWonRunStoresFullProgress) {
    // The progress was the wave index over the wave count, and the index stops at the
    // last wave: a won run stored 96.67.
    const nlohmann::json d = Dump(
        "--headless --store :memory: --autoplay --seed 5 --dt 0.05 "
        "--set Tutorial=int:0 --set PlayerLife=int:500",
        24000);  // three boss fights take the bot about 15.5 minutes of the 20
    EXPECT_GE(d["store"].value("GAMES_COUNT", 0), 1);
    EXPECT_DOUBLE_EQ(d["store"].value("MaxProgressAchieved", -1.0), 100.0) << d["store"].dump();
}

}  // namespace
