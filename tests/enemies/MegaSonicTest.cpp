/*
 * Checks a craft that keeps flying forward, steers towards the player and fires a single gun at a
 * steady rate. The tests spawn it at a fixed point with a chosen heading and player position, step
 * the game at 60 frames a second, and compare shots, distance and aim with the tuning. The last
 * test moves the player by hand and tells circling from straight pursuit by summing turns and
 * keeping the worst aiming error.
 */
#include "enemies/MegaSonic.h"

#include "GunTestScene.h"
#include "enemies/BulletBase.h"
#include "enemies/MegaSonicGun.h"
#include "platform/math/Mathf.h"

#include <cmath>
#include <vector>

namespace dashfall {
namespace {

using testing::GunTestScene;

class MegaSonicTest : public GunTestScene {
protected:
    void SetUp() override {
        GunTestScene::SetUp();
        data.bullet.lifeTime = 10.0f;
    }
    // The craft starts at (0, 4). A heading of 0 points its up axis upwards and the default of -90
    // points it right.
    MegaSonic& SpawnMegaSonic(engine::Vector3 playerAt, float degrees = -90.0f) {
        BuildArena({{"MegaSonic", 1}, {"Bullet", 12}, {"ShotParticle", 12}}, playerAt);
        return TakeComponent<MegaSonic>("MegaSonic", {0.0f, 4.0f, 0.0f}, degrees);
    }
    // The unsigned angle, 0 to 180 degrees. The lengths of the vectors cancel out, so they need
    // not be normalized.
    static float AngleBetween(engine::Vector2 a, engine::Vector2 b) {
        // atan2 keeps small angles exact where acos near 1 cannot.
        return std::atan2(std::fabs(engine::Cross(a, b)), engine::Dot(a, b)) * engine::kRad2Deg;
    }
    /// Signed turn from one heading to the next, degrees in (-180, 180].
    static float Turn(float from, float to) {
        float d = to - from;
        while (d > 180.0f) {
            d -= 360.0f;
        }
        while (d <= -180.0f) {
            d += 360.0f;
        }
        return d;
    }
};

TEST_F(MegaSonicTest, ItsGunFiresOneBulletEveryFireRateAlongTheGunsFacing) {
    // Fire rate 0.5 s.
    MegaSonic& craft = SpawnMegaSonic({0.0f, -9.0f, 0.0f});
    const engine::GameObject& gun = craft.m_Gun->gameObject();
    std::vector<int> shots;
    int fired = 0;
    for (int f = 1; f <= 100; ++f) {
        Tick();
        const auto flashes = Active("ShotParticle");
        // A shot shows as one more active flash; the newest bullet is then compared before it has
        // left the gun.
        if (static_cast<int>(flashes.size()) > fired) {
            shots.push_back(f);
            const engine::GameObject& bullet = *Active("Bullet").back();
            EXPECT_LT(engine::Distance(bullet.Position(), gun.Position()), 1e-4f);
            EXPECT_TRUE(bullet.Rotation() == gun.Rotation());
            EXPECT_EQ(bullet.GetComponent<BulletBase>()->Damage(), data.megaSonic.asset.damage);
        }
        fired = static_cast<int>(flashes.size());
    }
    // The first shot waits a full 0.5 s, or 30 frames, too.
    EXPECT_EQ(shots, (std::vector<int>{30, 60, 90}));
}

TEST_F(MegaSonicTest, ItFliesAlongItsUpAxisAtTwiceItsMoveSpeed) {
    // Facing right, with the player straight ahead so the heading stays put.
    MegaSonic& craft = SpawnMegaSonic({8.0f, 4.0f, 0.0f});
    Tick(30);
    // The craft starts at x = 0 and 30 frames are 0.5 s, so x is the distance flown.
    EXPECT_NEAR(craft.m_Parent->Position().x, 2.0f * data.megaSonic.asset.moveSpeed * 0.5f, 1e-3f);
    EXPECT_NEAR(craft.m_Parent->Position().y, 4.0f, 1e-4f);
}

TEST_F(MegaSonicTest, ASmallSteeringFactorCirclesAMovingPlayerAFullOneHeadsStraightAtIt) {
    struct Case {
        // 0.3 gives a factor of 0.005 a frame and 60 gives exactly 1. 600 would give 10 and has to
        // behave like 1, without overshooting.
        float followAccuracy;  // per second; the frame's factor is this over 60
        bool straight;
    };
    const std::vector<Case> cases = {{0.3f, false}, {60.0f, true}, {600.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.followAccuracy);
        TearDown();
        SetUp();
        data.megaSonic.asset.followAccuracy = c.followAccuracy;
        MegaSonic& craft = SpawnMegaSonic({-4.0f, -4.0f, 0.0f}, 0.0f);
        engine::GameObject& root = *craft.m_Parent;
        engine::GameObject& machine = player->gameObject();
        float turned = 0.0f;
        float farthest = 0.0f;
        float worstAim = 0.0f;
        float heading = Heading(root);
        for (int f = 0; f < 60 * 30; ++f) {
            // The player keeps sliding sideways, back and forth across the arena.
            const float x = 4.0f * std::sin(static_cast<float>(f) / 60.0f * 0.5f);
            // The player moves before the step, so the craft steers by the position that the aim
            // is measured against afterwards.
            machine.SetPosition({x, -4.0f, 0.0f});
            Tick();
            const engine::Vector2 toPlayer = machine.Position().xy() - root.Position().xy();
            // Very close to the player the direction swings widely with tiny moves, so such frames
            // say nothing about aim.
            if (toPlayer.Magnitude() > 0.5f) {
                worstAim = std::max(worstAim, AngleBetween(root.Up().xy(), toPlayer));
            }
            farthest = std::max(farthest, toPlayer.Magnitude());
            // Left and right turns both add up, so 720 degrees stand for two full circles' worth
            // of turning.
            turned += std::fabs(Turn(heading, Heading(root)));
            heading = Heading(root);
        }
        if (c.straight) {
            EXPECT_LT(worstAim, 0.01f) << "nose on the player every frame";
        } else {
            EXPECT_GT(worstAim, 45.0f) << "it overshoots and comes round";
            EXPECT_GT(turned, 720.0f) << "loop after loop";
            EXPECT_LT(farthest, 12.5f) << "but it stays on the player";
        }
    }
}

}  // namespace
}  // namespace dashfall
