#include "run/Spark.h"

#include "enemies/GenericObjectPooling.h"
#include "tests/run/AbilityTestScene.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace dashfall::testing {
namespace {

class SparkTest : public AbilityTestScene {
protected:
    /// A pool stocked with `count` sparks from the game's template.
    void BuildSparkPool(int count) {
        scene().Build([&] {
            engine::GameObject& o = scene().CreateObject("Pool");
            pool = &o.AddComponent<GenericObjectPooling>();
            pool->itemsToPool.push_back(
                ObjectPoolItem{count, MakeSparkPrefab(data.spark, data.thunderBolt)});
        });
        Tick();
    }

    /// Takes a spark as the player does and counts the frames it stays out.
    int UseSpark() {
        engine::GameObject* spark = pool->GetPooledObject("Spark");
        EXPECT_NE(spark, nullptr);
        if (!spark) {
            return -1;
        }
        spark->SetActive(true);
        return FramesUntilInactive(*spark);
    }

    GenericObjectPooling* pool = nullptr;
};

/// Frames of 1/60 s a game-time wait of `seconds` takes, give or take the frame it ends.
void ExpectLifetime(int frames, float seconds, const char* what) {
    const int expected = static_cast<int>(seconds * 60.0f + 0.5f);
    EXPECT_GE(frames, expected) << what;
    EXPECT_LE(frames, expected + 1) << what;
}

TEST_F(SparkTest, TheFirstUseOfAPooledSparkLivesTheSuppliedLifetime) {
    struct Case {
        const char* name;
        std::optional<float> saved;    // "SparkLifeTime"
        std::vector<float> lifetimes;  // of successive uses of one pooled object
    };
    const std::vector<Case> cases = {
        {"no saved value: always the supplied one", std::nullopt, {0.5f, 0.5f}},
        {"saved value from the second use on", 2.0f, {0.5f, 2.0f, 2.0f}},
        {"a shorter saved value", 0.25f, {0.5f, 0.25f}},
    };
    data.spark.lifeTime = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Clear();
        if (c.saved) {
            store.SetFloat("SparkLifeTime", *c.saved);
        }
        BuildSparkPool(1);  // a fresh pool: its object has not had its first frame yet
        for (float lifetime : c.lifetimes) {
            ExpectLifetime(UseSpark(), lifetime, "use");
        }
    }
}

TEST_F(SparkTest, EveryPooledObjectStartsWithTheSuppliedLifetime) {
    data.spark.lifeTime = 0.5f;
    store.SetFloat("SparkLifeTime", 2.0f);
    BuildSparkPool(2);

    engine::GameObject* first = pool->GetPooledObject("Spark");
    first->SetActive(true);
    engine::GameObject* second = pool->GetPooledObject("Spark");
    ASSERT_NE(first, second);
    // Object two comes out a little later, still on its supplied lifetime.
    Tick(6);
    second->SetActive(true);
    ExpectLifetime(FramesUntilInactive(*second), 0.5f, "second object's first use");
    EXPECT_FALSE(first->ActiveSelf()) << "the first went back with its supplied lifetime too";

    ExpectLifetime(UseSpark(), 2.0f, "first object again: the saved value");
    EXPECT_EQ(first->GetComponent<Spark>()->m_LifeTime, 2.0f);
}

}  // namespace
}  // namespace dashfall::testing
