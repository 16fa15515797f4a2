// The splash is drawn without the stage backdrop under it: played from its first frame into
// the next scene, every frame must be the same as with the backdrop drawn, and the scenes
// after it keep their backdrop.
#include "app/lib/SceneCover.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "run/SceneList.h"
#include "tests/run/GameScenesFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dashfall::testing {
namespace {

class SceneCoverTest : public GameScenesFixture {};

TEST_F(SceneCoverTest, TheSplashLooksTheSameWithoutTheBackdropUntilItEnds) {
    Open(SceneList::kSplash);
    engine::SoftwareRenderer full;
    engine::SoftwareRenderer covered;
    engine::RenderSettings always;
    int hidden = 0;
    int frames = 0;
    int inMenu = 0;
    // The splash runs its film, then hands over to the preload and the menu.
    for (; frames < 600 && inMenu < 10; ++frames) {
        Tick();
        engine::RenderSettings asked;
        asked.drawBackdrop = !SceneHidesBackdrop(&ActiveScene());
        hidden += asked.drawBackdrop ? 0 : 1;
        inMenu += ActiveScene().BuildIndex() == SceneList::kMenu ? 1 : 0;
        full.Render(&ActiveScene(), always);
        covered.Render(&ActiveScene(), asked);
        const engine::PixelBuffer& a = full.Buffer();
        const engine::PixelBuffer& b = covered.Buffer();
        ASSERT_EQ(
            std::memcmp(a.Data(), b.Data(), static_cast<std::size_t>(a.Width()) * a.Height() * 4),
            0)
            << "frame " << frames + 1 << " in scene " << ActiveScene().Name();
    }
    EXPECT_EQ(inMenu, 10) << "the splash never handed over to the menu";
    EXPECT_GT(hidden, 30) << "the splash was drawn without its backdrop for a while";
}

TEST_F(SceneCoverTest, OnlyTheSplashHidesTheBackdrop) {
    EXPECT_FALSE(SceneHidesBackdrop(nullptr));
    for (int index : {SceneList::kSplash, SceneList::kPreload, SceneList::kMenu, SceneList::kRun}) {
        Open(index);
        EXPECT_EQ(SceneHidesBackdrop(&ActiveScene()), index == SceneList::kSplash)
            << ActiveScene().Name();
    }
}

}  // namespace
}  // namespace dashfall::testing
