#pragma once

// A small arena for the ability tests: a machine that stands still (its own behaviour off,
// its combo and charge set by the test), enemies with the base's real hit and death that
// count the hits they take, and ability objects made from the game's own templates with
// round tuning values.

#include "../run/ControllerTestScene.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyScriptable.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "run/AbilitiesData.h"
#include "run/Player.h"
#include "run/prefabs/AbilityPrefabs.h"
#include "tests/support/EditedDataFiles.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dashfall::testing {

/// An enemy with the base's hit and death that records every hit it takes.
class CountingEnemy : public EnemyBase {
public:
    std::vector<float> hits;
    /// Called before the hit lands.
    std::function<void()> onHit;
    void TakeDamage(float damage) override {
        hits.push_back(damage);
        if (onHit) {
            onHit();
        }
        EnemyBase::TakeDamage(damage);
    }

protected:
    void CustomStart() override {}
};

/// A file of the source tree's data folder, by its path relative to it.
inline std::optional<std::string> ReadSourceDataFile(const std::string& relativePath) {
    return testsupport::ReadSourceDataFile(relativePath);
}

class AbilityTestScene : public ControllerTestScene {
protected:
    void SetUp() override {
        ControllerTestScene::SetUp();
        engine::Time::SetTimeScale(1.0f);
        data.spark.lifeTime = 10.0f;
        data.spark.reach = 1.0f;
        data.spark.size = 0.9f;
        data.thunderBolt.projetilSpeed = 30.0f;
        data.thunderBolt.damage = 1.0f;
        data.thunderBolt.fireRate = 0.2f;
        data.cyberExplosion.radius = 1.0f;
        data.reviveBlast.duration = 0.4f;
        data.slash.lifetime = 0.2f;
        data.slashBlue.lifetime = 0.2f;
    }

    void TearDown() override {
        ControllerTestScene::TearDown();
        engine::Time::SetTimeScale(1.0f);
    }

    /// The player's machine at a point, its own hooks held off: tests set its state.
    Player& AddStillPlayer(engine::Vector2 at = {0.0f, 0.0f}) {
        Player* player = nullptr;
        scene().Build([&] {
            engine::GameObject& machine = scene().CreateObject("Player");
            machine.tag = "Player";
            machine.SetPosition(at);
            player = &machine.AddComponent<Player>();
            machine.SetActive(false);
        });
        Player::instance = player;
        return *player;
    }

    /// An enemy as its own root, with a contact circle of radius r and the given life.
    CountingEnemy& AddEnemy(engine::Vector2 at, float life, float r = 0.3f) {
        auto asset = std::make_shared<EnemyScriptable>();
        asset->life = life;
        asset->value = 1;
        CountingEnemy* enemy = nullptr;
        scene().Build([&] {
            engine::GameObject& go = scene().CreateObject("Enemy");
            go.tag = "Hunter";
            go.SetPosition(at);
            go.AddComponent<engine::CircleCollider2D>().radius = r;
            enemy = &go.AddComponent<CountingEnemy>();
            enemy->m_Parent = &go;
            enemy->m_BasicSettings = asset;
        });
        return *enemy;
    }

    /// An inactive copy of a template, as the pool keeps it.
    engine::GameObject& Make(const engine::Prefab& prefab) {
        engine::GameObject* object = nullptr;
        scene().Build([&] { object = &scene().Instantiate(prefab); });
        return *object;
    }

    /// Frames until the object is no longer active, up to a limit.
    int FramesUntilInactive(const engine::GameObject& object, int limit = 2000) {
        int frames = 0;
        while (object.ActiveInHierarchy() && frames < limit) {
            Tick();
            ++frames;
        }
        return frames;
    }

    static void MoveTo(EnemyBase& enemy, engine::Vector2 at) {
        enemy.gameObject().SetPosition({at.x, at.y, 0.0f});
    }

    AbilitiesData data;
};

}  // namespace dashfall::testing
