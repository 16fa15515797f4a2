#include "enemies/Banner.h"

#include "GunTestScene.h"
#include "enemies/BulletBase.h"
#include "platform/effects/ParticleSystem.h"

#include <cmath>
#include <vector>

namespace dashfall {
namespace {

using testing::GunTestScene;

class BannerTest : public GunTestScene {
protected:
    Banner& SpawnBanner(engine::Vector3 at = {0.0f, 2.0f, 0.0f}) {
        return TakeComponent<Banner>("Banner", at);
    }
};

/// The banner as it stood after one frame.
struct Frame {
    float axis01;  // local hinge angles, degrees
    float axis02;
    bool orbOn;
    int bullets;
};

TEST_F(BannerTest, ACycleOpensChargesForTheFireRateFiresOnceClosesAndOpensAgain) {
    BuildArena({{"Banner", 1}, {"BannerBullet", 4}}, engine::Vector3{4.0f, -8.0f, 0.0f});
    Banner& banner = SpawnBanner();
    const engine::Quaternion open01 = engine::Quaternion::FromZ(40.0f);
    const engine::Quaternion open02 = engine::Quaternion::FromZ(-40.0f);
    const engine::Quaternion closed01 = engine::Quaternion::FromZ(Banner::kClosedAxis01);
    const engine::Quaternion closed02 = engine::Quaternion::FromZ(Banner::kClosedAxis02);

    std::vector<Frame> frames;
    std::vector<int> orbStarts;  // frames at which the orb came on
    std::vector<int> shots;      // frames at which a bullet left
    for (int f = 0; f < 300; ++f) {
        Tick();
        const Frame now{banner.m_Axis_01->LocalRotation().ZAngle(),
                        banner.m_Axis_02->LocalRotation().ZAngle(),
                        banner.m_OrbGameobject->ActiveSelf(), ActiveCount("BannerBullet")};
        const Frame before = frames.empty() ? Frame{-11.0f, 1.0f, false, 0} : frames.back();
        if (now.orbOn && !before.orbOn) {
            orbStarts.push_back(f);
            // The charge begins only once a hinge stands fully open.
            EXPECT_TRUE(banner.m_Axis_01->LocalRotation() == open01 ||
                        banner.m_Axis_02->LocalRotation() == open02)
                << f;
            // Hinge 2 has the shorter swing (41 against 51 degrees): its arrival ends the
            // opening while hinge 1 is still a fraction of a degree short.
            EXPECT_TRUE(banner.m_Axis_02->LocalRotation() == open02) << f;
            EXPECT_FALSE(banner.m_Axis_01->LocalRotation() == open01) << f;
        }
        if (now.bullets > before.bullets) {
            EXPECT_EQ(now.bullets - before.bullets, 1) << "one bullet per cycle";
            shots.push_back(f);
            EXPECT_TRUE(banner.m_Particle->ActiveSelf()) << "the muzzle flash is on";
            engine::GameObject* bullet = Active("BannerBullet").back();
            EXPECT_LT(engine::Distance(bullet->Position(), banner.m_FireReference->Position()),
                      1e-5f);
            EXPECT_TRUE(bullet->Rotation() == banner.m_FireReference->Rotation());
            EXPECT_EQ(bullet->GetComponent<BulletBase>()->Damage(), data.banner.asset.damage);
        }
        frames.push_back(now);
    }

    // The set-up made one charge effect last exactly one charge.
    EXPECT_EQ(banner.m_FireRate, 0.5f);
    EXPECT_EQ(banner.m_Orb->startLifetime, 0.5f);
    EXPECT_EQ(banner.m_Orb->duration, 0.5f);

    ASSERT_GE(orbStarts.size(), 2u);
    ASSERT_GE(shots.size(), 2u);

    // After the shot the hinges swing shut; the frame they get there the next opening
    // takes its first step from the closed angles.
    int reopened = -1;
    for (int f = shots[0] + 2; f < orbStarts[1]; ++f) {
        if (frames[f].axis01 > frames[f - 1].axis01) {
            reopened = f;
            break;
        }
        EXPECT_LT(frames[f].axis01, frames[f - 1].axis01) << "closing, frame " << f;
    }
    ASSERT_GT(reopened, 0);
    const float step = 6.0f / 60.0f;  // the opening factor of one frame
    EXPECT_NEAR(frames[reopened].axis01, engine::Lerp(closed01, open01, step).ZAngle(), 0.5f);
    EXPECT_NEAR(frames[reopened].axis02, engine::Lerp(closed02, open02, step).ZAngle(), 0.5f);
    EXPECT_LT(frames[reopened - 1].axis01, -10.0f) << "nearly shut before that";

    const int openings[2] = {0, reopened};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(shots[i] - orbStarts[i], 30) << "the orb charges for exactly 0.5 s";
        // The hinges open steadily, then hold still while the orb charges.
        for (int f = openings[i] + 1; f < orbStarts[i]; ++f) {
            EXPECT_GT(frames[f].axis01, frames[f - 1].axis01) << f;
            EXPECT_LT(frames[f].axis02, frames[f - 1].axis02) << f;
        }
        for (int f = orbStarts[i]; f < shots[i]; ++f) {
            EXPECT_EQ(frames[f].axis01, frames[orbStarts[i] - 1].axis01) << f;
        }
    }
}

TEST_F(BannerTest, EachSpawnFacesANewWholeDegreeDirection) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        engine::Random::InitState(seed);
        BuildArena({{"Banner", 1}}, std::nullopt);
        std::vector<float> facings;
        for (int spawn = 0; spawn < 2; ++spawn) {
            Banner& banner = SpawnBanner();
            Tick();
            const float degrees = Degrees(banner.m_Parent->Rotation());
            EXPECT_GE(degrees, 0.0f);
            EXPECT_LT(degrees, 360.0f);
            EXPECT_NEAR(degrees, std::round(degrees), 1e-3f) << "whole degrees";
            facings.push_back(degrees);
            banner.m_Parent->SetActive(false);  // back to the pool, as a death does
        }
        EXPECT_NE(std::round(facings[0]), std::round(facings[1]));
    }
}

}  // namespace
}  // namespace dashfall
