#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// The sweep axis changes only when the other one spreads the colliders clearly wider,
// so it does not flip back and forth (each flip costs a full sort).
constexpr float kAxisSwitchRatio = 1.5f;
// Below this many colliders one strip is cheapest.
constexpr std::size_t kMinCollidersForStrips = 64;
constexpr std::uint32_t kMaxStrips = 64;
// Sentinels after each strip: how far the sweep looks ahead without a bound check, four
// entries at once.
constexpr std::uint32_t kStripPad = 4;
static_assert(kStripPad == 4);

// Four lanes, in the compiler's vector types (plain code where the target has none).
using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));

Floats4 Load4(const float* p) {
    Floats4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
Ints4 LoadTags4(const std::uint32_t* p) {
    Ints4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Lanes 2 * half and 2 * half + 1 of the vector, one pair of indices, to memory.
void StoreLanePair(void* to, const Ints4& lanes, std::size_t half) {
    std::memcpy(to, reinterpret_cast<const char*>(&lanes) + 2 * sizeof(std::int32_t) * half,
                2 * sizeof(std::int32_t));
}
Floats4 Splat(float x) {
    return Floats4{x, x, x, x};
}
Ints4 SplatTag(std::uint32_t t) {
    const auto x = static_cast<std::int32_t>(t);
    return Ints4{x, x, x, x};
}
// How far the insertion sort moves one key before it sets the key aside for the merge.
constexpr std::size_t kMaxInsertionShift = 32;
// Room for the sweep's finds kept per collider: a crowd of circles finds about two.
constexpr std::size_t kCandidatesPerCollider = 4;
// Fewer than one key in this many moved at the last step: the sort looks for keys that
// stay first.
constexpr std::size_t kCalmShare = 8;
// The last slots of the sorted part the insertion sort fills without a branch.
constexpr std::size_t kBranchFreeWindow = 4;
// A strip entry's tag bit: the collider's low end across lies in this strip.
constexpr std::uint32_t kStartsHere = 0x80000000u;
// Up to this many touching pairs are sorted by comparison, more by counting.
constexpr std::size_t kSmallSort = 32;

// Two proxy indices as one key, the lower one in the high half: sorting keys sorts pairs
// by their first proxy, then their second.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t lo = a < b ? a : b;
    const std::uint32_t hi = a < b ? b : a;
    return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

}  // namespace

PhysicsWorld::~PhysicsWorld() {
    for (Proxy& p : m_Proxies) {
        if (p.collider) {
            p.collider->m_World = nullptr;
            p.collider->m_Proxy = -1;
            p.collider->m_Id = 0;
        }
    }
    for (Rigidbody2D* b : m_Bodies) {
        b->m_World = nullptr;
        b->m_Index = -1;
    }
}

void PhysicsWorld::Register(Collider2D& c) {
    assert(c.m_World == nullptr);
    if (++m_NextId == 0) {
        m_NextId = 1;  // 0 marks an empty key
    }
    c.m_World = this;
    c.m_Id = m_NextId;
    c.m_Proxy = static_cast<int>(m_Proxies.size());
    // Switched off and on again since the last step (a dash does this to begin its
    // contacts anew): it keeps its path and still sweeps from where it was then. After a
    // longer absence it starts afresh, so a respawn is not swept.
    c.m_HasPrevious = c.m_HasPrevious && m_StepCount > 0 && c.m_LastStep == m_StepCount;
    Proxy p{};
    p.id = c.m_Id;
    p.object = &c.gameObject();
    p.collider = &c;
    p.circle = c.m_IsCircle;
    p.hasPrevious = c.m_HasPrevious;
    if (p.hasPrevious) {
        const WorldShape& last = c.m_Shapes[c.m_Current];
        p.kind = last.kind;
        p.centre = last.centre;
        p.radius = last.radius;
        p.min = last.min;
        p.max = last.max;
        p.anchor = c.m_Anchor;
    }
    // Joins at the end; the next step sorts it into place. (The sweep keeps a flag in the
    // top bit of a proxy's index.)
    assert(m_Proxies.size() < kStartsHere);
    m_Rank.push_back(static_cast<std::uint32_t>(m_Keys.size()));
    m_Keys.push_back(
        SweepKey{0.0f, 0.0f, 0.0f, 0.0f, static_cast<std::uint32_t>(m_Proxies.size())});
    m_Proxies.push_back(p);
    // Room in the contact tables for as many pairs as there are colliders, and for the
    // sweep's finds, taken as a pooled crowd first joins, so a busier step later in the
    // run does not allocate. (Doubling, so a crowd joining one by one costs little.)
    const std::size_t n = m_Proxies.size();
    const std::size_t room = kCandidatesPerCollider * n;
    if (m_Candidates.size() < room) {
        m_Candidates.resize(std::max(room, 2 * m_Candidates.size()));
        m_Touching.resize(m_Candidates.size());
    }
    for (std::vector<std::uint64_t>* keys :
         {&m_Pairs, &m_Sorted, &m_SortScratch, &m_BeginKeys, &m_Crossed}) {
        if (keys->capacity() < room) {
            keys->reserve(std::max(room, 2 * keys->capacity()));
        }
    }
    if (m_SortCounts.capacity() < 2 * n) {
        m_SortCounts.reserve(std::max(2 * n, 2 * m_SortCounts.capacity()));
    }
    if (m_Complex.capacity() < room) {
        m_Complex.reserve(std::max(room, 2 * m_Complex.capacity()));
    }
    if (m_Begins.capacity() < room) {
        m_Begins.reserve(std::max(room, 2 * m_Begins.capacity()));
    }
}

void PhysicsWorld::Unregister(Collider2D& c) {
    if (c.m_World != this) {
        return;
    }
    // Left in place, dead, until the next step packs the list: leaving stays cheap when
    // a whole scene goes, and the sweep order holds.
    Proxy& p = m_Proxies[static_cast<std::size_t>(c.m_Proxy)];
    // What rejoining within this step needs to go on from where it was.
    c.m_HasPrevious = p.hasPrevious;
    c.m_Anchor = p.anchor;
    c.m_LastStep = m_StepCount;
    if (p.circle) {
        KeepLastCircle(p);
    }
    p.collider = nullptr;
    ++m_DeadCount;
    c.m_World = nullptr;
    c.m_Proxy = -1;
    c.m_Id = 0;
}

void PhysicsWorld::Compact() {
    constexpr std::uint32_t kGone = std::numeric_limits<std::uint32_t>::max();
    const std::size_t n = m_Proxies.size();
    m_Remap.resize(n);
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!m_Proxies[i].collider) {
            m_Remap[i] = kGone;
            continue;
        }
        m_Remap[i] = kept;
        if (kept != i) {
            m_Proxies[kept] = m_Proxies[i];
            m_Proxies[kept].collider->m_Proxy = static_cast<int>(kept);
        }
        ++kept;
    }
    m_Proxies.erase(m_Proxies.begin() + kept, m_Proxies.end());
    // The survivors keep their sweep order.
    std::size_t k = 0;
    for (const SweepKey& key : m_Keys) {
        const std::uint32_t to = m_Remap[key.proxy];
        if (to != kGone) {
            m_Keys[k] = key;
            m_Keys[k].proxy = to;
            ++k;
        }
    }
    m_Keys.erase(m_Keys.begin() + static_cast<std::ptrdiff_t>(k), m_Keys.end());
    m_Rank.resize(kept);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(k); ++r) {
        m_Rank[m_Keys[r].proxy] = r;
    }
    // The pairs of the last step follow their proxies; the order holds, as the
    // survivors keep theirs.
    std::size_t pairs = 0;
    for (const std::uint64_t key : m_Pairs) {
        const std::uint32_t a = m_Remap[key >> 32];
        const std::uint32_t b = m_Remap[key & 0xffffffffu];
        if (a != kGone && b != kGone) {
            m_Pairs[pairs] = PairKey(a, b);
            ++pairs;
        }
    }
    m_Pairs.resize(pairs);
    m_DeadCount = 0;
}

void PhysicsWorld::Register(Rigidbody2D& b) {
    assert(b.m_World == nullptr);
    b.m_World = this;
    b.m_Index = static_cast<int>(m_Bodies.size());
    m_Bodies.push_back(&b);
}

void PhysicsWorld::Unregister(Rigidbody2D& b) {
    if (b.m_World != this) {
        return;
    }
    const auto i = static_cast<std::size_t>(b.m_Index);
    m_Bodies[i] = m_Bodies.back();
    m_Bodies[i]->m_Index = b.m_Index;
    m_Bodies.pop_back();
    b.m_World = nullptr;
    b.m_Index = -1;
}

void PhysicsWorld::Step(float dt) {
    // A contact handler cannot run a step inside a step.
    if (m_Stepping) {
        return;
    }
    m_Stepping = true;
    ++m_StepCount;
    Integrate(dt);
    RefreshProxies();
    SortProxies();
    BuildStrips();
    FindPairs();
    SortTouching();
    FindBegins();
    Deliver();
    m_Stepping = false;
}

void PhysicsWorld::Integrate(float dt) {
    for (Rigidbody2D* b : m_Bodies) {
        b->Integrate(dt);
    }
}

void PhysicsWorld::RefreshProxies() {
    if (m_DeadCount > 0) {
        Compact();
    }
    const int ax = m_Axis;
    float sum[2] = {0.0f, 0.0f};
    float sumSq[2] = {0.0f, 0.0f};
    float extent[2] = {0.0f, 0.0f};
    constexpr float kFar = std::numeric_limits<float>::max();
    float lowest[2] = {kFar, kFar};
    float highest[2] = {-kFar, -kFar};
    const std::size_t count = m_Proxies.size();
    // In locals: the loop's bool stores may alias anything, so the vectors' own fields
    // would be read back for every collider.
    Proxy* proxies = m_Proxies.data();
    SweepKey* keys = m_Keys.data();
    const std::uint32_t* rank = m_Rank.data();
    for (std::size_t i = 0; i < count; ++i) {
        Proxy& p = proxies[i];
        Collider2D& c = *p.collider;
        const Pose2D pose = Collider2D::PoseOf(*p.object);
        const bool continuous = c.continuous;
        // What follows reads the new shape from registers, not back from the shape just
        // written (a load that spans two smaller stores waits for them to reach memory).
        WorldShape::Kind kind = WorldShape::Kind::Circle;
        Vector2 centre;
        float radius = 0.0f;
        Vector2 min;
        Vector2 max;
        if (p.circle) {
            if (continuous && p.hasPrevious) {
                KeepLastCircle(p);
            }
            static_cast<const CircleCollider2D&>(c).Circle(pose, centre, radius);
            min = {centre.x - radius, centre.y - radius};
            max = {centre.x + radius, centre.y + radius};
        } else {
            const std::uint8_t next = c.m_Current ^ 1u;
            WorldShape& cur = c.m_Shapes[next];
            c.m_Current = next;
            c.BuildShape(pose, cur);
            kind = cur.kind;
            centre = cur.centre;
            radius = cur.radius;
            min = cur.min;
            max = cur.max;
            // Not finite (below): the pair tests read this shape, so it is empty too.
            if (!std::isfinite(min.x + min.y + max.x + max.y)) {
                cur.SetNone(Vector2::Zero());
            }
        }
        // An object sent to infinity or NaN touches nothing (and cannot upset the sort).
        const bool finite = std::isfinite(min.x + min.y + max.x + max.y);
        if (!finite) {
            kind = WorldShape::Kind::None;
            centre = Vector2::Zero();
            radius = 0.0f;
            min = Vector2::Zero();
            max = Vector2::Zero();
        }
        const Vector2 anchor = finite ? pose.position : Vector2::Zero();
        const bool hasPrevious = p.hasPrevious;
        float loX = min.x;
        float loY = min.y;
        float hiX = max.x;
        float hiY = max.y;
        if (hasPrevious) {
            const Vector2 delta = anchor - p.anchor;
            p.delta = delta;
            p.sweeps = continuous;
            // Also the current shape taken back by the move: where a sweep of the other
            // collider against this one looks.
            loX = std::min(std::min(loX, p.min.x), loX - delta.x);
            loY = std::min(std::min(loY, p.min.y), loY - delta.y);
            hiX = std::max(std::max(hiX, p.max.x), hiX - delta.x);
            hiY = std::max(std::max(hiY, p.max.y), hiY - delta.y);
        } else {
            p.delta = Vector2::Zero();
            p.sweeps = false;
        }
        p.kind = kind;
        p.plainCircle = kind == WorldShape::Kind::Circle && !(hasPrevious && continuous);
        p.centre = centre;
        p.radius = radius;
        p.min = min;
        p.max = max;
        p.anchor = anchor;
        p.hasPrevious = true;
        SweepKey& key = keys[rank[i]];
        key.lo = ax == 0 ? loX : loY;
        key.hi = ax == 0 ? hiX : hiY;
        key.otherLo = ax == 0 ? loY : loX;
        key.otherHi = ax == 0 ? hiY : hiX;
        const float midX = 0.5f * (loX + hiX);
        const float midY = 0.5f * (loY + hiY);
        sum[0] += midX;
        sum[1] += midY;
        sumSq[0] += midX * midX;
        sumSq[1] += midY * midY;
        extent[0] += hiX - loX;
        extent[1] += hiY - loY;
        lowest[0] = std::min(lowest[0], loX);
        lowest[1] = std::min(lowest[1], loY);
        highest[0] = std::max(highest[0], hiX);
        highest[1] = std::max(highest[1], hiY);
    }
    for (int a = 0; a < 2; ++a) {
        m_AcrossMin[a] = lowest[a];
        m_AcrossMax[a] = highest[a];
        m_ExtentSum[a] = extent[a];
    }
    const float n = static_cast<float>(m_Proxies.size());
    if (n > 1.0f) {
        const float varX = sumSq[0] / n - (sum[0] / n) * (sum[0] / n);
        const float varY = sumSq[1] / n - (sum[1] / n) * (sum[1] / n);
        const float along = m_Axis == 0 ? varX : varY;
        const float across = m_Axis == 0 ? varY : varX;
        if (across > along * kAxisSwitchRatio) {
            m_Axis = 1 - m_Axis;
            m_Resort = true;
            WriteKeys();
        }
    }
}

// A sweeping circle's path starts from the last step's circle, which only the proxy has:
// kept in its collider before the refresh overwrites it, or as the collider leaves. Rare (a
// dash, a leaving), and out of the refresh loop, which it would otherwise slow for every
// collider.
__attribute__((noinline, cold)) void PhysicsWorld::KeepLastCircle(const Proxy& p) {
    Collider2D& c = *p.collider;
    WorldShape& prev = c.m_Shapes[c.m_Current];
    prev.kind = p.kind;
    prev.centre = p.centre;
    prev.end = p.centre;
    prev.radius = p.radius;
    prev.min = p.min;
    prev.max = p.max;
}

void PhysicsWorld::WriteKeys() {
    // The keys hold both axes' ends: the axes trade places.
    for (SweepKey& key : m_Keys) {
        std::swap(key.lo, key.otherLo);
        std::swap(key.hi, key.otherHi);
    }
}

void PhysicsWorld::SortProxies() {
    const auto byLow = [](const SweepKey& a, const SweepKey& b) { return a.lo < b.lo; };
    const std::size_t n = m_Keys.size();
    bool moved = false;
    if (m_Resort) {
        m_Resort = false;
        std::sort(m_Keys.begin(), m_Keys.end(), byLow);
        moved = true;
    } else {
        // Colliders move little between steps, so last step's order is nearly sorted and an
        // insertion sort is linear. A key that would travel far (a joiner, which comes in at
        // the end, or a teleport) is set aside instead, and the few set aside are sorted and
        // merged back in, so a frame of many joins costs a merge, not a full sort.
        SweepKey* keys = m_Keys.data();
        m_Aside.clear();
        std::size_t kept = n == 0 ? 0 : 1;
        // The low ends of the last four sorted keys, highest first, kept in registers so
        // each key is judged without waiting for the one before it to reach memory.
        float w0 = 0.0f;
        float w1 = 0.0f;
        float w2 = 0.0f;
        float w3 = 0.0f;
        bool windowKnown = false;
        // When few keys moved at the last step (a calm scene), the one that stays is
        // passed over first, on a branch that then mostly guesses right.
        const bool calm = m_KeysMoved * kCalmShare < n;
        std::size_t movers = 0;
        for (std::size_t i = 1; i < n; ++i) {
            const SweepKey k = keys[i];
            if (kept >= kBranchFreeWindow) {
                if (!windowKnown) {
                    w0 = keys[kept - 1].lo;
                    w1 = keys[kept - 2].lo;
                    w2 = keys[kept - 3].lo;
                    w3 = keys[kept - 4].lo;
                    windowKnown = true;
                }
                // Most keys stay or move a place or three, at random: those are placed
                // without a branch on how far (each of the last slots takes its own key or
                // its lower neighbour's, then the key goes in its place).
                if (calm && !(k.lo < w0)) {
                    keys[kept] = k;
                    w3 = w2;
                    w2 = w1;
                    w1 = w0;
                    w0 = k.lo;
                    ++kept;
                    continue;
                }
                if (!(k.lo < w3)) {
                    const std::size_t places =
                        std::size_t{k.lo < w0} + std::size_t{k.lo < w1} + std::size_t{k.lo < w2};
                    moved |= places != 0;
                    movers += std::size_t{places != 0};
                    keys[kept] = keys[kept - std::size_t{places > 0}];
                    keys[kept - 1] = keys[kept - 1 - std::size_t{places > 1}];
                    keys[kept - 2] = keys[kept - 2 - std::size_t{places > 2}];
                    keys[kept - places] = k;
                    // The four highest of the window and the key.
                    const float n0 = std::max(w0, k.lo);
                    const float n1 = std::max(w1, std::min(w0, k.lo));
                    const float n2 = std::max(w2, std::min(w1, k.lo));
                    const float n3 = std::max(w3, std::min(w2, k.lo));
                    w0 = n0;
                    w1 = n1;
                    w2 = n2;
                    w3 = n3;
                    ++kept;
                    continue;
                }
            } else if (!(k.lo < keys[kept - 1].lo)) {
                // In place until a key has been set aside; packed down after that.
                keys[kept] = k;
                ++kept;
                continue;
            }
            windowKnown = false;
            ++movers;
            moved = true;
            const std::size_t stop = kept > kMaxInsertionShift ? kept - kMaxInsertionShift : 0;
            std::size_t j = kept;
            while (j > stop && k.lo < keys[j - 1].lo) {
                keys[j] = keys[j - 1];
                --j;
            }
            if (j > 0 && k.lo < keys[j - 1].lo) {
                // Too far: the shifted keys go back and this one waits for the merge.
                for (std::size_t m = j; m < kept; ++m) {
                    keys[m] = keys[m + 1];
                }
                m_Aside.push_back(k);
                continue;
            }
            keys[j] = k;
            ++kept;
        }
        m_KeysMoved = movers;
        if (!m_Aside.empty()) {
            std::sort(m_Aside.begin(), m_Aside.end(), byLow);
            m_Merged.resize(n);
            std::merge(m_Keys.begin(), m_Keys.begin() + static_cast<std::ptrdiff_t>(kept),
                       m_Aside.begin(), m_Aside.end(), m_Merged.begin(), byLow);
            m_Keys.swap(m_Merged);
        }
    }
    if (moved) {
        for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(n); ++r) {
            m_Rank[m_Keys[r].proxy] = r;
        }
    }
}

void PhysicsWorld::BuildStrips() {
    const std::size_t n = m_Keys.size();
    const int ox = 1 - m_Axis;
    // Strips about two colliders wide: each collider lies in one or two of them.
    m_StripCount = 1;
    m_StripOrigin = m_AcrossMin[ox];
    m_StripInvWidth = 0.0f;
    if (n >= kMinCollidersForStrips) {
        const double span = static_cast<double>(m_AcrossMax[ox]) - m_AcrossMin[ox];
        const double width = std::max(2.0 * m_ExtentSum[ox] / static_cast<double>(n),
                                      span / static_cast<double>(kMaxStrips));
        if (width > 0.0 && span > width) {
            m_StripCount = std::min(kMaxStrips, static_cast<std::uint32_t>(span / width) + 1);
            m_StripInvWidth = static_cast<float>(1.0 / width);
        }
    }
    const std::uint32_t strips = m_StripCount;
    const float origin = m_StripOrigin;
    const float inv = m_StripInvWidth;
    const float last = static_cast<float>(strips - 1);
    const auto stripOf = [origin, inv, last](float x) -> std::uint32_t {
        float f = (x - origin) * inv;
        f = f > 0.0f ? f : 0.0f;
        f = f < last ? f : last;
        return static_cast<std::uint32_t>(f);
    };
    // Most colliders lie in one or two strips: those are counted and filed without a
    // branch on which, since it falls at random.
    m_StripCursor.assign(strips + 1, 0);
    std::uint32_t* count = m_StripCursor.data();
    m_StripRange.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const SweepKey& k = m_Keys[i];
        const std::uint32_t s0 = stripOf(k.otherLo);
        const std::uint32_t s1 = stripOf(k.otherHi);
        m_StripRange[i] = StripRange{s0, s1};
        ++count[s0];
        if (s1 - s0 <= 1) {
            count[s1] += static_cast<std::uint32_t>(s1 != s0);
        } else {
            for (std::uint32_t s = s0 + 1; s <= s1; ++s) {
                ++count[s];
            }
        }
    }
    // Each strip ends with kStripPad sentinels, so the sweep can look a fixed number of
    // entries ahead without checking where the strip ends.
    m_StripStart.resize(strips + 1);
    std::uint32_t at = 0;
    for (std::uint32_t s = 0; s < strips; ++s) {
        m_StripStart[s] = at;
        at += count[s] + kStripPad;
    }
    m_StripStart[strips] = at;
    m_StripLo.resize(at);
    m_StripHi.resize(at);
    m_StripOtherLo.resize(at);
    m_StripOtherHi.resize(at);
    m_StripTag.resize(at);
    std::copy(m_StripStart.begin(), m_StripStart.end(), m_StripCursor.begin());
    std::uint32_t* cursor = m_StripCursor.data();
    float* lo = m_StripLo.data();
    float* hi = m_StripHi.data();
    float* otherLo = m_StripOtherLo.data();
    float* otherHi = m_StripOtherHi.data();
    std::uint32_t* tag = m_StripTag.data();
    const auto put = [&](std::uint32_t e, const SweepKey& k, std::uint32_t t) {
        lo[e] = k.lo;
        hi[e] = k.hi;
        otherLo[e] = k.otherLo;
        otherHi[e] = k.otherHi;
        tag[e] = t;
    };
    // Filled in sweep order, so every strip comes out sorted. A collider in one strip is
    // also written to the slot after it, which a later entry or the sentinels overwrite.
    for (std::size_t i = 0; i < n; ++i) {
        const SweepKey& k = m_Keys[i];
        const std::uint32_t s0 = m_StripRange[i].first;
        const std::uint32_t s1 = m_StripRange[i].last;
        put(cursor[s0]++, k, k.proxy | kStartsHere);
        if (s1 - s0 <= 1) {
            put(cursor[s1], k, k.proxy);
            cursor[s1] += static_cast<std::uint32_t>(s1 != s0);
        } else {
            for (std::uint32_t s = s0 + 1; s <= s1; ++s) {
                put(cursor[s]++, k, k.proxy);
            }
        }
    }
    // A NaN low end fails every "starts before" test.
    constexpr float kNever = std::numeric_limits<float>::quiet_NaN();
    for (std::uint32_t s = 0; s < strips; ++s) {
        for (std::uint32_t e = cursor[s]; e < m_StripStart[s + 1]; ++e) {
            put(e, SweepKey{kNever, 0.0f, 0.0f, 0.0f, 0}, 0);
        }
    }
}

// Every pair but two plain circles: other shapes and paths swept since the last step.
void PhysicsWorld::TestPair(std::uint32_t ia, std::uint32_t ib) {
    const Proxy& a = m_Proxies[ia];
    const Proxy& b = m_Proxies[ib];
    // Colliders of one object never meet; a child's (a blade's) meet its parent's.
    if (a.object == b.object) {
        return;
    }
    using K = WorldShape::Kind;
    bool touching;
    if (a.kind == K::Circle && b.kind == K::Circle) {
        const Vector2 d = a.centre - b.centre;
        const float rr = a.radius + b.radius;
        touching = d.SqrMagnitude() <= rr * rr;
    } else if (!BoxesOverlap(a.min, a.max, b.min, b.max)) {
        touching = false;
    } else {
        touching = Overlaps(ShapeOf(a, m_ShapeA), ShapeOf(b, m_ShapeB));
    }
    if (touching) {
        m_Touching[m_TouchingCount] = PairKey(ia, ib);
        ++m_TouchingCount;
        return;
    }
    // A path that crossed the other collider begins a contact too, but they are not
    // touching after the step: the next crossing is a new contact, and a pair that
    // touched before and moved apart has ended.
    if ((a.sweeps && SweptOverlap(a, b)) || (!a.sweeps && b.sweeps && SweptOverlap(b, a))) {
        m_Crossed.push_back(PairKey(ia, ib));
    }
}

void PhysicsWorld::FindPairs() {
    m_Crossed.clear();
    const float* lo = m_StripLo.data();
    const float* hi = m_StripHi.data();
    const float* otherLo = m_StripOtherLo.data();
    const float* otherHi = m_StripOtherHi.data();
    const std::uint32_t* tag = m_StripTag.data();
    std::size_t count = 0;
    // Held in locals: the stores below could otherwise be the vector's own fields, which
    // the compiler would read back for every collider.
    CandidatePair* out = m_Candidates.data();
    std::size_t room = m_Candidates.size();
    for (std::uint32_t s = 0; s < m_StripCount; ++s) {
        // m_StripCursor[s] is where the strip's entries end and its sentinels begin.
        const std::uint32_t end = m_StripCursor[s];
        for (std::uint32_t i = m_StripStart[s]; i < end; ++i) {
            if (room < count + end - i + kStripPad) {
                m_Candidates.resize(2 * (count + end - i + kStripPad));
                out = m_Candidates.data();
                room = m_Candidates.size();
            }
            const float aHi = hi[i];
            const float aOtherLo = otherLo[i];
            const float aOtherHi = otherHi[i];
            const std::uint32_t pa = tag[i] & ~kStartsHere;
            const std::uint32_t aStarts = tag[i] & kStartsHere;
            // Boxes that start inside this one's span along the sweep axis and overlap it
            // across; a pair sharing several strips is taken in the strip where the later
            // of their low ends across lies, which is where one of them starts. Filtered
            // without a branch: most fail, at random, which a branch would keep
            // mispredicting. Entries are judged four at a time whether or not they start
            // in the span, so the loop's end is foreseeable too; a second four only when
            // the fourth still starts in it (or it is a sentinel, which fails this).
            const auto takeFour = [&](std::uint32_t first) {
                const Ints4 tags = LoadTags4(tag + first);
                const Ints4 hits = (Load4(lo + first) <= Splat(aHi)) &
                                   (Load4(otherLo + first) <= Splat(aOtherHi)) &
                                   (Load4(otherHi + first) >= Splat(aOtherLo)) &
                                   ((tags | SplatTag(aStarts)) < Ints4{});
                // Each pair is written whether it hits or not, and kept by counting the hit
                // (a hit lane is all ones): whole pairs laid out in two vectors, one 8-byte
                // store each, instead of two stores and a reload of the partner's tag.
                const Ints4 partners = tags & SplatTag(~kStartsHere);
                const Ints4 pas = SplatTag(pa);
                const Ints4 low = __builtin_shufflevector(pas, partners, 0, 4, 1, 5);
                const Ints4 high = __builtin_shufflevector(pas, partners, 2, 6, 3, 7);
                static_assert(sizeof(CandidatePair) == 2 * sizeof(std::int32_t));
                StoreLanePair(out + count, low, 0);
                count -= static_cast<std::size_t>(static_cast<std::ptrdiff_t>(hits[0]));
                StoreLanePair(out + count, low, 1);
                count -= static_cast<std::size_t>(static_cast<std::ptrdiff_t>(hits[1]));
                StoreLanePair(out + count, high, 0);
                count -= static_cast<std::size_t>(static_cast<std::ptrdiff_t>(hits[2]));
                StoreLanePair(out + count, high, 1);
                count -= static_cast<std::size_t>(static_cast<std::ptrdiff_t>(hits[3]));
            };
            takeFour(i + 1);
            if (!(lo[i + 4] <= aHi)) {
                continue;
            }
            // The fourth lies before the end, so the next four are entries or sentinels.
            takeFour(i + 5);
            for (std::uint32_t j = i + 9; j < end && lo[j - 1] <= aHi; ++j) {
                const std::uint32_t t = tag[j];
                out[count] = CandidatePair{pa, t & ~kStartsHere};
                count += static_cast<std::size_t>((lo[j] <= aHi) & (otherLo[j] <= aOtherHi) &
                                                  (otherHi[j] >= aOtherLo) &
                                                  ((aStarts | (t & kStartsHere)) != 0));
            }
        }
    }
    // Two plain circles are judged here; the rest (other shapes, swept paths) go on to
    // the full test. Sorted out without a branch on whether they touch.
    // Every candidate may touch (the complex ones too).
    if (m_Touching.size() < count) {
        m_Touching.resize(2 * count);
    }
    const CandidatePair* cand = m_Candidates.data();
    const Proxy* proxies = m_Proxies.data();
    std::uint64_t* keys = m_Touching.data();
    m_Complex.clear();
    std::size_t touching = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const CandidatePair c = cand[k];
        const Proxy& a = proxies[c.a];
        const Proxy& b = proxies[c.b];
        const bool plain = a.plainCircle & b.plainCircle;
        if (!plain) {
            m_Complex.push_back(c);
        }
        // Colliders of one object never meet; a child's (a blade's) meet its parent's.
        const Vector2 d = a.centre - b.centre;
        const float rr = a.radius + b.radius;
        keys[touching] = PairKey(c.a, c.b);
        touching += static_cast<std::size_t>(plain & (d.SqrMagnitude() <= rr * rr) &
                                             (a.object != b.object));
    }
    m_TouchingCount = touching;
    for (const CandidatePair& c : m_Complex) {
        TestPair(c.a, c.b);
    }
}

void PhysicsWorld::SortTouching() {
    const std::size_t count = m_TouchingCount;
    const std::uint64_t* in = m_Touching.data();
    m_Sorted.resize(count);
    std::uint64_t* out = m_Sorted.data();
    if (count <= kSmallSort) {
        std::copy(in, in + count, out);
        std::sort(out, out + count);
        return;
    }
    // Two counting passes, by the higher index and then (stable) by the lower: linear,
    // and without a branch on the keys.
    const std::size_t bound = m_Proxies.size();
    m_SortScratch.resize(count);
    std::uint64_t* half = m_SortScratch.data();
    m_SortCounts.assign(2 * bound, 0);
    std::uint32_t* byHigh = m_SortCounts.data();
    std::uint32_t* byLow = byHigh + bound;
    for (std::size_t k = 0; k < count; ++k) {
        ++byHigh[in[k] & 0xffffffffu];
        ++byLow[in[k] >> 32];
    }
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    for (std::size_t i = 0; i < bound; ++i) {
        const std::uint32_t h = byHigh[i];
        const std::uint32_t l = byLow[i];
        byHigh[i] = high;
        byLow[i] = low;
        high += h;
        low += l;
    }
    for (std::size_t k = 0; k < count; ++k) {
        half[byHigh[in[k] & 0xffffffffu]++] = in[k];
    }
    for (std::size_t k = 0; k < count; ++k) {
        out[byLow[half[k] >> 32]++] = half[k];
    }
}

void PhysicsWorld::FindBegins() {
    // This step's pairs that the last step did not have. Both lists are sorted, so a pass
    // over them finds those in order: four passes side by side over four parts, since
    // each step of one waits for the load its last step chose.
    const std::uint64_t* now = m_Sorted.data();
    const std::size_t nowCount = m_Sorted.size();
    const std::uint64_t* before = m_Pairs.data();
    const std::size_t beforeCount = m_Pairs.size();
    m_BeginKeys.resize(nowCount + m_Crossed.size());
    std::uint64_t* fresh = m_BeginKeys.data();
    constexpr std::size_t kParts = 4;
    std::size_t i[kParts];
    std::size_t j[kParts];
    std::size_t iEnd[kParts];
    std::size_t jEnd[kParts];
    std::size_t out[kParts];
    for (std::size_t p = 0; p < kParts; ++p) {
        i[p] = nowCount * p / kParts;
        j[p] = p == 0 || i[p] == nowCount
                   ? (p == 0 ? 0 : beforeCount)
                   : static_cast<std::size_t>(
                         std::lower_bound(before, before + beforeCount, now[i[p]]) - before);
        out[p] = i[p];
    }
    for (std::size_t p = 0; p < kParts; ++p) {
        iEnd[p] = p + 1 < kParts ? i[p + 1] : nowCount;
        jEnd[p] = p + 1 < kParts ? j[p + 1] : beforeCount;
    }
    const auto step = [&](std::size_t p) {
        const std::uint64_t a = now[i[p]];
        const std::uint64_t b = before[j[p]];
        fresh[out[p]] = a;
        out[p] += static_cast<std::size_t>(a < b);
        i[p] += static_cast<std::size_t>(a <= b);
        j[p] += static_cast<std::size_t>(b <= a);
    };
    for (;;) {
        // Each step moves i or j on by one at most, so this many stay inside every part.
        std::size_t safe = std::numeric_limits<std::size_t>::max();
        for (std::size_t p = 0; p < kParts; ++p) {
            safe = std::min(safe, std::min(iEnd[p] - i[p], jEnd[p] - j[p]));
        }
        if (safe == 0) {
            break;
        }
        for (std::size_t k = 0; k < safe; ++k) {
            step(0);
            step(1);
            step(2);
            step(3);
        }
    }
    std::size_t began = 0;
    for (std::size_t p = 0; p < kParts; ++p) {
        while (i[p] < iEnd[p] && j[p] < jEnd[p]) {
            step(p);
        }
        while (i[p] < iEnd[p]) {
            fresh[out[p]] = now[i[p]];
            ++out[p];
            ++i[p];
        }
        // Each part wrote from where its keys start, which is at or after where the
        // begins so far end.
        const std::size_t from = nowCount * p / kParts;
        std::copy(fresh + from, fresh + out[p], fresh + began);
        began += out[p] - from;
    }
    // Crossed paths are few (a dash).
    if (!m_Crossed.empty()) {
        const std::size_t touched = began;
        for (const std::uint64_t key : m_Crossed) {
            if (!std::binary_search(m_Pairs.begin(), m_Pairs.end(), key)) {
                fresh[began] = key;
                ++began;
            }
        }
        for (std::size_t k = touched; k < began; ++k) {
            const std::uint64_t key = fresh[k];
            std::size_t at = k;
            while (at > 0 && key < fresh[at - 1]) {
                fresh[at] = fresh[at - 1];
                --at;
            }
            fresh[at] = key;
        }
    }
    m_BeginKeys.resize(began);
    m_Begins.clear();
    for (const std::uint64_t key : m_BeginKeys) {
        m_Begins.push_back(
            Begin{m_Proxies[key >> 32].collider, m_Proxies[key & 0xffffffffu].collider});
    }
    m_Pairs.swap(m_Sorted);
}

const WorldShape& PhysicsWorld::ShapeOf(const Proxy& p, WorldShape& scratch) {
    if (!p.circle) {
        const Collider2D& c = *p.collider;
        return c.m_Shapes[c.m_Current];
    }
    scratch.kind = p.kind;
    scratch.centre = p.centre;
    scratch.end = p.centre;
    scratch.radius = p.radius;
    scratch.min = p.min;
    scratch.max = p.max;
    return scratch;
}

bool PhysicsWorld::SweptOverlap(const Proxy& mover, const Proxy& other) {
    const Collider2D& m = *mover.collider;
    // A sweeping circle's last circle was kept in its collider at the refresh.
    const WorldShape& cur = ShapeOf(mover, m_ShapeA);
    const WorldShape& prev = m.m_Shapes[mover.circle ? m.m_Current : m.m_Current ^ 1u];
    const WorldShape& target = ShapeOf(other, m_ShapeB);
    // Sweep in the other collider's frame: the mover starts where it was, moved along
    // by the other's own move, so two movers are judged by their relative path.
    const Vector2 shift = other.delta;
    if (mover.delta == shift) {
        return false;
    }
    using K = WorldShape::Kind;
    if (cur.kind == K::Circle && prev.kind == K::Circle) {
        m_Swept.SetCapsule(prev.centre + shift, cur.centre, std::max(prev.radius, cur.radius));
    } else if (cur.kind == K::Polygon && prev.kind == K::Polygon) {
        m_HullInput.clear();
        for (const Vector2& pt : prev.points) {
            m_HullInput.push_back(pt + shift);
        }
        m_HullInput.insert(m_HullInput.end(), cur.points.begin(), cur.points.end());
        ConvexHull(m_HullInput, m_Swept.points);
        m_Swept.FinishPolygon();
    } else {
        return false;
    }
    return Overlaps(m_Swept, target);
}

void PhysicsWorld::Deliver() {
    // All begins are known before anyone is told; handlers may switch colliders and
    // objects off, which the later deliveries of this step then respect.
    m_BeganLastStep = m_Begins.size();
    for (std::size_t i = 0; i < m_Begins.size(); ++i) {
        const Begin b = m_Begins[i];
        Tell(*b.first, *b.second);
        Tell(*b.second, *b.first);
    }
}

void PhysicsWorld::Tell(Collider2D& self, Collider2D& other) {
    GameObject& go = self.gameObject();
    if (!go.ActiveInHierarchy()) {
        return;
    }
    // Components added by a handler are not told of this contact.
    const std::size_t n = go.Components().size();
    for (std::size_t i = 0; i < n && i < go.Components().size(); ++i) {
        Component* c = go.Components()[i].get();
        // One of the object's own components: live is active and enabled.
        if (c->IsLive()) {
            c->OnTriggerEnter2D(other);
        }
    }
}

std::size_t PhysicsWorld::OverlapCircle(Vector2 centre, float radius,
                                        std::vector<Collider2D*>& out) const {
    out.clear();
    WorldShape probe;
    probe.SetCircle(centre, radius < 0.0f ? 0.0f : radius);
    for (const Proxy& p : m_Proxies) {
        if (!p.collider) {
            continue;
        }
        p.collider->ComputeWorldShape(m_Query);
        if (Overlaps(probe, m_Query)) {
            out.push_back(p.collider);
        }
    }
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->ContactId() < b->ContactId();
    });
    return out.size();
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point) const {
    Collider2D* best = nullptr;
    for (const Proxy& p : m_Proxies) {
        if (!p.collider || (best && p.id > best->ContactId())) {
            continue;
        }
        p.collider->ComputeWorldShape(m_Query);
        if (ContainsPoint(m_Query, point)) {
            best = p.collider;
        }
    }
    return best;
}

}  // namespace engine
