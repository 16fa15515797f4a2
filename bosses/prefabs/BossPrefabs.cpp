#include "bosses/prefabs/BossPrefabs.h"

#include "bosses/Kracko.h"
#include "bosses/KrackoEye.h"
#include "bosses/KrackoTentacle.h"
#include "enemies/Damage.h"
#include "enemies/prefabs/EnemySorting.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "run/AnimationEvents.h"
#include "run/prefabs/Looks.h"
#include "run/prefabs/PrefabLibrary.h"

#include <memory>
#include <string>

namespace dashfall {
namespace {

constexpr float kGetHitSeconds = 0.15f;
constexpr float kFeedbackSeconds = 0.6f;
// Bosses draw above ordinary enemies, their parts above their bodies.
constexpr int kBossOrder = kEnemySortingOrder + 3;

engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vector3 at = {},
                          float degrees = 0.0f) {
    engine::GameObject& child = parent.scene().CreateObject(name, &parent);
    child.SetLocalPosition(at);
    child.SetLocalRotation(engine::Quaternion::FromZ(degrees));
    return child;
}

/// The animator every boss part has: a resting loop and the flash of "GetHit".
engine::Animator& AddHitAnimator(engine::GameObject& object) {
    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddTrigger("GetHit");
    animator.AddState("Idle", 1.0f, true);
    animator.AddState("GetHit", kGetHitSeconds, false);
    animator.AddTransition(engine::AnimatorTransition::FromAny("GetHit").WhenTrigger("GetHit"));
    animator.AddTransition(engine::AnimatorTransition::From("GetHit", "Idle").AfterExitTime(1.0f));
    return animator;
}

/// An effect object that plays once from each activation and then switches itself off.
engine::GameObject& OneShot(engine::GameObject& parent, const char* name, const Look& look,
                            int order, float seconds) {
    engine::GameObject& object = Child(parent, name);
    ApplyLook(object, look, order);
    auto& events = object.AddComponent<AnimationEvents>();
    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddState("Play", seconds, false);
    animator.AddEvent("Play", engine::AnimationEvent::AtEnd(
                                  [&events] { events.DisableWhenFinish(); }, "DisableWhenFinish"));
    object.SetActive(false);
    return object;
}

template <class T>
T& AddBossPart(engine::GameObject& object, engine::GameObject& parent,
               std::shared_ptr<const EnemyScriptable> asset) {
    auto& audio = object.AddComponent<engine::AudioSource>();
    T& part = object.AddComponent<T>();
    part.m_Parent = &parent;
    EnemyBase& base = part;
    base.m_BasicSettings = std::move(asset);
    part.m_AudioSource = &audio;
    return part;
}

engine::Prefab MakeKracko(const BossesData::KrackoData& data) {
    auto asset = std::make_shared<const KrackoScriptable>(data.asset);
    auto tentacleAsset = std::make_shared<const KrackoTentacleScriptable>(data.tentacle);
    return engine::Prefab{
        "Kracko", false, [data, asset, tentacleAsset](engine::GameObject& root) {
            root.tag = "Kracko";
            // The glides move the root; the spins turn the body, tentacles and all.
            engine::GameObject& body = Child(root, "KrackoBody");
            ApplyLook(body, data.body, kBossOrder);
            auto& box = body.AddComponent<engine::BoxCollider2D>();
            box.size = {data.boxWidth, data.boxHeight};
            engine::Animator& animator = AddHitAnimator(body);
            animator.AddTrigger("SpikeAttack");
            animator.AddTrigger("FirstForm");
            animator.AddBool("Attack", false);
            Kracko& kracko = AddBossPart<Kracko>(body, root, asset);
            kracko.m_BoxCollider = &box;

            engine::GameObject& eye = Child(body, "KrackoEye", {0.0f, 0.0f, -0.1f});
            ApplyLook(eye, data.eye, kBossOrder + 2);
            eye.AddComponent<KrackoEye>();
            kracko.m_Eye = &eye;

            Look feedback = data.spikes;
            feedback.sprite = "ChargeReady";
            feedback.color = {data.body.color[0], data.body.color[1], data.body.color[2], 0.7f};
            feedback.scale = data.body.scale * 1.4f;
            kracko.m_AttackFeedbackParticle =
                &OneShot(root, "AttackFeedback", feedback, kBossOrder - 1, kFeedbackSeconds);

            // The spikes hurt only while they are out, during the spike charge.
            engine::GameObject& spikes = Child(body, "KrackoSpikes");
            ApplyLook(spikes, data.spikes, kBossOrder - 1);
            spikes.AddComponent<engine::CircleCollider2D>().radius = data.spikeRadius;
            auto& sting = spikes.AddComponent<Damage>();
            sting.m_Damage = data.spikeDamage;
            sting.m_IsPlayer = false;
            spikes.SetActive(false);
            kracko.m_Spikes = &spikes;

            // Four tentacles round the body, each facing outwards with its muzzle at its tip.
            for (int i = 0; i < 4; ++i) {
                const float degrees = 45.0f + 90.0f * static_cast<float>(i);
                const engine::Vector3 at = engine::Quaternion::FromZ(degrees) *
                                           engine::Vector3{0.0f, data.tentacleDistance, 0.0f};
                const std::string name = "KrackoTentacle" + std::to_string(i);
                engine::GameObject& arm = body.scene().CreateObject(name, &body);
                arm.SetLocalPosition(at);
                arm.SetLocalRotation(engine::Quaternion::FromZ(degrees));
                ApplyLook(arm, data.tentacleLook, kBossOrder + 1);
                arm.AddComponent<engine::CircleCollider2D>().radius = data.tentacleColliderRadius;
                AddHitAnimator(arm);
                KrackoTentacle& tentacle = AddBossPart<KrackoTentacle>(arm, arm, tentacleAsset);
                tentacle.m_KrackoCenter = &kracko;
                tentacle.m_FireLoops = data.tentacle.fireLoop;
                tentacle.m_FireRate = data.tentacle.fireRate;
                tentacle.m_FireSpot =
                    &Child(arm, "FireSpot", {0.0f, data.tentacleColliderRadius + 0.1f, 0.0f});
                kracko.m_Tentacles.push_back(&tentacle);
            }
        }};
}

}  // namespace

void AddBossPrefabs(PrefabLibrary& library, const BossesData& data, const HazardsData& hazards) {
    (void)hazards;
    library.Add("Kracko", MakeKracko(data.kracko));
}

}  // namespace dashfall
