// The arena background: its stage at the start of a run and the change after a boss.

#include "run/BackgroundChanger.h"

#include "ControllerTestScene.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Image.h"
#include "run/SaveKeys.h"
#include "run/SpawnController.h"

#include <string>
#include <vector>

namespace dashfall {
namespace {

constexpr int kFramesPerSecond = 60;

Wave MakeWave(bool boss) {
    Wave w;
    w.bossWave = boss;
    return w;
}

// Builds a spawner, a background and two effect objects, with bosses at waves 2 and 4. Tests raise
// the static background event themselves and count frames, instead of playing waves to reach a
// boss.
class BackgroundChangerTest : public testing::ControllerTestScene {
protected:
    /// The run's waves: ordinary, boss, ordinary, boss, ordinary. A 1-based checkpoint
    /// wave (0: a plain start) and the number of pictures.
    void Build(std::int32_t checkpointWave, int pictures) {
        // A checkpoint start needs both the static flag and the saved wave; with 0 neither is
        // touched here.
        if (checkpointWave > 0) {
            SpawnController::StartFromWaveX = true;
            SaveKeys::ButtonInfoStartWave.Set(checkpointWave);
        }
        scene().Build([&] {
            // The tutorial is pending (no key), so the spawner runs no waves by itself.
            auto& spawner = scene().CreateObject("spawner").AddComponent<SpawnController>();
            spawner.waves = {MakeWave(false), MakeWave(true), MakeWave(false), MakeWave(true),
                             MakeWave(false)};
            engine::GameObject& o = scene().CreateObject("background");
            changer = &o.AddComponent<BackgroundChanger>();
            changer->m_SpawnController = &spawner;
            changer->m_BackgroundAnimator = &o.AddComponent<engine::Animator>();
            changer->m_CurrentBackground = &o.AddComponent<engine::Image>();
            // Pictures are named by index, so the sprite name alone tells which stage is shown.
            for (int p = 0; p < pictures; ++p) {
                changer->m_StageBackgrounds.push_back("stage" + std::to_string(p));
            }
            warp = &scene().CreateObject("warp");
            warp->SetActive(false);
            fade = &scene().CreateObject("fade");
            fade->SetActive(false);
            changer->m_SpaceWarpParticle = warp;
            changer->m_BackgroundFade = fade;
        });
        // One frame runs so that the start picture has been chosen before a test reads it.
        Tick();
    }
    const std::string& Picture() const { return changer->m_CurrentBackground->sprite; }
    float Stage() const { return changer->m_BackgroundAnimator->GetFloat("Stage"); }

    BackgroundChanger* changer = nullptr;
    engine::GameObject* warp = nullptr;
    engine::GameObject* fade = nullptr;
};

TEST_F(BackgroundChangerTest, ARunStartsOnTheBackgroundAfterEveryBossBehindIt) {
    struct Case {
        std::int32_t checkpointWave;
        int pictures;
        std::int32_t index;
        const char* picture;
    };
    // The index counts bosses in the waves before the checkpoint. Starting at wave 5 leaves waves
    // 2 and 4 behind, so the index is 2; with only two pictures the index stays 2 while the
    // picture stops at "stage1".
    const std::vector<Case> cases = {
        {0, 3, 0, "stage0"}, {2, 3, 0, "stage0"},  // the boss wave itself is still ahead
        {3, 3, 1, "stage1"}, {5, 3, 2, "stage2"},
        {5, 2, 2, "stage1"},  // fewer pictures than bosses behind: the last one stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkpointWave);
        // The test framework has already set up the fixture for the first row. Later rows tear it
        // down and set it up again, so that Build does not add to the previous row's scene.
        if (&c != &cases.front()) {
            TearDown();
            SetUp();
        }
        Build(c.checkpointWave, c.pictures);
        EXPECT_EQ(changer->m_BackgroundIndex, c.index);
        EXPECT_EQ(Picture(), c.picture);
        EXPECT_FLOAT_EQ(Stage(), 0.0f) << "the start does not animate";
    }
}

// The sequence takes 3 s: the warp shows at once, the fade after 60 frames, and the picture
// changes 120 frames later.
TEST_F(BackgroundChangerTest, ABossFallWarpsFadesAndMovesToTheNextPicture) {
    Build(0, 3);
    SpawnController::ChangeBackgroundEvent.Raise();
    EXPECT_TRUE(warp->ActiveSelf());
    EXPECT_FALSE(fade->ActiveSelf());
    Tick(kFramesPerSecond);
    EXPECT_TRUE(fade->ActiveSelf());
    // Hidden by hand so that the check at the end can tell a second showing from the first.
    warp->SetActive(false);  // the warp effect has played out
    // One frame short of the 2 s wait, which pins the change to the very next tick.
    Tick(2 * kFramesPerSecond - 1);
    EXPECT_EQ(Picture(), "stage0");
    Tick();
    EXPECT_EQ(Picture(), "stage1");
    EXPECT_EQ(changer->m_BackgroundIndex, 1);
    EXPECT_FLOAT_EQ(Stage(), 1.0f);
    EXPECT_TRUE(warp->ActiveSelf()) << "shown again on the new picture";
}

TEST_F(BackgroundChangerTest, TheLastStageKeepsItsPictureThroughTheWarp) {
    // Wave 3 has one boss behind it, so the run starts at index 1, the last of two pictures.
    Build(3, 2);
    ASSERT_EQ(Picture(), "stage1");
    SpawnController::ChangeBackgroundEvent.Raise();
    Tick(kFramesPerSecond);
    warp->SetActive(false);
    // Well beyond the 2 s after which the picture would change, so a late change or a second warp
    // would show up.
    Tick(5 * kFramesPerSecond);
    EXPECT_TRUE(fade->ActiveSelf());
    EXPECT_FALSE(warp->ActiveSelf());
    EXPECT_EQ(Picture(), "stage1");
    EXPECT_EQ(changer->m_BackgroundIndex, 1);
    EXPECT_FLOAT_EQ(Stage(), 0.0f);
}

TEST_F(BackgroundChangerTest, OnlyAnEnabledBackgroundListens) {
    Build(0, 3);
    EXPECT_EQ(SpawnController::ChangeBackgroundEvent.ListenerCount(), 1u);
    changer->gameObject().SetActive(false);
    EXPECT_EQ(SpawnController::ChangeBackgroundEvent.ListenerCount(), 0u);
    SpawnController::ChangeBackgroundEvent.Raise();
    // 4 s is longer than the whole 3 s sequence, so a background that still reacted would have
    // changed by now.
    Tick(4 * kFramesPerSecond);
    EXPECT_FALSE(warp->ActiveSelf());
    EXPECT_EQ(Picture(), "stage0");
}

}  // namespace
}  // namespace dashfall
