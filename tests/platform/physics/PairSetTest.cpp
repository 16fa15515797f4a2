#include "platform/physics/PairSet.h"

#include <gtest/gtest.h>

namespace {

using engine::PairSet;

TEST(PairSetTest, KeyIgnoresOrderAndSortsByFirstCollider) {
    EXPECT_EQ(PairSet::Key(3, 7), PairSet::Key(7, 3));
    EXPECT_LT(PairSet::Key(1, 900), PairSet::Key(2, 3));
    EXPECT_LT(PairSet::Key(2, 3), PairSet::Key(2, 4));
}

TEST(PairSetTest, KeepsEveryKeyThroughGrowthAndForgetsThemOnClear) {
    PairSet set;
    for (std::uint32_t i = 1; i <= 5000; ++i) {
        EXPECT_TRUE(set.Insert(PairSet::Key(i, i * 7 + 1)));
    }
    EXPECT_FALSE(set.Insert(PairSet::Key(10, 71)));
    EXPECT_EQ(set.Size(), 5000u);
    for (std::uint32_t i = 1; i <= 5000; ++i) {
        ASSERT_TRUE(set.Contains(PairSet::Key(i * 7 + 1, i)));
    }
    EXPECT_FALSE(set.Contains(PairSet::Key(1, 2)));
    set.Clear();
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_FALSE(set.Contains(PairSet::Key(1, 8)));
}

// After a crowded step the table stays large; the few keys of later steps must still be
// wiped one by one, leaving nothing behind.
TEST(PairSetTest, FewKeysAfterACrowdAreForgottenOnClear) {
    PairSet set;
    for (std::uint32_t i = 1; i <= 5000; ++i) {
        set.Insert(PairSet::Key(i, i + 1));
    }
    set.Clear();
    // The same keys each round: one left behind by a clear would be found already there.
    for (int round = 0; round < 3; ++round) {
        for (std::uint32_t i = 1; i <= 20; ++i) {
            ASSERT_TRUE(set.Insert(PairSet::Key(i, 9000))) << "round " << round;
        }
        EXPECT_EQ(set.Size(), 20u);
        for (std::uint32_t i = 1; i <= 5000; ++i) {
            ASSERT_FALSE(set.Contains(PairSet::Key(i, i + 1))) << i;
        }
        set.Clear();
    }
}

}  // namespace
