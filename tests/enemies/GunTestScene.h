#pragma once

// A small arena for the gun-carrying enemies and their projectiles: a camera at rest, the
// player's machine, and the run pool stocked with the game's own templates built from
// round test values (or from the data folder). Objects are taken from the pool and
// activated the way their shooters and spawners do it.

#include "../run/ControllerTestScene.h"
#include "enemies/GenericObjectPooling.h"
#include "enemies/GunEnemiesData.h"
#include "enemies/prefabs/GunEnemyPrefabs.h"
#include "platform/camera/Camera.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "run/Player.h"
#include "run/prefabs/EffectPrefab.h"
#include "run/prefabs/PrefabLibrary.h"
#include "screens/ShieldButton.h"
#include "tests/support/EditedDataFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dashfall::testing {

/// Reads a file of the source tree's data folder.
inline std::optional<std::string> ReadGunDataFile(const std::string& relativePath) {
    return testsupport::ReadSourceDataFile(relativePath);
}

/// Round values that keep the tests' arithmetic easy to follow.
inline GunEnemiesData RoundGunData() {
    GunEnemiesData d;
    const GunEnemiesData::Look look{{1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, 0.5f};
    const GunEnemiesData::Look small{{1.0f, 1.0f, 1.0f, 1.0f}, 0.3f, 0.1f};

    d.banner.asset.life = 2.0f;
    d.banner.asset.value = 10;
    d.banner.asset.damage = 3.0f;
    d.banner.asset.fireRate = 0.5f;
    d.banner.axis01MaxRotation = 40.0f;
    d.banner.axis02MaxRotation = -40.0f;
    d.banner.antecipationTime = 6.0f;
    d.banner.look = look;

    d.flyingSaucer.asset.life = 2.0f;
    d.flyingSaucer.asset.value = 12;
    d.flyingSaucer.asset.damage = 2.0f;
    d.flyingSaucer.asset.rotationSpeed = 3.0f;
    d.flyingSaucer.asset.fireRate = 0.2f;
    d.flyingSaucer.asset.fireLoop = 3.0f;
    d.flyingSaucer.asset.delayToFire = 1.0f;
    d.flyingSaucer.look = look;

    d.hunter.asset.life = 4.0f;
    d.hunter.asset.value = 15;
    d.hunter.asset.damage = 2.0f;
    d.hunter.asset.rotationSpeed = 6.0f;
    d.hunter.asset.moveSpeed = 1.5f;
    d.hunter.asset.timeToMove = 1.0f;
    d.hunter.asset.fireLoops = 3.0f;
    d.hunter.asset.fireRate = 0.1f;
    d.hunter.look = look;

    d.megaSonic.asset.life = 2.0f;
    d.megaSonic.asset.value = 12;
    d.megaSonic.asset.damage = 2.0f;
    d.megaSonic.asset.moveSpeed = 1.5f;
    d.megaSonic.asset.followAccuracy = 0.5f;
    d.megaSonic.asset.fireRate = 0.5f;
    d.megaSonic.bulletSpeed = 6.0f;
    d.megaSonic.look = look;

    d.bullet = {0.2f, 6.0f, 1.0f, 2.0f, small};
    d.bannerBullet = {0.2f, 3.0f, 1.0f, 3.0f, small};
    d.oracleBullet = {0.1f, 6.0f, 1.0f, 2.0f, small};
    d.homingMissile = {1.0f, 3.0f, 1.0f, 0.5f, 2.0f, small};
    d.explosiveOrb = {1.0f, 1.0f, {{1.0f, 1.0f, 1.0f, 1.0f}, 0.8f, 0.3f}};
    return d;
}

class GunTestScene : public ControllerTestScene {
protected:
    void SetUp() override {
        ControllerTestScene::SetUp();
        Player::ResetStatics();
        ShieldButton::ResetStatics();
        engine::Random::InitState(7);
        data = RoundGunData();
    }
    void TearDown() override {
        ControllerTestScene::TearDown();
        Player::ResetStatics();
        ShieldButton::ResetStatics();
    }

    /// The camera, the player's machine (when playerAt is set) and the pool with the
    /// stock (tag, count) made from the game's templates for data. Runs the first frame,
    /// which fills the pool.
    void BuildArena(const std::vector<std::pair<std::string, int>>& stock,
                    std::optional<engine::Vector3> playerAt = engine::Vector3{0.0f, -6.0f, 0.0f},
                    std::vector<std::string> growth = {},
                    const std::function<void()>& alsoBuild = {}) {
        library = PrefabLibrary{};
        AddGunEnemyPrefabs(library, data);
        AddMorePrefabs(library);
        for (const char* effect :
             {"Explosion", "ShotParticle", "Slash", "SlashBlue", "HitParticle", "BossDeath"}) {
            GameData::Effect e;
            e.tag = effect;
            e.look.sprite = effect;
            e.lifetime = 10.0f;  // effects stay on for the length of a test
            library.Add(effect, MakeEffectPrefab(e));
        }
        scene().Build([&] {
            engine::GameObject& cam = scene().CreateObject("Main Camera");
            cam.SetPosition({0.0f, 0.0f, -10.0f});
            cam.AddComponent<engine::Camera>();
            if (playerAt) {
                engine::GameObject& machine = scene().CreateObject("Player");
                machine.tag = "Player";
                machine.SetPosition(*playerAt);
                player = &machine.AddComponent<Player>();
                machine.AddComponent<engine::CircleCollider2D>().radius = kPlayerRadius;
                player->m_Life = 10.0f;
                player->m_InitialLife = 10.0f;
                player->m_InvulnerabilityTime = 0.0f;
                player->m_HitsToSpecialMove = 1000;
            }
            pool = &scene().CreateObject("pool").AddComponent<GenericObjectPooling>();
            for (const auto& [tag, count] : stock) {
                const engine::Prefab* prefab = library.Find(tag);
                EXPECT_NE(prefab, nullptr) << tag;
                if (prefab) {
                    pool->itemsToPool.push_back(ObjectPoolItem{count, *prefab});
                }
            }
            for (const std::string& tag : growth) {
                pool->m_EnemiesRef.push_back(PoolTemplate{tag, *library.Find(tag)});
            }
            if (alsoBuild) {
                alsoBuild();
            }
        });
        Tick();
    }

    /// Templates a derived arena adds to the library before the pool is stocked.
    virtual void AddMorePrefabs(PrefabLibrary& lib) { (void)lib; }

    /// Takes a pooled object, places and turns it (degrees about the screen axis) and
    /// activates it, as a shooter or the spawner does.
    engine::GameObject& Take(const std::string& tag, engine::Vector3 at, float degrees = 0.0f) {
        engine::GameObject* o = pool->GetPooledObject(tag);
        EXPECT_NE(o, nullptr) << tag;
        o->SetPosition(at);
        o->SetRotation(engine::Quaternion::FromZ(degrees));
        o->SetActive(true);
        return *o;
    }
    template <class T>
    T& TakeComponent(const std::string& tag, engine::Vector3 at, float degrees = 0.0f) {
        T* c = Take(tag, at, degrees).GetComponentInChildren<T>();
        EXPECT_NE(c, nullptr) << tag;
        return *c;
    }

    std::vector<engine::GameObject*> Active(const std::string& tag) const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* o : pool->m_PooledObjects) {
            if (o->tag == tag && o->ActiveInHierarchy()) {
                out.push_back(o);
            }
        }
        return out;
    }
    int ActiveCount(const std::string& tag) const { return static_cast<int>(Active(tag).size()); }
    int PooledCount(const std::string& tag) const {
        int n = 0;
        for (engine::GameObject* o : pool->m_PooledObjects) {
            n += o->tag == tag ? 1 : 0;
        }
        return n;
    }

    /// Ticks until the condition holds, at most limit frames; the frames it took.
    template <class F>
    int TickUntil(F&& condition, int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            Tick();
            if (condition()) {
                return frame;
            }
        }
        return -1;
    }

    /// Angle about the screen axis in degrees, [0, 360).
    static float Degrees(const engine::Quaternion& q) {
        float a = q.ZAngle();
        return a < 0.0f ? a + 360.0f : a;
    }
    /// Angle of the object's up axis from the screen's up, degrees in (-180, 180].
    static float Heading(const engine::GameObject& o) { return o.Rotation().ZAngle(); }

    static constexpr float kPlayerRadius = 0.45f;

    GunEnemiesData data;
    PrefabLibrary library;
    GenericObjectPooling* pool = nullptr;
    Player* player = nullptr;
};

}  // namespace dashfall::testing
