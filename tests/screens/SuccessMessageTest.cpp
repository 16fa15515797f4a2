/*
 * Checks the label that can be reached through the static SuccessMessage::instance. A message
 * publishes itself there on its first frame and clears it when destroyed, unless a newer message
 * has taken the place. Tests build messages in the scene and tick once before they read the
 * instance.
 */
#include "screens/SuccessMessage.h"

#include "../toolkit/AdmobTestScene.h"
#include "platform/ui/Text.h"

namespace dashfall {
namespace {

class SuccessMessageTest : public testing::AdmobTestScene {
protected:
    void SetUp() override {
        AdmobTestScene::SetUp();
        // The static pointer outlives the scene, so it is cleared on both sides of a test.
        SuccessMessage::ResetStatics();
    }
    void TearDown() override {
        AdmobTestScene::TearDown();
        SuccessMessage::ResetStatics();
    }
    SuccessMessage& Make() {
        engine::GameObject& object = scene().CreateObject("RankText");
        auto& message = object.AddComponent<SuccessMessage>();
        message.m_SuccessText = &object.AddComponent<engine::Text>();
        return message;
    }
};

TEST_F(SuccessMessageTest, TheInstanceIsPublishedOnTheFirstFrameAndForgottenWhenDestroyed) {
    SuccessMessage& message = Make();
    EXPECT_EQ(SuccessMessage::instance, nullptr);
    Tick();
    EXPECT_EQ(SuccessMessage::instance, &message);
    scene().Destroy(message.gameObject());
    Tick();
    EXPECT_EQ(SuccessMessage::instance, nullptr);
}

TEST_F(SuccessMessageTest, ChangeTextWritesTheLabel) {
    SuccessMessage& message = Make();
    Tick();
    for (const char* text : {"ACE", "", "LEGEND"}) {
        SuccessMessage::instance->ChangeText(text);
        EXPECT_EQ(message.m_SuccessText->text, text);
    }
    // Without a label ChangeText must do nothing rather than fail.
    message.m_SuccessText = nullptr;
    message.ChangeText("nothing to write to");
}

TEST_F(SuccessMessageTest, AnOlderMessageGoingDoesNotForgetTheNewerOne) {
    SuccessMessage& older = Make();
    Tick();
    SuccessMessage& newer = Make();
    Tick();
    EXPECT_EQ(SuccessMessage::instance, &newer);
    // The older message no longer holds the instance, so its end must leave the pointer to the
    // newer one alone.
    scene().Destroy(older.gameObject());
    Tick();
    EXPECT_EQ(SuccessMessage::instance, &newer);
}

}  // namespace
}  // namespace dashfall
