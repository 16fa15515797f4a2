/*
 * Describes the active bosses as JSON by walking the enemy pool and testing each live object for
 * one of three boss components. The shared fields carry the same names for the three bosses, and
 * AddBar appends the life bar fills last; the rest depends on the boss.
 */
#include "app/lib/BossDump.h"

#include "bosses/BossLifeBar.h"
#include "bosses/Kracko.h"
#include "bosses/Oracle.h"
#include "bosses/TwinEagle.h"
#include "enemies/Barrier.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/scene/GameObject.h"

namespace dashfall {
namespace {

// A boss without a bar reports zero fills, so both keys are present in either case.
void AddBar(nlohmann::ordered_json& j, const BossLifeBar* bar) {
    j["lifeBarFill"] = bar ? bar->ActiveFill() : 0.0f;
    j["lifeBarFeedbackFill"] = bar ? bar->FeedbackFill() : 0.0f;
}

}  // namespace

nlohmann::ordered_json BossesJson() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    const GenericObjectPooling* pool = GenericObjectPooling::instance;
    if (!pool) {
        return list;
    }
    for (const engine::GameObject* o : pool->m_PooledObjects) {
        // Pooled objects waiting for reuse are inactive and must not show up as bosses.
        if (!o || o->IsDestroyed() || !o->ActiveInHierarchy()) {
            continue;
        }
        nlohmann::ordered_json j;
        if (const auto* k = o->GetComponentInChildren<Kracko>()) {
            j["tag"] = o->tag;
            j["phase"] = k->InSecondPhase() ? 2 : 1;
            j["Life"] = k->Life();
            j["InitialLife"] = k->InitialLife();
            j["tentaclesLeft"] = k->TentaclesLeft();
            AddBar(j, k->m_BossLifeBar);
        } else if (const auto* oracle = o->GetComponentInChildren<Oracle>()) {
            // The Oracle flags its first form and the Twin Eagle its second, so the two tests are
            // mirrored to give 1 or 2 alike.
            j["tag"] = o->tag;
            j["form"] = oracle->m_FirstForm ? 1 : 2;
            j["Life"] = oracle->Life();
            j["InitialLife"] = oracle->InitialLife();
            j["attack"] = oracle->CurrentAttack();
            AddBar(j, oracle->m_BossLifeBar);
        } else if (const auto* e = o->GetComponentInChildren<TwinEagle>()) {
            j["tag"] = o->tag;
            j["form"] = e->m_SecondForm ? 2 : 1;
            j["Life"] = e->Life();
            j["InitialLife"] = e->InitialLife();
            j["barrierAlive"] = e->m_Barrier && e->m_Barrier->IsAlive();
            j["charging"] = e->IsCharging();
            AddBar(j, e->m_BossLifeBar);
        } else {
            // Ordinary enemies are dropped before the push, so they leave no empty entry.
            continue;
        }
        list.push_back(std::move(j));
    }
    return list;
}

}  // namespace dashfall
