/*
 * Checks how careers are condensed into one table row per run number, and that printed career
 * lines can be parsed back. Small hand-made careers keep each expected figure easy to work out.
 */
#include "app/lib/BalanceTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dashfall {
namespace {

// Only the first boss, Kracko, can be set here; a test needing another sets the flag itself.
CareerRun RunOf(int run, int wave, std::int32_t data, int levels, bool kracko = false) {
    CareerRun r;
    r.run = run;
    r.wave = wave;
    r.data = data;
    r.levels = levels;
    r.bosses = {kracko, false, false};
    return r;
}

TEST(BalanceTableTest, PerRunPercentilesAndCareersThatHaveBeatenEachBoss) {
    // Five careers; the third beats Kracko in run 1, two more in run 2; one career is short.
    const std::vector<std::vector<CareerRun>> careers{
        {RunOf(1, 2, 100, 0), RunOf(2, 6, 300, 2, true)},
        {RunOf(1, 4, 200, 0), RunOf(2, 8, 400, 3)},
        {RunOf(1, 6, 300, 0, true), RunOf(2, 10, 500, 4)},
        {RunOf(1, 8, 400, 0), RunOf(2, 12, 600, 5, true)},
        {RunOf(1, 10, 500, 0)},
    };
    const BalanceTable t = BalanceTable::From(careers);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].careers, 5);
    EXPECT_DOUBLE_EQ(t.rows[0].wave[2], 6.0);
    // The waves are 2, 4, 6, 8 and 10; 0.1 of the four steps is position 0.4, giving 2 + 0.4 * 2.
    EXPECT_DOUBLE_EQ(t.rows[0].wave[0], 2.8) << "10th percentile, interpolated";
    EXPECT_DOUBLE_EQ(t.rows[0].wave[4], 9.2);
    EXPECT_DOUBLE_EQ(t.rows[0].data[0], 300.0);
    EXPECT_EQ(t.rows[0].beaten[0], 1);
    // The fifth career has no second run, so it drops out of this row.
    EXPECT_EQ(t.rows[1].careers, 4);
    EXPECT_DOUBLE_EQ(t.rows[1].wave[2], 9.0);
    EXPECT_DOUBLE_EQ(t.rows[1].levels[0], 3.5);
    // The third career's second run has no flag set, but its win in run 1 still counts.
    EXPECT_EQ(t.rows[1].beaten[0], 3) << "a boss once beaten stays beaten";
    EXPECT_EQ(t.MedianRunToBeat(0), 2);
    // Zero means that no career beat the boss.
    EXPECT_EQ(t.MedianRunToBeat(1), 0);
    const std::string text = t.Text();
    // The range is 2.8 to 9.2, rounded.
    EXPECT_NE(text.find("| 1 | 5 | 6 | 3-9 |"), std::string::npos) << text;
    EXPECT_NE(text.find("beaten Kracko by run 2"), std::string::npos) << text;
    EXPECT_NE(text.find("beaten Oracle in none of the runs"), std::string::npos) << text;
}

TEST(BalanceTableTest, CareerLinesReadBackWhatTheBotPrints) {
    CareerRun r = RunOf(3, 17, 912, 11, true);
    r.won = false;
    // Leaving the middle flag clear would expose bosses read back in the wrong position.
    r.bosses[2] = true;
    const std::string text =
        "frames 10\n" + BotCareer::Line(r) + "\nnoise\n" + BotCareer::Line(RunOf(4, 30, 5, 12));
    const std::vector<CareerRun> runs = ParseCareerLines(text);
    // The frames and noise lines must be skipped.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].run, 3);
    EXPECT_EQ(runs[0].wave, 17);
    EXPECT_EQ(runs[0].data, 912);
    EXPECT_EQ(runs[0].levels, 11);
    EXPECT_TRUE(runs[0].bosses[0]);
    EXPECT_FALSE(runs[0].bosses[1]);
    EXPECT_TRUE(runs[0].bosses[2]);
    EXPECT_EQ(runs[1].wave, 30);
}

}  // namespace
}  // namespace dashfall
