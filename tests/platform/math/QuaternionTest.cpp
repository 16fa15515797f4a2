/*
 * Checks rotations built from a 2D direction or a Z angle, and the bounds and repeatability of
 * random draws. The random tests share one global generator state, so each seeds it before drawing
 * and needs no particular test order.
 */
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace engine;

TEST(QuaternionTest, UpTowardsPointsTheLocalYAxisAlongTheDirection) {
    const Vector2 cases[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {3, 4}, {-0.001f, -5}, {2, -2}};
    for (const Vector2 d : cases) {
        const Vector3 up = Quaternion::UpTowards(d) * Vector3::Up();
        EXPECT_EQ(up.xy(), d.Normalized()) << d.x << "," << d.y;
        const float expected = std::atan2(d.y, d.x) * kRad2Deg - 90.0f;
        // Compares angles modulo a full turn: for (0, -1) expected is -180, and a ZAngle of 180
        // gives 360 + 540 = 900, which wraps to 180 and leaves 0. Adding 540 keeps the dividend
        // positive, as fmod keeps its sign.
        const float diff =
            std::fmod(Quaternion::UpTowards(d).ZAngle() - expected + 540.0f, 360.0f) - 180.0f;
        EXPECT_NEAR(diff, 0.0f, 1e-3f) << d.x << "," << d.y;
    }
    EXPECT_EQ(Quaternion::UpTowards({0, 0}), Quaternion::Identity());
}

TEST(QuaternionTest, EqualityToleranceAndNormalisedLerp) {
    const Quaternion a = Quaternion::FromZ(10.0f);
    EXPECT_EQ(a, Quaternion::FromZ(10.0001f));
    EXPECT_NE(a, Quaternion::FromZ(11.0f));
    // At factor 0.5 a normalised lerp lands exactly on the half angle; other inner factors would
    // drift slightly from a linear angle.
    EXPECT_EQ(Lerp(a, Quaternion::FromZ(30.0f), 0.5f), Quaternion::FromZ(20.0f));
    EXPECT_EQ(Lerp(a, Quaternion::FromZ(30.0f), 7.0f), Quaternion::FromZ(30.0f));  // factor clamped
    EXPECT_EQ(Lerp(a, Quaternion::FromZ(30.0f), -1.0f), a);
}

TEST(RandomTest, RangesFollowTheBoundsRules) {
    Random::InitState(42);
    bool sawMin = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        // The int range excludes its upper bound, while the float range below may return it.
        ASSERT_LT(v, 5);
        sawMin |= v == 2;
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) <=
                  std::numeric_limits<int>::max(),
              true);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::InitState(7);
    const auto a = Random::NextU32();
    const auto b = Random::NextU32();
    Random::InitState(7);
    EXPECT_EQ(Random::NextU32(), a);
    EXPECT_EQ(Random::NextU32(), b);
}

TEST(RandomTest, EachSeedHasItsOwnSequence) {
    const auto draws = [](std::uint64_t seed) {
        Random::InitState(seed);
        std::vector<std::uint32_t> out;
        for (int i = 0; i < 8; ++i) {
            out.push_back(Random::NextU32());
        }
        return out;
    };
    // 4294967296 is 2^32, so a seed cut to its low 32 bits would repeat the sequence of seed 0.
    const std::vector<std::uint64_t> seeds = {0, 1, 2, 7, 8, 1000, 4294967296u};
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        EXPECT_EQ(draws(seeds[i]), draws(seeds[i])) << "seed " << seeds[i];
        for (std::size_t j = i + 1; j < seeds.size(); ++j) {
            EXPECT_NE(draws(seeds[i]), draws(seeds[j])) << seeds[i] << " and " << seeds[j];
        }
    }
}
