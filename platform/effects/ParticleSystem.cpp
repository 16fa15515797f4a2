/*
 * Simulates one emitter's particles in a packed array. Update picks the time source and calls
 * Simulate, which ages and moves the living, then works out births from time and distance, then
 * advances the cycle. Bursts, Emit and the births spread along a step all end in Spawn, which
 * drops a birth when the array is full. Ageing comes before births, so a newborn is not aged twice
 * in its first step.
 */
#include "platform/effects/ParticleSystem.h"

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rates accumulate in doubles; the tolerance keeps 60 steps of 10/60 at 10 particles.
constexpr double kCountTolerance = 1e-6;

int TakeWhole(double& accumulator) {
    const double whole = std::floor(accumulator + kCountTolerance);
    if (whole <= 0.0) {
        return 0;
    }
    accumulator = std::max(0.0, accumulator - whole);
    return whole > static_cast<double>(ParticleSystem::kMaxCapacity) ? ParticleSystem::kMaxCapacity
                                                                     : static_cast<int>(whole);
}

std::uint32_t NameSeed(const std::string& name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : name) {
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return h;
}

// Gives a newborn the look for its age, which is above 0 for most births spread along a step. A
// change here must also be made in Simulate's loop, or the look would jump at the next step.
void ApplyLook(const ParticleSystem& ps, Particle& p) {
    const float f = p.AgeFraction();
    p.color = ps.colorOverLifetime ? Lerp(p.startColor, ps.endColor, f) : p.startColor;
    p.size = ps.sizeOverLifetime ? p.startSize * Lerp(1.0f, ps.endSizeMultiplier, f) : p.startSize;
}

}  // namespace

void ParticleSystem::ReserveStorage() {
    EnsureCapacity();
}

void ParticleSystem::Awake() {
    SeedOnce();
    EnsureCapacity();
}

// Called from Awake and again from Spawn, so particles emitted before Awake still use the chosen
// seed. The flag keeps later calls from restarting the sequence, so a new randomSeed or name has
// no effect after the first call.
void ParticleSystem::SeedOnce() {
    if (!m_Seeded) {
        m_Random.Seed(randomSeed != 0 ? randomSeed : NameSeed(gameObject().name));
        m_Seeded = true;
    }
}

void ParticleSystem::OnEnable() {
    // The first step measures from wherever the object is then: a pooled effect that is
    // activated and then placed must not spray particles along the jump.
    m_HasLastPosition = false;
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    // A pooled effect that comes back plays afresh, without last use's particles.
    StopAndClear();
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

Vector3 ParticleSystem::EmitterPosition() const {
    return gameObject().Position();
}

void ParticleSystem::EnsureCapacity() {
    // Clamping first keeps a negative maxParticles from turning into a huge size. Shrinking from
    // 1000 to 100 with 300 alive keeps the first 100; a resize may also move the array, so
    // pointers from Particles() do not outlast it.
    const int capacity = std::clamp(maxParticles, 0, kMaxCapacity);
    if (static_cast<int>(m_Particles.size()) != capacity) {
        m_Particles.resize(static_cast<std::size_t>(capacity));
        m_Count = std::min(m_Count, capacity);
    }
}

void ParticleSystem::Play() {
    if (m_Playing) {
        return;
    }
    m_Playing = true;
    m_Emitting = true;
    m_CycleTime = 0.0f;
    m_TimeAccumulator = 0.0;
    m_DistanceAccumulator = 0.0;
    // Movement made before this call does not count towards rateOverDistance; the next step
    // measures from where the object is then.
    m_HasLastPosition = false;
    if (emission.enabled && emission.burstCount > 0) {
        Emit(emission.burstCount);
    }
}

void ParticleSystem::Stop() {
    m_Playing = false;
    m_Emitting = false;
}

void ParticleSystem::StopAndClear() {
    Stop();
    Clear();
}

void ParticleSystem::Clear() {
    m_Count = 0;
}

void ParticleSystem::Emit(int count) {
    EnsureCapacity();
    const Vector3 at = EmitterPosition();
    for (int i = 0; i < count && m_Count < static_cast<int>(m_Particles.size()); ++i) {
        Spawn(at, 0.0f);
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN also becomes 0. A zero step still runs, so the emitter's
    // position is recorded.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        dt = 0.0f;
    }
    EnsureCapacity();

    // Age and move the live particles in place, keeping their order: a particle moves
    // down only past ones that died. Same arithmetic as ApplyLook, its settings read once.
    Particle* const particles = m_Particles.data();
    const float fall = gravity * dt;
    const bool fadeColor = colorOverLifetime;
    const bool fadeSize = sizeOverLifetime;
    const Color toColor = endColor;
    const float toSize = endSizeMultiplier;
    int kept = 0;
    // With A, B and C alive and B expiring, A stays in slot 0, C is copied to slot 1 and kept ends
    // at 2.
    for (int i = 0; i < m_Count; ++i) {
        Particle& from = particles[i];
        const float age = from.age + dt;
        if (age >= from.lifetime) {
            continue;
        }
        Particle& p = particles[kept++];
        if (&p != &from) {
            p = from;
        }
        p.age = age;
        // Velocity changes before position, so gravity already acts within this step: from rest,
        // with fall 1 and dt 0.1, the particle drops 0.1 at once.
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
        const float f = p.AgeFraction();
        p.color = fadeColor ? Lerp(p.startColor, toColor, f) : p.startColor;
        p.size = fadeSize ? p.startSize * Lerp(1.0f, toSize, f) : p.startSize;
    }
    m_Count = kept;

    const Vector3 now = EmitterPosition();
    const Vector3 from = m_HasLastPosition ? m_LastPosition : now;
    m_LastPosition = now;
    m_HasLastPosition = true;

    if (m_Playing && m_Emitting) {
        const float cycleEnd = std::max(0.0f, duration);
        float emitDt = dt;
        const float reached = m_CycleTime + dt;
        if (!looping && reached >= cycleEnd) {
            // The last step of a single cycle emits only for the time left: with duration 5,
            // m_CycleTime 4.9 and dt 0.25, emitDt is about 0.1.
            emitDt = std::max(0.0f, cycleEnd - m_CycleTime);
        }
        if (emission.enabled) {
            int count = 0;
            if (emission.rateOverTime > 0.0f) {
                m_TimeAccumulator += static_cast<double>(emission.rateOverTime) * emitDt;
                count += TakeWhole(m_TimeAccumulator);
            } else {
                // Dropping the fraction keeps a rate that is switched on again from starting with
                // an old remainder.
                m_TimeAccumulator = 0.0;
            }
            if (emission.rateOverDistance > 0.0f) {
                // Only the movement inside the duration counts.
                const float share = dt > 0.0f ? emitDt / dt : 1.0f;
                m_DistanceAccumulator +=
                    static_cast<double>(emission.rateOverDistance) * Distance(from, now) * share;
                count += TakeWhole(m_DistanceAccumulator);
            } else {
                m_DistanceAccumulator = 0.0;
            }
            EmitSpread(count, from, now, dt);
        }
        if (looping) {
            m_CycleTime = reached;
            // The test for a positive cycleEnd keeps fmod from dividing by zero and returning NaN;
            // a looping system with zero duration therefore never wraps and gets no further
            // bursts. With a duration of 5, a time of 5.2 wraps to 0.2.
            if (cycleEnd > 0.0f && m_CycleTime >= cycleEnd) {
                // One burst per step is plenty even if a long step spans several cycles.
                m_CycleTime = std::fmod(m_CycleTime, cycleEnd);
                if (emission.enabled && emission.burstCount > 0) {
                    Emit(emission.burstCount);
                }
            }
        } else {
            m_CycleTime = std::min(reached, cycleEnd);
            if (reached >= cycleEnd) {
                m_Emitting = false;
            }
        }
    }
    // A system that does not loop counts as playing until its last particle dies, and Play does
    // nothing until then.
    if (m_Playing && !m_Emitting && m_Count == 0) {
        m_Playing = false;
    }
}

void ParticleSystem::EmitSpread(int count, Vector3 from, Vector3 to, float dt) {
    // Spread births along the step so a fast emitter leaves an even line, not clumps;
    // earlier births are already a little older.
    for (int k = 0; k < count; ++k) {
        // For a count of 4 the fractions are 0.25, 0.5, 0.75 and 1: the first is born a quarter of
        // the way with age 0.75 * dt, the last at `to` with age 0.
        const float frac = static_cast<float>(k + 1) / static_cast<float>(count);
        Spawn(Lerp(from, to, frac), dt * (1.0f - frac));
    }
}

void ParticleSystem::Spawn(Vector3 emitterWorld, float preAge) {
    // The negated test also refuses a NaN lifetime, and a birth whose pre-age reaches the lifetime
    // would already be dead. Refused births do not count in m_TotalEmitted.
    if (m_Count >= static_cast<int>(m_Particles.size()) || !(startLifetime > 0.0f) ||
        preAge >= startLifetime) {
        return;
    }
    SeedOnce();
    Vector3 offset;
    Vector3 direction;
    if (shape.type == ParticleShapeType::Circle) {
        const float theta = m_Random.Range(0.0f, 2.0f * kPi);
        // The square root spreads births evenly over the disc's area; without it half of them
        // would fall within half the radius, which is only a quarter of the area.
        const float r = std::max(0.0f, shape.radius) * std::sqrt(m_Random.Value());
        direction = Vector3{std::cos(theta), std::sin(theta), 0.0f};
        offset = direction * r;
    } else {
        const float across = m_Random.Range(-1.0f, 1.0f) * std::max(0.0f, shape.radius);
        const float a = m_Random.Range(-shape.angle, shape.angle) * kDeg2Rad;
        offset = Vector3{across, 0.0f, 0.0f};
        // The angle is measured from the up axis: 0 gives (0, 1, 0) and positive angles lean
        // towards negative x.
        direction = Vector3{-std::sin(a), std::cos(a), 0.0f};
    }

    Particle p;
    if (simulationSpace == ParticleSimulationSpace::World) {
        // The rotation is read once at birth, so turning the emitter later does not bend the
        // flight of world-space particles.
        const Quaternion rotation = gameObject().Rotation();
        p.position = emitterWorld + rotation * offset;
        p.velocity = rotation * direction * startSpeed;
    } else {
        p.position = offset;
        p.velocity = direction * startSpeed;
    }
    // Catches up on the time already lived, at the starting velocity and without gravity.
    p.position += p.velocity * preAge;
    p.age = preAge;
    p.lifetime = startLifetime;
    p.startSize = startSize;
    p.startColor = startColor;
    ApplyLook(*this, p);
    m_Particles[static_cast<std::size_t>(m_Count++)] = p;
    ++m_TotalEmitted;
}

// The index must be within [0, ParticleCount()); slots past that may hold dead particles.
Vector3 ParticleSystem::WorldPosition(int index) const {
    const Vector3 p = m_Particles[static_cast<std::size_t>(index)].position;
    return simulationSpace == ParticleSimulationSpace::World ? p : gameObject().TransformPoint(p);
}

}  // namespace engine
