/*
 * Checks that a box raises its static MovementEvent once each time an object tagged "Player"
 * enters it. The fixture builds the box and a visitor parked far away, and the tests move the
 * visitor in and out, with a Tick after each move so that the contact is noticed.
 */
#include "run/MovementBoxCheck.h"

#include "PlayerTestScene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"

#include <gtest/gtest.h>

#include <string>

using namespace dashfall;
using dashfall::testing::PlayerTestScene;

namespace {

class MovementBoxCheckTest : public PlayerTestScene {
protected:
    void SetUp() override {
        PlayerTestScene::SetUp();
        scene().Build([&] {
            engine::GameObject& box = scene().CreateObject("MovementCheckBox");
            box.AddComponent<engine::BoxCollider2D>().size = {1.0f, 1.0f};
            box.AddComponent<MovementBoxCheck>();
            visitor = &scene().CreateObject("Visitor");
            visitor->SetPosition({50.0f, 50.0f, 0.0f});
            visitor->AddComponent<engine::CircleCollider2D>().radius = 0.2f;
        });
        // One frame with the visitor outside, so that its later move to the origin is an entry and
        // not an overlap present from the start.
        Tick();
    }

    /// The visitor comes into the box and leaves it again.
    void Visit() {
        visitor->SetPosition({0.0f, 0.0f, 0.0f});
        Tick();
        visitor->SetPosition({50.0f, 50.0f, 0.0f});
        Tick();
    }

    engine::GameObject* visitor = nullptr;
};

}  // namespace

TEST_F(MovementBoxCheckTest, OnlyThePlayersMachineCounts) {
    struct Case {
        std::string tag;
        int events;
    };
    // The tag has to match exactly: neither the lower-case "player" nor an empty tag counts.
    const Case cases[] = {{"Player", 1}, {"Hunter", 0}, {"Bullet", 0}, {"", 0}, {"player", 0}};
    for (const Case& c : cases) {
        int raised = 0;
        MovementBoxCheck::MovementEvent.Subscribe(&raised, [&raised] { ++raised; });
        visitor->tag = c.tag;
        Visit();
        EXPECT_EQ(raised, c.events) << "tag '" << c.tag << "'";
        // The event outlives this round, while the callback refers to the round's own counter, so
        // it must be removed before the counter goes.
        MovementBoxCheck::MovementEvent.Unsubscribe(&raised);
    }
}

TEST_F(MovementBoxCheckTest, EachEntryRaisesOnce) {
    int raised = 0;
    MovementBoxCheck::MovementEvent.Subscribe(&raised, [&raised] { ++raised; });
    visitor->tag = "Player";
    visitor->SetPosition({0.0f, 0.0f, 0.0f});
    Tick(5);  // staying inside is one contact
    EXPECT_EQ(raised, 1);
    visitor->SetPosition({50.0f, 50.0f, 0.0f});
    Tick();
    Visit();
    // One entry before, and one from Visit after the visitor had left.
    EXPECT_EQ(raised, 2);
}

TEST_F(MovementBoxCheckTest, RaisesNothingWithoutAListener) {
    visitor->tag = "Player";
    Visit();  // nobody listens: nothing to call, nothing breaks
    int raised = 0;
    MovementBoxCheck::MovementEvent.Subscribe(&raised, [&raised] { ++raised; });
    // An entry made before subscribing is not replayed to a late listener.
    EXPECT_EQ(raised, 0);
}
