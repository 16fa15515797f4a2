#pragma once

// A run pool stocked with the hazard templates as the game builds them, bullets that log
// every shot, the effects a hit asks for, and a bare player machine for the enemies to
// chase and hurt.

#include "EnemyTestPool.h"
#include "enemies/BulletBase.h"
#include "enemies/HazardsData.h"
#include "enemies/Zealot.h"
#include "enemies/prefabs/HazardPrefabs.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/time/Time.h"
#include "run/Player.h"
#include "run/prefabs/PrefabLibrary.h"

#include <string>
#include <utility>
#include <vector>

namespace dashfall::testing {

/// One bullet as it left its muzzle.
struct Shot {
    std::int64_t frame;
    engine::Vector3 position;
    float degrees;  ///< its heading about the screen axis
    float damage;
};

/// Logs its bullet at every activation, after the shooter has placed it.
class ShotProbe : public engine::Component {
public:
    std::vector<Shot>* log = nullptr;
    void OnEnable() override {
        const auto* bullet = gameObject().GetComponent<BulletBase>();
        log->push_back(Shot{engine::Time::FrameCount(), gameObject().Position(),
                            gameObject().Rotation().ZAngle(), bullet ? bullet->Damage() : -1.0f});
    }
};

class HazardTestScene : public EnemyTestPool {
protected:
    void SetUp() override {
        EnemyTestPool::SetUp();
        data = HazardsData{};
        shots.clear();
        Player::ResetStatics();
        Zealot::ResetStatics();
        // The tutorial is done unless a test says otherwise.
        store.SetInt("Tutorial", 0);
        // Every clip a hazard plays, silent, so a source can be seen playing.
        for (std::string_view name : engine::ClipNames::kAll) {
            if (!engine::AudioSource::Library().Get(name)) {
                engine::AudioSource::Library().Add(engine::AudioClip::Create(
                    std::string(name), 1, std::vector<float>(44100, 0.0f)));
            }
        }
    }
    void TearDown() override {
        EnemyTestPool::TearDown();
        Player::ResetStatics();
        Zealot::ResetStatics();
    }

    /// Bullets that stay still and return themselves half a second after firing.
    engine::Prefab BulletTemplate() {
        return engine::Prefab{"Bullet", false, [this](engine::GameObject& root) {
                                  root.tag = "Bullet";
                                  auto& bullet = root.AddComponent<BulletBase>();
                                  bullet.m_LifeTime = 0.5f;
                                  root.AddComponent<ShotProbe>().log = &shots;
                              }};
    }

    /// The pool with `count` of each hazard kind built from `data`, plus bullets and the
    /// effects of hits and deaths; its first frame has run.
    void BuildHazardPool(const std::vector<std::pair<std::string, int>>& kinds) {
        PrefabLibrary library;
        AddHazardPrefabs(library, data);
        scene().Build([&] {
            engine::GameObject& o = scene().CreateObject("pool");
            pool = &o.AddComponent<GenericObjectPooling>();
            for (const auto& [tag, count] : kinds) {
                const engine::Prefab* prefab = library.Find(tag);
                ASSERT_NE(prefab, nullptr) << tag;
                pool->itemsToPool.push_back(ObjectPoolItem{count, *prefab});
            }
            pool->itemsToPool.push_back(ObjectPoolItem{60, BulletTemplate()});
            for (const char* tag :
                 {"ShotParticle", "Explosion", "Slash", "SlashBlue", "HitParticle"}) {
                pool->itemsToPool.push_back(ObjectPoolItem{8, EffectTemplate(tag, false)});
            }
            engine::GameObject& cam = scene().CreateObject("Main Camera");
            cam.SetPosition({0.0f, 0.0f, -10.0f});
            shake = &cam.AddComponent<CameraShake>();
        });
        Tick();
    }

    /// Takes one of the kind from the pool and puts it in play where the spawner would.
    engine::GameObject& SpawnKind(const std::string& tag, engine::Vector3 at = {0.0f, 0.0f}) {
        engine::GameObject* root = pool->GetPooledObject(tag);
        EXPECT_NE(root, nullptr) << tag;
        root->SetPosition(at);
        root->SetActive(true);
        ++SpawnController::EnemiesOnScreen;
        return *root;
    }
    template <class T>
    T& Find(engine::GameObject& root) {
        T* t = root.GetComponentInChildren<T>(true);
        EXPECT_NE(t, nullptr);
        return *t;
    }

    /// A bare machine tagged "Player" with a contact circle: enough to be chased and hurt.
    Player& AddPlayer(engine::Vector3 at, float life = 5.0f) {
        Player* p = nullptr;
        scene().Build([&] {
            engine::GameObject& machine = scene().CreateObject("Player");
            machine.tag = "Player";
            machine.SetPosition(at);
            p = &machine.AddComponent<Player>();
            p->m_LoadSavedValues = false;
            p->m_Life = life;
            p->m_InvulnerabilityTime = 0.1f;
            machine.AddComponent<engine::CircleCollider2D>().radius = 0.45f;
        });
        return *p;
    }

    HazardsData data;
    std::vector<Shot> shots;
};

}  // namespace dashfall::testing
