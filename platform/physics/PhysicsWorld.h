#pragma once

#include "platform/math/Vector2.h"
#include "platform/physics/WorldShape.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

/// A scene's trigger physics. At each fixed step it moves the rigid bodies, then finds
/// every pair of colliders that overlaps now and did not at the previous step, and only
/// then tells both sides, pair by pair in the order the colliders joined the world.
/// Colliders and bodies join while enabled and active in the scene; each joining counts
/// as new, so a collider switched off and on begins its contacts again.
class PhysicsWorld {
public:
    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    /// One fixed step of dt game seconds.
    void Step(float dt);

    /// Every collider overlapping the circle right now, in joining order; returns the count.
    std::size_t OverlapCircle(Vector2 centre, float radius, std::vector<Collider2D*>& out) const;
    /// The first collider (in joining order) containing the point right now, or null.
    Collider2D* OverlapPoint(Vector2 point) const;

    std::size_t ColliderCount() const { return m_Proxies.size() - m_DeadCount; }
    std::size_t BodyCount() const { return m_Bodies.size(); }
    /// Pairs overlapping at the last step.
    std::size_t ContactCount() const { return m_Pairs.size(); }
    /// Contacts that began at the last step.
    std::size_t BeganLastStep() const { return m_BeganLastStep; }
    std::uint64_t StepCount() const { return m_StepCount; }

    // Called by the components' enable and disable hooks.
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);

private:
    // One collider in the world, in joining order, with its step state. Circles keep
    // their shape only here, so a circle's step neither writes to its collider nor reads
    // more of it than its offset and radius; the fields the pair test reads come first.
    struct Proxy {
        Vector2 centre;  // current circle
        float radius;
        std::uint32_t id;
        const GameObject* object;
        WorldShape::Kind kind;
        bool sweeps;       // continuous and was in the world at the last step
        bool plainCircle;  // a circle that does not sweep: the pair test's fast path
        bool circle;       // a CircleCollider2D
        bool hasPrevious;  // was in the world at the last step (anchor and box are its)
        Vector2 min;       // box of the current shape
        Vector2 max;
        Vector2 anchor;  // the object's position at the last step
        Vector2 delta;   // how far the object moved since the last step
        Collider2D* collider;
    };
    // A proxy's box along and across the sweep axis, kept in sweep order: sorting these
    // small records moves far less memory than sorting the proxies.
    struct SweepKey {
        float lo;
        float hi;
        float otherLo;
        float otherHi;
        std::uint32_t proxy;
    };
    struct StripRange {
        std::uint32_t first;
        std::uint32_t last;
    };
    struct CandidatePair {
        std::uint32_t a;
        std::uint32_t b;
    };
    struct Begin {
        Collider2D* first;
        Collider2D* second;
    };

    void Compact();
    void Integrate(float dt);
    void RefreshProxies();
    void SortProxies();
    void BuildStrips();
    void FindPairs();
    void TestPair(std::uint32_t ia, std::uint32_t ib);
    void SortTouching();
    void FindBegins();
    void WriteKeys();
    static void KeepLastCircle(const Proxy& p);
    bool SweptOverlap(const Proxy& mover, const Proxy& other);
    // The proxy's current shape: a circle's is built into scratch, others' are the
    // collider's own.
    static const WorldShape& ShapeOf(const Proxy& p, WorldShape& scratch);
    void Deliver();
    static void Tell(Collider2D& self, Collider2D& other);

    // In joining order; a collider's index stays until a step packs out the dead ones.
    std::vector<Proxy> m_Proxies;
    // In sweep order: by the low end of their box along the sweep axis.
    std::vector<SweepKey> m_Keys;
    std::vector<std::uint32_t> m_Rank;  // per proxy, its place in m_Keys
    // Keys the sort sets aside for merging back in, and the merge's output.
    std::vector<SweepKey> m_Aside;
    std::vector<SweepKey> m_Merged;
    std::vector<std::uint32_t> m_Remap;
    std::size_t m_KeysMoved = 0;  // keys the last sort moved
    // Sweep and prune runs in strips across the sweep axis, so each proxy meets only the
    // neighbours of its own strips: a crowd of small colliders stays cheap.
    // Strip s holds entries [start[s], cursor[s]), then sentinels up to start[s+1].
    std::vector<std::uint32_t> m_StripStart;
    std::vector<std::uint32_t> m_StripCursor;
    std::vector<StripRange> m_StripRange;  // per sweep key
    // The entries' boxes, one array per side so the sweep reads four entries at once.
    std::vector<float> m_StripLo;
    std::vector<float> m_StripHi;
    std::vector<float> m_StripOtherLo;
    std::vector<float> m_StripOtherHi;
    // The proxy, and in the top bit whether its low end across lies in this strip.
    std::vector<std::uint32_t> m_StripTag;
    std::vector<CandidatePair> m_Candidates;
    std::vector<CandidatePair> m_Complex;
    float m_StripOrigin = 0.0f;
    // Gathered while refreshing: the spread across the sweep axis, for the strip width.
    float m_AcrossMin[2] = {0.0f, 0.0f};
    float m_AcrossMax[2] = {0.0f, 0.0f};
    float m_ExtentSum[2] = {0.0f, 0.0f};
    float m_StripInvWidth = 0.0f;
    std::uint32_t m_StripCount = 1;
    std::vector<Rigidbody2D*> m_Bodies;
    // Touching pairs as keys of proxy indices (the lower one in the high half). Proxies
    // keep joining order, so sorted keys are in the order begins are delivered, and the
    // last step's sorted keys against this step's give the begins with no table probes.
    std::vector<std::uint64_t> m_Pairs;     // the last step's, sorted
    std::vector<std::uint64_t> m_Touching;  // this step's as found (m_TouchingCount)
    std::size_t m_TouchingCount = 0;
    std::vector<std::uint64_t> m_Sorted;       // this step's, sorted
    std::vector<std::uint64_t> m_SortScratch;  // the sort's first pass
    std::vector<std::uint32_t> m_SortCounts;   // two counts per proxy
    // Pairs whose paths crossed but that do not touch now: they begin, but are not kept.
    std::vector<std::uint64_t> m_Crossed;
    std::vector<std::uint64_t> m_BeginKeys;
    std::vector<Begin> m_Begins;
    WorldShape m_Swept;
    WorldShape m_ShapeA;
    WorldShape m_ShapeB;
    std::vector<Vector2> m_HullInput;
    mutable WorldShape m_Query;
    std::uint32_t m_NextId = 0;
    std::size_t m_DeadCount = 0;
    int m_Axis = 1;  // sweep along y first: the arena is portrait
    bool m_Resort = true;
    bool m_Stepping = false;
    std::size_t m_BeganLastStep = 0;
    std::uint64_t m_StepCount = 0;
};

}  // namespace engine
