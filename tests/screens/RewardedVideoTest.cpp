/*
 * Checks how a purpose, such as an extra life or a shield, is mapped to its rewarded video. Tests
 * add placements and a list of type and placement pairs, then ask the static lookup, which takes
 * the first pair of the wanted type. The last test builds a controller from text pairs and checks
 * which of them survive.
 */
#include "screens/RewardedVideoController.h"

#include "../toolkit/AdmobTestScene.h"

#include <vector>

namespace dashfall {
namespace {

using VideoType = RewardedVideoWrapper::VideoType;

class RewardedVideoTest : public testing::AdmobTestScene {};

TEST_F(RewardedVideoTest, EachPurposeFindsTheFirstEntryOfItsType) {
    Placement& a = AddPlacement("a");
    Placement& b = AddPlacement("b");
    Placement& c = AddPlacement("c");
    AddPurposes({{VideoType::CURRENCY, &b},
                 {VideoType::EXTRA_LIFE, &a},
                 {VideoType::CURRENCY, &c},
                 {VideoType::EXTRA_LIFE, &c}});
    struct Case {
        VideoType type;
        Placement* expected;
    };
    // CURRENCY has entries for b and c, and b wins because it was added first. SHIELD has no entry
    // and gives null.
    for (const Case& k : std::vector<Case>{{VideoType::EXTRA_LIFE, &a},
                                           {VideoType::CURRENCY, &b},
                                           {VideoType::SHIELD, nullptr}}) {
        EXPECT_EQ(RewardedVideoController::GetRewardedVideo(k.type), k.expected)
            << RewardedVideoWrapper::TypeName(k.type);
    }
}

TEST_F(RewardedVideoTest, WithoutAControllerNoPurposeHasAVideo) {
    EXPECT_EQ(RewardedVideoController::GetRewardedVideo(VideoType::EXTRA_LIFE), nullptr);
}

TEST_F(RewardedVideoTest, PurposeNamesReadBackAndOthersAreRefused) {
    for (const VideoType t : {VideoType::EXTRA_LIFE, VideoType::CURRENCY, VideoType::SHIELD}) {
        EXPECT_EQ(RewardedVideoWrapper::ParseType(RewardedVideoWrapper::TypeName(t)), t);
    }
    // The numeric values are pinned as well, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(VideoType::EXTRA_LIFE), 0);
    EXPECT_EQ(static_cast<int>(VideoType::CURRENCY), 1);
    EXPECT_EQ(static_cast<int>(VideoType::SHIELD), 2);
    // Parsing is case-sensitive, and an unknown name gives nullopt rather than a default type.
    EXPECT_EQ(RewardedVideoWrapper::ParseType("extra_life"), std::nullopt);
    EXPECT_EQ(RewardedVideoController::PurposeNames(),
              (std::vector<std::string>{"EXTRA_LIFE", "CURRENCY", "SHIELD"}));
}

TEST_F(RewardedVideoTest, PurposesWithoutAPlacementAreLeftOutWhenBuilt) {
    Placement& a = AddPlacement("a");
    // Of the three pairs only the second survives: the first names a placement that does not
    // exist, the third a type that does not exist.
    RewardedVideoController& built = RewardedVideoController::Create(
        scene(), *controller, {{"SHIELD", "missing"}, {"SHIELD", "a"}, {"NOPE", "a"}});
    ASSERT_EQ(built.m_RewardedVideos.size(), 1u);
    EXPECT_EQ(built.m_RewardedVideos[0].Type(), VideoType::SHIELD);
    EXPECT_EQ(built.m_RewardedVideos[0].RewardedVideo(), &a);
}

}  // namespace
}  // namespace dashfall
