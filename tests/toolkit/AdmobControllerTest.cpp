/*
 * Checks which placement the controller hands out: the first ready one, the first with a given
 * alias, or the first ready one for a list of aliases in order of preference. Make fills the
 * controller's list, a lookup returns a pointer into it, and IndexOf turns that pointer into a
 * position the case tables can state. The last test covers how Instance() picks a controller and
 * lets go of one that was destroyed.
 */
#include "toolkit/Admob/AdmobController.h"

#include "AdmobTestScene.h"

#include <map>
#include <string>
#include <vector>

namespace dashfall {
namespace {

using Talbrook::Admob::AdmobController;

// Placements normally share the SDK's one video object; here each gets its own so that
// one can be ready while another is not.
class AdmobControllerTest : public testing::AdmobTestScene {
protected:
    /// Placements of these aliases, in order; those marked ready hold a loaded video.
    void Make(const std::vector<std::pair<std::string, bool>>& placements) {
        for (const auto& [alias, ready] : placements) {
            Placement& video = AddPlacement(alias);
            // The placement gets only a raw pointer, so the fixture owns the video. Holding it by
            // unique_ptr keeps its address fixed while the vector grows.
            auto& own = videos.emplace_back(std::make_unique<engine::OfflineRewardedVideo>());
            video.m_RewardBasedVideo = own.get();
            if (ready) {
                own->SimulateLoaded();
            }
        }
    }
    /// The list index of a lookup's result; -1 for none.
    int IndexOf(const Placement* found) const {
        // Without this check a null result would match the null entry that one test puts into the
        // list, and would come back as index 0.
        if (!found) {
            return -1;
        }
        for (std::size_t i = 0; i < controller->m_RewardedVideos.size(); ++i) {
            if (controller->m_RewardedVideos[i] == found) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::vector<std::unique_ptr<engine::OfflineRewardedVideo>> videos;
};

TEST_F(AdmobControllerTest, TheFirstReadyPlacementInListOrder) {
    struct Case {
        std::vector<std::pair<std::string, bool>> placements;
        int expected;
    };
    const std::vector<Case> cases = {
        {{{"a", false}, {"b", true}, {"c", true}}, 1},
        {{{"a", true}, {"b", true}}, 0},
        {{{"a", false}, {"b", false}}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // Made by hand because the case with no placements adds nothing to the scene, yet still
        // needs an instance to ask.
        controller = &scene().CreateObject("c").AddComponent<AdmobController>();
        Make(c.placements);
        EXPECT_EQ(IndexOf(AdmobController::Instance()->GetRewardedVideo()), c.expected);
    }
}

TEST_F(AdmobControllerTest, ByAliasReadyOrNotWithAnExactComparison) {
    Make({{"a", false}, {"b", true}, {"a", true}});
    // The lookup has to step over an empty entry. It also shifts the list by one: "a" is at 1 and
    // 3, "b" at 2. Asking for "a" gives 1, although that one is not ready and the one at 3 is.
    controller->m_RewardedVideos.insert(controller->m_RewardedVideos.begin(), nullptr);
    struct Case {
        std::string alias;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{"a", 1}, {"b", 2}, {"A", -1}, {"a ", -1}, {"", -1}}) {
        EXPECT_EQ(IndexOf(controller->GetRewardedVideo(c.alias)), c.expected) << c.alias;
    }
}

TEST_F(AdmobControllerTest, ByAliasesTheFirstAliasThatYieldsAReadyPlacement) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, bool>> placements;
        int expected;
    };
    const std::vector<Case> cases = {
        {"b ready and a ready: b", {{"a", true}, {"b", true}}, 1},
        {"only a ready: a", {{"a", true}, {"b", false}}, 0},
        {"neither ready: none", {{"a", false}, {"b", false}}, -1},
        {"a later b that is ready", {{"b", false}, {"a", true}, {"b", true}}, 2},
        {"no such aliases", {{"c", true}}, -1},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        controller = &scene().CreateObject("c").AddComponent<AdmobController>();
        Make(c.placements);
        // The order of the aliases outranks the order of the list. With b (not ready), a (ready),
        // b (ready), the result is index 2: the search goes on to the second b before it falls
        // back to a.
        EXPECT_EQ(IndexOf(controller->GetRewardedVideo(std::vector<std::string>{"b", "a"})),
                  c.expected)
            << c.what;
    }
}

TEST_F(AdmobControllerTest, TheInstanceIsTheFirstToWakeAndIsFoundWhenNoneHasWoken) {
    EXPECT_EQ(AdmobController::Instance(), nullptr);
    auto& sleeper = scene().CreateObject("sleeper");
    sleeper.SetActive(false);
    auto& asleep = sleeper.AddComponent<AdmobController>();
    EXPECT_EQ(AdmobController::Instance(), &asleep) << "found, though it never woke";
    scene().Destroy(sleeper);
    Tick();
    EXPECT_EQ(AdmobController::Instance(), nullptr) << "and not kept once it is gone";

    auto& first = scene().CreateObject("first").AddComponent<AdmobController>();
    auto& second = scene().CreateObject("second").AddComponent<AdmobController>();
    EXPECT_EQ(AdmobController::Instance(), &first);
    scene().Destroy(first.gameObject());
    // The second controller already exists when the first goes, so the lookup has to move on to it
    // and not return null.
    Tick();
    EXPECT_NE(AdmobController::Instance(), &first);
    EXPECT_EQ(AdmobController::Instance(), &second) << "found again once the first is gone";
}

}  // namespace
}  // namespace dashfall
