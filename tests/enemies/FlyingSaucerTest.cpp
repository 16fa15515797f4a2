#include "enemies/FlyingSaucer.h"

#include "GunTestScene.h"
#include "enemies/BulletBase.h"
#include "enemies/FlyingSaucerGun.h"
#include "platform/animation/Animator.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/time/Time.h"

#include <vector>

namespace dashfall {
namespace {

using testing::GunTestScene;

class FlyingSaucerTest : public GunTestScene {
protected:
    void SetUp() override {
        GunTestScene::SetUp();
        data.bullet.lifeTime = 10.0f;  // every bullet of a test stays countable
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        GunTestScene::TearDown();
    }
    FlyingSaucer& SpawnSaucer() {
        BuildArena({{"FlyingSaucer", 1}, {"Bullet", 12}, {"ShotParticle", 12}}, std::nullopt);
        return TakeComponent<FlyingSaucer>("FlyingSaucer", {0.0f, 2.0f, 0.0f});
    }
    bool GunShown(const FlyingSaucer& saucer) const {
        return saucer.m_Gun->m_Renderer->IsEnabled();
    }
};

TEST_F(FlyingSaucerTest, ABurstFiresItsShotsFireRateApartAfterAttackThenHidesTheGun) {
    // fireLoop 3, fireRate 0.2 s, delayToFire 1 s.
    FlyingSaucer& saucer = SpawnSaucer();
    const FlyingSaucerGun& gun = *saucer.m_Gun;
    EXPECT_FALSE(GunShown(saucer)) << "hidden until the first burst";

    std::vector<int> shown;
    std::vector<int> hidden;
    std::vector<int> shots;
    bool wasShown = false;
    int bullets = 0;
    for (int f = 1; f <= 200; ++f) {
        Tick();
        const bool isShown = GunShown(saucer);
        if (isShown != wasShown) {
            (isShown ? shown : hidden).push_back(f);
        }
        wasShown = isShown;
        const auto active = Active("Bullet");
        if (static_cast<int>(active.size()) > bullets) {
            shots.push_back(f);
            // From the gun's point on the rim, facing outwards as the gun does, with the
            // saucer's damage. (The saucer may have turned on since, within the frame.)
            const engine::GameObject& b = *active.back();
            const engine::Vector2 out = b.Position().xy() - saucer.m_Parent->Position().xy();
            EXPECT_NEAR(out.Magnitude(), gun.gameObject().LocalPosition().Magnitude(), 1e-4f);
            EXPECT_NEAR(engine::Cross(out.Normalized(), b.Up().xy()), 0.0f, 1e-4f);
            EXPECT_GT(engine::Dot(out, b.Up().xy()), 0.0f);
            EXPECT_EQ(b.GetComponent<BulletBase>()->Damage(), data.flyingSaucer.asset.damage);
        }
        bullets = static_cast<int>(active.size());
        if (f == 70) {
            EXPECT_TRUE(gun.m_Animator->IsInState("Attack"));
        }
        if (f == 110) {
            EXPECT_TRUE(gun.m_Animator->IsInState("Idle"));
        }
    }
    // Shown after 1 s; shots 0.2 s apart from there; hidden with the last shot; the next
    // burst 1 s after that.
    EXPECT_EQ(shown, (std::vector<int>{60, 156}));
    EXPECT_EQ(hidden, (std::vector<int>{96, 192}));
    EXPECT_EQ(shots, (std::vector<int>{72, 84, 96, 168, 180, 192}));
}

TEST_F(FlyingSaucerTest, TheSpinIsPerFrameWhateverTheTimeScale) {
    for (float timeScale : {1.0f, 0.2f}) {
        SCOPED_TRACE(timeScale);
        TearDown();
        SetUp();
        FlyingSaucer& saucer = SpawnSaucer();
        engine::Time::SetTimeScale(timeScale);
        Tick(10);
        const engine::Quaternion before = saucer.m_Parent->Rotation();
        Tick(20);
        const float turned = engine::Angle(before, saucer.m_Parent->Rotation());
        EXPECT_NEAR(turned, 20.0f * data.flyingSaucer.asset.rotationSpeed, 1e-2f);
        // The gun turns with it, so its bursts sweep round.
        EXPECT_TRUE(saucer.m_Gun->gameObject().Rotation() == saucer.m_Parent->Rotation());
    }
}

TEST_F(FlyingSaucerTest, ASaucerTakenOutMidBurstHidesItsGunAndStartsAfreshNextTime) {
    FlyingSaucer& saucer = SpawnSaucer();
    Tick(80);  // between the first and the second shot of the first burst
    ASSERT_TRUE(GunShown(saucer));
    ASSERT_EQ(ActiveCount("Bullet"), 1);
    saucer.m_Parent->SetActive(false);
    EXPECT_FALSE(GunShown(saucer));
    Tick(60);
    EXPECT_EQ(ActiveCount("Bullet"), 1) << "no shots from the pool";

    saucer.m_Parent->SetActive(true);
    const int shownAfter = TickUntil([&] { return GunShown(saucer); });
    EXPECT_EQ(shownAfter, 60) << "a whole pause first";
}

}  // namespace
}  // namespace dashfall
