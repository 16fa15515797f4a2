#pragma once

// A run pool stocked with test enemies and the effects a hit asks for, and probes that
// record what the scene looked like at each step of a death.

#include "../run/ControllerTestScene.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyScriptable.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/animation/Animator.h"
#include "platform/physics/CircleCollider2D.h"
#include "run/CameraShake.h"
#include "run/GameController.h"
#include "run/SpawnController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dashfall::testing {

/// The plainest enemy: the base's hit and death, no behaviour of its own.
class TestEnemy : public EnemyBase {
public:
    int customStarts = 0;

protected:
    void CustomStart() override { ++customStarts; }
};

/// Calls its hooks back, so a test can see the scene at the moment they run.
class HookProbe : public engine::Component {
public:
    std::function<void()> onEnable;
    std::function<void()> onDisable;
    void OnEnable() override {
        if (onEnable) {
            onEnable();
        }
    }
    void OnDisable() override {
        if (onDisable) {
            onDisable();
        }
    }
};

class EnemyTestPool : public ControllerTestScene {
protected:
    void SetUp() override {
        ControllerTestScene::SetUp();
        asset = std::make_shared<EnemyScriptable>();
        asset->life = 10.0f;
        asset->value = 7;
        asset->damage = 2.0f;
    }

    /// An enemy template: root tagged tag, the EnemyBase on a child, as the scene does it.
    engine::Prefab EnemyTemplate(const std::string& tag) {
        return engine::Prefab{tag, true, [this, tag](engine::GameObject& root) {
                                  root.tag = tag;
                                  engine::GameObject& body =
                                      root.scene().CreateObject("body", &root);
                                  body.AddComponent<engine::Animator>();
                                  body.AddComponent<engine::CircleCollider2D>();
                                  auto& e = body.AddComponent<TestEnemy>();
                                  e.m_Parent = &root;
                                  e.m_BasicSettings = asset;
                                  root.AddComponent<HookProbe>();
                              }};
    }
    engine::Prefab EffectTemplate(const std::string& tag, bool active = true) {
        return engine::Prefab{tag, active, [tag](engine::GameObject& root) {
                                  root.tag = tag;
                                  root.AddComponent<HookProbe>();
                              }};
    }

    /// Builds the pool with the stock of items (tag, count); its first frame makes the
    /// copies. The camera shake is there too, as in the run scene.
    void BuildPool(const std::vector<std::pair<std::string, int>>& items,
                   std::vector<PoolTemplate> templates = {}) {
        scene().Build([&] {
            engine::GameObject& o = scene().CreateObject("pool");
            pool = &o.AddComponent<GenericObjectPooling>();
            for (const auto& [tag, count] : items) {
                const bool enemy = tag == "Hunter" || tag == "Zealot";
                pool->itemsToPool.push_back(
                    ObjectPoolItem{count, enemy ? EnemyTemplate(tag) : EffectTemplate(tag)});
            }
            pool->m_EnemiesRef = std::move(templates);
            engine::GameObject& cam = scene().CreateObject("Main Camera");
            cam.SetPosition({0.0f, 0.0f, -10.0f});
            shake = &cam.AddComponent<CameraShake>();
        });
        Tick();
    }
    /// The standard stock: two hunters and enough of every effect.
    void BuildStandardPool() {
        BuildPool(
            {{"Hunter", 2}, {"Explosion", 3}, {"Slash", 4}, {"SlashBlue", 4}, {"HitParticle", 4}});
    }
    /// Takes a hunter from the pool and activates it where the spawner would; runs its
    /// first frame.
    TestEnemy& Spawn(const std::string& tag = "Hunter", bool minion = false) {
        engine::GameObject* root = pool->GetPooledObject(tag);
        EXPECT_NE(root, nullptr);
        auto* e = root->GetComponentInChildren<TestEnemy>(true);
        e->IsBossMinion = minion;
        root->SetPosition({1.0f, 2.0f, 0.0f});
        root->SetActive(true);
        ++SpawnController::EnemiesOnScreen;
        Tick();
        return *e;
    }
    int ActiveWithTag(const std::string& tag) const {
        int n = 0;
        for (engine::GameObject* o : pool->m_PooledObjects) {
            n += o->tag == tag && o->ActiveInHierarchy() ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<EnemyScriptable> asset;
    GenericObjectPooling* pool = nullptr;
    CameraShake* shake = nullptr;
};

}  // namespace dashfall::testing
