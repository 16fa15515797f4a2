/*
 * Exercises the object pool that bullets, effects and enemies are taken from. Items in itemsToPool
 * become inactive objects on the pool's first frame, in list order, so a test can name an object
 * by its index in m_PooledObjects. GetPooledObject returns the first free object of a tag, adds
 * one from a matching template if there is none, or returns null. It does not activate what it
 * finds in stock: the caller's SetActive(true) takes an object and SetActive(false) gives it back.
 * SpawnBullet does lookup and activation itself for a bullet and its shot particle.
 */
#include "enemies/GenericObjectPooling.h"

#include "EnemyTestPool.h"
#include "enemies/BulletBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dashfall {
namespace {

using testing::EnemyTestPool;
using testing::HookProbe;

class GenericObjectPoolingTest : public EnemyTestPool {};

TEST_F(GenericObjectPoolingTest, TheFirstFrameStocksEveryItemInListOrder) {
    int enables = 0;
    int disables = 0;
    scene().Build([&] {
        pool = &scene().CreateObject("pool").AddComponent<GenericObjectPooling>();
        auto counted = [&](const std::string& tag) {
            // The hooks are set while a copy is being built, before its first enable, so that
            // enable is counted.
            return engine::Prefab{tag, true, [&, tag](engine::GameObject& root) {
                                      root.tag = tag;
                                      auto& p = root.AddComponent<HookProbe>();
                                      p.onEnable = [&] { ++enables; };
                                      p.onDisable = [&] { ++disables; };
                                  }};
        };
        // The 0 stands between the others to show that it neither adds an object nor disturbs the
        // order: 3 + 0 + 2 = 5.
        pool->itemsToPool = {{3, counted("Bullet")}, {0, counted("Spark")}, {2, counted("Slash")}};
    });
    // The static instance is already set after the build, one frame before the pool holds
    // anything.
    EXPECT_EQ(GenericObjectPooling::instance, pool);
    EXPECT_TRUE(pool->m_PooledObjects.empty()) << "made on the first frame";
    Tick();
    ASSERT_EQ(pool->PooledObjects().size(), 5u);
    const std::vector<std::string> tags = {"Bullet", "Bullet", "Bullet", "Slash", "Slash"};
    for (std::size_t i = 0; i < tags.size(); ++i) {
        EXPECT_EQ(pool->m_PooledObjects[i]->tag, tags[i]);
        EXPECT_FALSE(pool->m_PooledObjects[i]->ActiveSelf()) << "deactivated at once";
    }
    EXPECT_EQ(enables, 5) << "copies are made with the template's active flag";
    EXPECT_EQ(disables, 5);
    EXPECT_EQ(pool->GetPooledObject("Spark"), nullptr) << "a count of 0 adds nothing";
}

TEST_F(GenericObjectPoolingTest, LookupWalksTheListForTheFirstFreeObjectOfTheTag) {
    BuildPool({{"Slash", 2}, {"Bullet", 3}});
    auto& all = pool->m_PooledObjects;
    struct Step {
        int deactivate;  // index to return to the pool before the lookup, -1 none
        int expected;    // index the lookup gives, -1 nothing
        bool take;       // activate what it gave
    };
    // Indices 0 and 1 are slashes, 2 to 4 bullets. Three takes use up the bullets and the fourth
    // lookup gives nothing. Then 3 is returned and lent again, and 2 is returned and lent but left
    // inactive, so the last lookup gives 2 once more.
    const std::vector<Step> steps = {{-1, 2, true}, {-1, 3, true}, {-1, 4, true}, {-1, -1, false},
                                     {3, 3, true},  {2, 2, false}, {-1, 2, false}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].deactivate >= 0) {
            all[steps[i].deactivate]->SetActive(false);
        }
        engine::GameObject* got = pool->GetPooledObject("Bullet");
        engine::GameObject* want = steps[i].expected >= 0 ? all[steps[i].expected] : nullptr;
        EXPECT_EQ(got, want) << "step " << i;
        if (got) {
            EXPECT_FALSE(got->ActiveSelf()) << "returned as it lies";
            got->SetActive(steps[i].take);
        }
    }
    EXPECT_EQ(all.size(), 5u) << "no template, no growth";
}

TEST_F(GenericObjectPoolingTest, LookupAlwaysGivesWhatAWalkOfTheWholeListWouldGive) {
    // Tags interleaved in the stock, growth from templates, and objects returned in any
    // order: every lookup must still give the first free one in creation order.
    BuildPool({{"Slash", 2}, {"Bullet", 3}, {"Slash", 2}, {"Spark", 1}, {"Bullet", 2}},
              {PoolTemplate{"Bullet", EffectTemplate("Bullet", false)},
               PoolTemplate{"Spark", EffectTemplate("Spark", false)}});
    // The plain answer to compare with: an object is free when it is inactive in the hierarchy and
    // not destroyed, whatever its own flag says.
    const auto walk = [this](const std::string& tag) -> engine::GameObject* {
        for (engine::GameObject* o : pool->m_PooledObjects) {
            if (!o->ActiveInHierarchy() && !o->IsDestroyed() && o->tag == tag) {
                return o;
            }
        }
        return nullptr;
    };
    const std::vector<std::string> tags = {"Bullet", "Slash", "Spark"};
    // A fixed seed repeats the same run each time, so a reported step can be reproduced. Unsigned
    // arithmetic wraps, and the choices use shifted bits because the lowest bits of such a
    // generator repeat quickly.
    std::uint32_t rng = 12345u;
    for (int step = 0; step < 400; ++step) {
        rng = rng * 1664525u + 1013904223u;
        const std::string& tag = tags[(rng >> 8) % tags.size()];
        // The expected object and the size are read before the lookup, which may itself lengthen
        // the list.
        engine::GameObject* expected = walk(tag);
        const std::size_t before = pool->m_PooledObjects.size();
        engine::GameObject* got = pool->GetPooledObject(tag);
        if (expected) {
            EXPECT_EQ(got, expected) << "step " << step;
        } else if (tag != "Slash") {
            // Bullet and Spark have templates, so an empty stock grows by one; Slash has none and
            // gives null.
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(pool->m_PooledObjects.size(), before + 1) << "grown, step " << step;
        } else {
            EXPECT_EQ(got, nullptr) << "step " << step;
        }
        // About one object in three is left inactive, so a later lookup must be able to offer it
        // again.
        if (got && (rng >> 20) % 3 != 0) {
            got->SetActive(true);
        }
        // Give some object back, anywhere in the list.
        rng = rng * 1664525u + 1013904223u;
        if ((rng >> 16) % 2 == 0) {
            pool->m_PooledObjects[(rng >> 8) % pool->m_PooledObjects.size()]->SetActive(false);
        }
    }
    EXPECT_GT(pool->m_PooledObjects.size(), 10u) << "the run grew the pool";

    // Emptied and stocked again: the new objects are handed out, never the old ones.
    pool->DestroyAll();
    Tick();
    // The first frame's stocking is over, so it is called by hand here.
    pool->CreateObjectPool();
    // The stock is 2 slashes, 3 bullets, 2 slashes, 1 spark and 2 bullets, so the first spark is
    // at 7 and the first bullet at 2. These indices fit only a list restarted from empty.
    EXPECT_EQ(pool->GetPooledObject("Spark"), pool->m_PooledObjects[7]);
    EXPECT_EQ(pool->GetPooledObject("Bullet"), pool->m_PooledObjects[2]);
}

TEST_F(GenericObjectPoolingTest, AnObjectFreedThroughItsParentIsFoundAgain) {
    // Busy objects ahead of the free one are passed over from search to search; one that
    // leaves the scene with its parent (never switched off itself) must be seen again.
    BuildPool({{"Bullet", 4}});
    auto& all = pool->m_PooledObjects;
    for (engine::GameObject* o : all) {
        o->SetActive(true);
    }
    EXPECT_EQ(pool->GetPooledObject("Bullet"), nullptr);
    engine::GameObject& holder = scene().CreateObject("holder");
    // Its own flag stays on, so from here the holder decides whether this bullet is active in the
    // scene.
    all[1]->SetParent(&holder);
    all[3]->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject("Bullet"), all[3]);
    // Bullet 1 is now free and stands before bullet 3, so it comes first although the previous
    // search had to go past it.
    holder.SetActive(false);
    EXPECT_TRUE(all[1]->ActiveSelf());
    EXPECT_EQ(pool->GetPooledObject("Bullet"), all[1]) << "free as its parent went";
    holder.SetActive(true);
    EXPECT_EQ(pool->GetPooledObject("Bullet"), all[3]);
    scene().Destroy(*all[3]);
    Tick();
    EXPECT_EQ(pool->GetPooledObject("Bullet"), nullptr) << "a destroyed object is never lent";
    all[0]->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject("Bullet"), all[0]);
}

TEST_F(GenericObjectPoolingTest, AnEmptyStockGrowsFromTheFirstTemplateOfTheTag) {
    // Two templates share the tag Bullet. The second makes objects tagged Other, so the tag of the
    // grown object shows which was used.
    BuildPool({{"Bullet", 1}}, {PoolTemplate{"Spark", EffectTemplate("Spark")},
                                PoolTemplate{"Bullet", EffectTemplate("Bullet", true)},
                                PoolTemplate{"Bullet", EffectTemplate("Other", false)},
                                PoolTemplate{"Hunter", EffectTemplate("Hunter", false)}});
    pool->GetPooledObject("Bullet")->SetActive(true);

    engine::GameObject* grown = pool->GetPooledObject("Bullet");
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(pool->m_PooledObjects.size(), 2u);
    EXPECT_EQ(pool->m_PooledObjects.back(), grown);
    EXPECT_EQ(grown->tag, "Bullet");
    EXPECT_TRUE(grown->ActiveSelf()) << "not deactivated: active like its template";

    engine::GameObject* hunter = pool->GetPooledObject("Hunter");
    ASSERT_NE(hunter, nullptr);
    EXPECT_FALSE(hunter->ActiveSelf()) << "inactive like its template";
    EXPECT_EQ(pool->GetPooledObject("Hunter"), hunter) << "now an ordinary, free member";
    EXPECT_EQ(pool->m_PooledObjects.size(), 3u);
}

TEST_F(GenericObjectPoolingTest, NoTagOrAnUnknownTagGivesNothing) {
    BuildPool({{"Bullet", 1}}, {PoolTemplate{"Spark", EffectTemplate("Spark")}});
    EXPECT_EQ(pool->GetPooledObject(std::nullopt), nullptr);
    EXPECT_EQ(pool->GetPooledObject("aerolito"), nullptr);
    EXPECT_EQ(pool->m_PooledObjects.size(), 1u);
}

TEST_F(GenericObjectPoolingTest, SpawnBulletFiresAlongTheGunPointsUpAxis) {
    std::vector<std::string> order;
    scene().Build([&] {
        pool = &scene().CreateObject("pool").AddComponent<GenericObjectPooling>();
        auto logged = [&](const std::string& tag, bool bullet) {
            return engine::Prefab{tag, true, [&, tag, bullet](engine::GameObject& root) {
                                      root.tag = tag;
                                      if (bullet) {
                                          root.AddComponent<BulletBase>();
                                      }
                                      root.AddComponent<HookProbe>().onEnable = [&, tag] {
                                          order.push_back(tag);
                                      };
                                  }};
        };
        pool->itemsToPool = {{2, logged("Bullet", true)}, {2, logged("ShotParticle", false)}};
    });
    Tick();
    // Stocking enabled every copy once and logged it.
    order.clear();
    engine::GameObject& gun = scene().CreateObject("gun");
    gun.SetPosition({2.0f, -1.0f, 0.0f});
    gun.SetRotation(engine::Quaternion::FromZ(30.0f));

    // The particle is enabled before the bullet. No frame runs after the shot, so the bullet has
    // not left the gun when its position is compared.
    pool->SpawnBullet(gun, 3.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"ShotParticle", "Bullet"}));
    engine::GameObject* bullet = pool->m_PooledObjects[0];
    engine::GameObject* shot = pool->m_PooledObjects[2];
    EXPECT_TRUE(bullet->ActiveSelf());
    EXPECT_TRUE(shot->ActiveSelf());
    EXPECT_EQ(bullet->GetComponent<BulletBase>()->Damage(), 3.5f);
    EXPECT_EQ(bullet->Position(), gun.Position());
    EXPECT_EQ(shot->Position(), gun.Position());
    EXPECT_EQ(bullet->Rotation(), gun.Rotation());
    EXPECT_EQ(bullet->Up(), gun.Up());

    // With every bullet in flight and no template, the shot has no bullet.
    pool->SpawnBullet(gun, 1.0f);
    order.clear();
    pool->SpawnBullet(gun, 1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{}));  // both shot particles are busy too
    pool->m_PooledObjects[2]->SetActive(false);
    pool->SpawnBullet(gun, 1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"ShotParticle"}));

    // Each firing arms the bullet it lends, again and again.
    auto damageOf = [&](std::size_t i) {
        return pool->m_PooledObjects[i]->GetComponent<BulletBase>()->Damage();
    };
    EXPECT_EQ(damageOf(0), 3.5f);
    EXPECT_EQ(damageOf(1), 1.0f);
    for (float damage : {2.0f, 7.0f}) {
        // Both particles are busy here, so a bullet is fired even when no particle is free. Only
        // bullet 0 is free, so bullet 1 keeps its damage of 1.
        pool->m_PooledObjects[0]->SetActive(false);
        pool->SpawnBullet(gun, damage);
        EXPECT_EQ(damageOf(0), damage);
        EXPECT_EQ(damageOf(1), 1.0f);
    }
}

TEST_F(GenericObjectPoolingTest, DestroyAllEmptiesThePool) {
    BuildPool({{"Bullet", 3}, {"Slash", 2}});
    pool->DestroyAll();
    EXPECT_TRUE(pool->m_PooledObjects.empty());
    EXPECT_EQ(pool->GetPooledObject("Bullet"), nullptr);
    // The list is empty at once; the scene is searched only after a frame, when the destroyed
    // objects are gone.
    Tick();
    EXPECT_EQ(scene().FindWithTag("Bullet"), nullptr);
}

}  // namespace
}  // namespace dashfall
