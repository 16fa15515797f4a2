/*
 * Checks that SceneDrawList visits a scene's drawable components by ascending sorting order, with
 * ties in creation order. The test builds a scene of sprites, trails and particles among many
 * components that draw nothing, noting the address of each piece it expects to be drawn. A stable
 * sort of those notes gives the expected sequence, which two walks with the same list must
 * reproduce.
 */
#include "platform/sdl/SceneDrawList.h"

#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace client_test {
namespace {

using namespace engine;

/// Components of many kinds that draw nothing, among the ones that draw.
template <int N>
struct Filler : Component {};

/// A sprite of a kind of its own still draws as a sprite.
struct GlowingSprite : SpriteRenderer {};

// Folds over the pack, so each N puts a distinct component type on an object of its own.
template <int... N>
void AddFillers(Scene& scene, std::integer_sequence<int, N...>) {
    (scene.CreateObject("filler").AddComponent<Filler<N>>(), ...);
}

TEST(SceneDrawListTest, GathersEveryDrawnPieceOfAnyTypeInSortingOrderAndCreationOrder) {
    SceneManager::SetSceneList({SceneEntry{"draw", nullptr}});
    Engine engine;
    engine.LoadFirstScene(0);
    Scene& scene = *engine.ActiveScene();
    struct Expected {
        int order;
        const void* piece;
    };
    std::vector<Expected> expected;
    AddFillers(scene, std::make_integer_sequence<int, 40>{});
    for (int i = 0; i < 6; ++i) {
        GameObject& o = scene.CreateObject("sprite");
        auto& s = o.AddComponent<SpriteRenderer>();
        // The orders come out as 0, 3, 2, 1, 0, 3, so creation order differs from drawing order
        // and two pairs tie.
        s.sortingOrder = (i * 7) % 4;
        expected.push_back({s.sortingOrder, &s});
    }
    {
        GameObject& o = scene.CreateObject("glowing");
        o.AddComponent<Filler<0>>();
        auto& s = o.AddComponent<GlowingSprite>();
        s.sortingOrder = 2;
        expected.push_back({2, &s});
        auto& t = o.AddComponent<TrailRenderer>();
        t.sortingOrder = 1;
        expected.push_back({1, &t});
    }
    // Filler types 0 to 39 repeat here and 40 to 89 are new, so unseen types also turn up after
    // drawables.
    AddFillers(scene, std::make_integer_sequence<int, 90>{});
    {
        GameObject& o = scene.CreateObject("sparks");
        auto& lit = o.AddComponent<ParticleSystem>();
        lit.sortingOrder = -1;
        lit.Emit(3);
        ASSERT_GT(lit.ParticleCount(), 0);
        expected.push_back({-1, &lit});
        o.AddComponent<ParticleSystem>();  // no particles: nothing to draw
    }
    {
        // Neither the disabled sprite nor the inactive object's components go into expected, so
        // visiting one fails the size check.
        GameObject& o = scene.CreateObject("switched off");
        o.AddComponent<SpriteRenderer>().SetEnabled(false);
        GameObject& hidden = scene.CreateObject("hidden");
        hidden.AddComponent<SpriteRenderer>();
        hidden.AddComponent<TrailRenderer>();
        hidden.SetActive(false);
    }
    // Stability keeps equal orders as pushed: at order 2 the sprite from i = 2 comes before the
    // glowing one.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Expected& a, const Expected& b) { return a.order < b.order; });

    SceneDrawList list;
    for (int pass = 0; pass < 2; ++pass) {  // the second walk finds every type known
        list.Gather(scene);
        std::vector<const void*> seen;
        list.Visit([&](const SpriteRenderer& s) { seen.push_back(&s); },
                   [&](const TrailRenderer& t) { seen.push_back(&t); },
                   [&](const ParticleSystem& p) { seen.push_back(&p); });
        ASSERT_EQ(seen.size(), expected.size()) << "pass " << pass;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i], expected[i].piece) << "pass " << pass << " piece " << i;
        }
    }
}

}  // namespace
}  // namespace client_test
