/*
 * Turns an effect record into a template whose instances play one timed state and then switch
 * themselves off. The record's look, lifetime and optional damage radius decide what each instance
 * gets.
 */
#include "run/prefabs/EffectPrefab.h"

#include "enemies/Damage.h"
#include "platform/animation/Animator.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/GameObject.h"
#include "run/AnimationEvents.h"
#include "run/prefabs/Looks.h"

namespace dashfall {

engine::Prefab MakeEffectPrefab(const GameData::Effect& effect) {
    // The template keeps its own copy of the record, whatever becomes of the data.
    GameData::Effect e = effect;
    return engine::Prefab{
        e.tag, false, [e](engine::GameObject& root) {
            root.tag = e.tag;
            ApplyLook(root, e.look, kEffectSortingOrder);
            auto& events = root.AddComponent<AnimationEvents>();
            auto& animator = root.AddComponent<engine::Animator>();
            // The state does not loop, so its end, and with it the switch-off event, comes exactly
            // once per play, after e.lifetime.
            animator.AddState("Play", e.lifetime, false);
            animator.AddEvent(
                "Play", engine::AnimationEvent::AtEnd([&events] { events.DisableWhenFinish(); },
                                                      "DisableWhenFinish"));
            // Without a radius the effect is only a picture, with neither collider nor Damage.
            if (e.damageRadius) {
                auto& collider = root.AddComponent<engine::CircleCollider2D>();
                collider.radius = *e.damageRadius;
                auto& damage = root.AddComponent<Damage>();
                damage.m_IsPlayer = true;
            }
        }};
}

}  // namespace dashfall
