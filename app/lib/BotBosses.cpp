/*
 * Works out how bosses change the bot's targets and movement. Skips keeps a boss body out of the
 * bot's ordinary target search while hitting it is no use, and Look scans the scene once for a
 * better target, a hazard and a place to stand. Both rest on the same small state tests, so a body
 * that Skips refuses is not offered by Look at that moment. Nothing is remembered between frames.
 */
#include "app/lib/BotBosses.h"

#include "bosses/Kracko.h"
#include "bosses/KrackoTentacle.h"
#include "bosses/Oracle.h"
#include "bosses/TwinEagle.h"
#include "enemies/Barrier.h"
#include "enemies/HomingMissile.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <limits>

namespace dashfall::BotBosses {
namespace {

// World units: how far behind the barrier the machine waits for the missiles.
constexpr float kBehindBarrier = 2.6f;

bool SpikesOut(const Kracko& k) {
    return k.m_Spikes && k.m_Spikes->ActiveInHierarchy();
}

bool LaserOn(const Oracle& o) {
    return o.m_LaserBeam && o.m_LaserBeam->ActiveInHierarchy();
}

bool Shielded(const TwinEagle& e) {
    return e.m_Barrier && e.m_Barrier->IsAlive() && e.m_Barrier->gameObject().ActiveInHierarchy();
}

// Projects p onto the line and clamps to the ends. From (0,0) to (4,0), the point (1,3) gives t =
// 4/16 = 0.25 and so (1,0); the point (6,1) gives 1.5, clamped to 1, and so (4,0).
engine::Vector2 NearestOnSegment(engine::Vector2 a, engine::Vector2 b, engine::Vector2 p) {
    const engine::Vector2 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // A segment without length would divide by zero below.
    if (len2 <= 0.0f) {
        return a;
    }
    float t = ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + ab * t;
}

}  // namespace

bool Skips(const EnemyBase& enemy) {
    if (const auto* k = dynamic_cast<const Kracko*>(&enemy)) {
        return !k->InSecondPhase() || SpikesOut(*k);
    }
    if (const auto* o = dynamic_cast<const Oracle*>(&enemy)) {
        return LaserOn(*o);
    }
    if (const auto* e = dynamic_cast<const TwinEagle*>(&enemy)) {
        return Shielded(*e);
    }
    return false;
}

Plan Look(const engine::Scene& scene, engine::Vector2 me) {
    Plan plan;
    float tentacleDist = std::numeric_limits<float>::max();
    const TwinEagle* eagle = nullptr;
    engine::Vector2 missile;
    float missileDist = std::numeric_limits<float>::max();
    for (const auto& o : scene.Objects()) {
        if (!o->ActiveInHierarchy()) {
            continue;
        }
        if (const auto* k = o->GetComponent<Kracko>(); k && k->IsActiveAndEnabled()) {
            if (SpikesOut(*k)) {
                plan.hazard = o->Position().xy();
            }
            if (!k->InSecondPhase()) {
                for (const KrackoTentacle* t : k->m_Tentacles) {
                    if (t && t->IsActiveAndEnabled()) {
                        const float d = engine::Distance(t->gameObject().Position().xy(), me);
                        // Keeps the tentacle nearest to the machine; the bot prefers it even to a
                        // closer ordinary enemy.
                        if (d < tentacleDist) {
                            tentacleDist = d;
                            plan.target = t;
                        }
                    }
                }
            }
        } else if (const auto* oracle = o->GetComponent<Oracle>();
                   oracle && oracle->IsActiveAndEnabled() && LaserOn(*oracle)) {
            // The beam runs from the centre out along the laser object: keep off its line.
            const engine::Vector2 centre = o->Position().xy();
            // The laser object's position is taken as the beam's middle, so twice its offset
            // reaches the far end: centre (0,0) and middle (0,-3) give an end at (0,-6).
            const engine::Vector2 mid = oracle->m_LaserBeam->Position().xy();
            plan.hazard = NearestOnSegment(centre, centre + (mid - centre) * 2.0f, me);
        } else if (const auto* e = o->GetComponent<TwinEagle>(); e && e->IsActiveAndEnabled()) {
            eagle = e;
        } else if (o->GetComponent<HomingMissile>()) {
            const float d = engine::Distance(o->Position().xy(), me);
            if (d < missileDist) {
                missileDist = d;
                missile = o->Position().xy();
            }
        }
    }
    // Decided after the loop, because the missiles may come later in the object list than the
    // eagle.
    if (eagle) {
        if (Shielded(*eagle)) {
            // Without a missile in flight there is no side to hide on, so standAt stays empty.
            if (missileDist < std::numeric_limits<float>::max()) {
                // The missile homes on the machine: with the barrier between them it
                // flies into the barrier.
                const engine::Vector2 at = eagle->gameObject().Position().xy();
                // Points from the missile through the eagle and beyond: a missile at (0,0) and an
                // eagle at (0,4) put the stand point at (0,6.6).
                engine::Vector2 away = (at - missile).Normalized();
                // A missile exactly on the eagle gives no direction; without a substitute the
                // machine would be sent onto the eagle itself.
                if (away.SqrMagnitude() == 0.0f) {
                    away = engine::Vector2::Up();
                }
                plan.standAt = at + away * kBehindBarrier;
            }
        } else {
            plan.target = eagle;
        }
    }
    return plan;
}

}  // namespace dashfall::BotBosses
