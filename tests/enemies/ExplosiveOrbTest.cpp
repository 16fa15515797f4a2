#include "enemies/ExplosiveOrb.h"

#include "GunTestScene.h"
#include "enemies/BulletBase.h"

#include <cmath>
#include <vector>

namespace dashfall {
namespace {

using testing::GunTestScene;

class ExplosiveOrbTest : public GunTestScene {};

TEST_F(ExplosiveOrbTest, AnOrbBurstsIntoFourBulletsOnePerGunPointAndIsGone) {
    struct Case {
        float degrees;    // the orb's turn as it is placed
        int bulletStock;  // banner bullets in the pool, none to spare beyond
        int fired;
    };
    const std::vector<Case> cases = {{0.0f, 6, 4}, {30.0f, 6, 4}, {0.0f, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " deg, stock " << c.bulletStock);
        TearDown();
        SetUp();
        BuildArena({{"OracleExplosion", 1}, {"BannerBullet", c.bulletStock}}, std::nullopt);
        // The first bullet was last fired by a banner with damage 3; the orb leaves it so.
        pool->GetPooledObject("BannerBullet")->GetComponent<BulletBase>()->SetDamage(3.0f);

        engine::GameObject& orbObject = Take("OracleExplosion", {1.0f, 2.0f, 0.0f}, c.degrees);
        const ExplosiveOrb& orb = *orbObject.GetComponent<ExplosiveOrb>();
        const int warning = static_cast<int>(data.explosiveOrb.antecipationTime * 60.0f + 0.5f);
        Tick(warning - 1);
        EXPECT_EQ(ActiveCount("BannerBullet"), 0) << "nothing during the warning";
        EXPECT_TRUE(orbObject.ActiveSelf());
        Tick();

        EXPECT_FALSE(orbObject.ActiveSelf());
        const auto bullets = Active("BannerBullet");
        ASSERT_EQ(static_cast<int>(bullets.size()), c.fired);
        // Up, right, down and left of the orb, turned with it.
        const float offsets[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            const engine::GameObject& gun = *orb.m_Guns[i];
            EXPECT_LT(engine::Distance(bullets[i]->Position(), gun.Position()), 1e-5f) << i;
            EXPECT_TRUE(bullets[i]->Rotation() == gun.Rotation()) << i;
            EXPECT_TRUE(bullets[i]->Rotation() == engine::Quaternion::FromZ(c.degrees + offsets[i]))
                << i;
            const float damage = bullets[i]->GetComponent<BulletBase>()->Damage();
            EXPECT_EQ(damage, i == 0 ? 3.0f : data.bannerBullet.damage) << i;
        }
        Tick(60);
        EXPECT_EQ(ActiveCount("BannerBullet"), c.fired) << "one burst only";
    }
}

}  // namespace
}  // namespace dashfall
