#pragma once

#include "platform/effects/Color.h"
#include "platform/effects/VisualRandom.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Where live particles are kept: in the world (they stay behind when the emitter
/// moves) or in the emitter's own frame (they move and turn with it).
enum class ParticleSimulationSpace { World, Local };

/// One live particle. Positions are in the system's simulation space; a renderer asks
/// ParticleSystem::WorldPosition for the point to draw at.
struct Particle {
    Vector3 position;
    Vector3 velocity;   ///< simulation-space units per second
    float size = 1.0f;  ///< current size, world units
    float startSize = 1.0f;
    Color color;  ///< current colour
    Color startColor;
    float age = 0.0f;       ///< seconds since birth
    float lifetime = 1.0f;  ///< seconds it lives

    /// 0 at birth, 1 when it dies.
    float AgeFraction() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

/// How many particles are born per second and per world unit moved, plus a burst that
/// comes at the start of every cycle.
struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10.0f;     ///< particles per second of simulation
    float rateOverDistance = 0.0f;  ///< particles per world unit the emitter moves
    int burstCount = 0;             ///< particles at Play and at every loop start
};

enum class ParticleShapeType { Circle, Cone };

/// The region particles start from. Circle: anywhere in a disc of `radius`, flying
/// outwards. Cone: from a segment of width 2 * `radius` across the emitter's up axis,
/// flying up within `angle` degrees of it.
struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Circle;
    float radius = 0.5f;  ///< world units
    float angle = 25.0f;  ///< cone half-angle, degrees
};

/// A particle effect: emits by time and by distance moved, within a duration that may
/// loop, and simulates its particles in its own Update with its own seeded generator.
/// Particles live in a fixed-capacity array of maxParticles entries (allocated when
/// maxParticles changes, never per frame); the live ones are [0, ParticleCount()).
class ParticleSystem : public Component {
public:
    ParticleSystem() : Component(Role::Particles) {}

    // Main settings, read by particles born after a change.
    float duration = 5.0f;  ///< seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;     ///< plays whenever the object becomes active
    float startLifetime = 5.0f;  ///< seconds
    float startSpeed = 5.0f;     ///< world units per second
    float startSize = 1.0f;      ///< world units
    Color startColor = Color::White();
    /// Colour and size a particle reaches at the end of its life (a linear blend from
    /// the start values); equal to the start values when the *OverLifetime flags are off.
    bool colorOverLifetime = false;
    Color endColor = Color::Clear();
    bool sizeOverLifetime = false;
    float endSizeMultiplier = 0.0f;
    float gravity = 0.0f;     ///< world units per second squared, pulling down
    int maxParticles = 1000;  ///< capacity; clamped to [0, kMaxCapacity]
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
    bool useUnscaledTime = false;  ///< simulate on real time (effects on a paused screen)
    /// Seed of the system's own generator; 0 derives one from the object's name.
    std::uint32_t randomSeed = 0;

    ParticleEmission emission;
    ParticleShape shape;

    std::string sprite = "particle";  ///< name of the shape the renderer draws
    int sortingOrder = 0;

    static constexpr int kMaxCapacity = 100000;

    /// Starts a cycle (with its burst) unless already playing; live particles stay.
    void Play();
    /// Stops emitting; live particles go on until their lifetime ends.
    void Stop();
    /// Stops emitting and removes every particle.
    void StopAndClear();
    /// Removes every live particle; emission state is unchanged.
    void Clear();
    /// Emits count particles now, playing or not (as many as fit).
    void Emit(int count);

    /// Advances the simulation by dt seconds (Update calls it with the frame's delta).
    void Simulate(float dt);

    /// Play was called and the system has not stopped: for a system that does not
    /// loop, until its duration is over and its last particle has died.
    bool IsPlaying() const { return m_Playing; }
    /// New particles are being born by rate (inside the duration, not stopped).
    bool IsEmitting() const { return m_Playing && m_Emitting; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return IsEmitting() || m_Count > 0; }
    /// Seconds into the current cycle.
    float CycleTime() const { return m_CycleTime; }

    int ParticleCount() const { return m_Count; }
    const Particle& GetParticle(int index) const {
        return m_Particles[static_cast<std::size_t>(index)];
    }
    /// The live particles, [0, ParticleCount()).
    const Particle* Particles() const { return m_Particles.data(); }
    /// Where particle index is in the world, whatever the simulation space.
    Vector3 WorldPosition(int index) const;
    /// Particles born since the object was created (tests, diagnostics).
    std::uint64_t TotalEmitted() const { return m_TotalEmitted; }

    void ReserveStorage() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EnsureCapacity();
    void SeedOnce();
    /// Emits count particles spread over the step that moved the emitter from `from`
    /// to `to` (world) over dt seconds.
    void EmitSpread(int count, Vector3 from, Vector3 to, float dt);
    void Spawn(Vector3 emitterWorld, float preAge);
    Vector3 EmitterPosition() const;

    std::vector<Particle> m_Particles;
    int m_Count = 0;
    bool m_Playing = false;
    bool m_Emitting = false;
    float m_CycleTime = 0.0f;
    double m_TimeAccumulator = 0.0;
    double m_DistanceAccumulator = 0.0;
    Vector3 m_LastPosition;
    bool m_HasLastPosition = false;
    bool m_Seeded = false;
    std::uint64_t m_TotalEmitted = 0;
    VisualRandom m_Random;
};

}  // namespace engine
