/*
 * Runs the object pool against a live scene: a prefab is warmed, lent, put back and cleared, and
 * the result is read both from the pool's counts and from the objects the scene holds. The pool is
 * reached through static calls, so its state outlives a test, and the fixture clears it before and
 * after each one. Logged lines go into a list that the refusal test compares word for word. Tests
 * that expect an object to be gone run one frame before they count.
 */
#include "toolkit/Pool/ObjectPoolSystem.h"

#include "platform/scene/Disposable.h"
#include "tests/platform/scene/SceneFixture.h"
#include "toolkit/DebugLog.h"

#include <string>
#include <vector>

namespace {

using namespace engine;
using Talbrook::DebugLog;
using Talbrook::Pool::ObjectPoolSystem;

// Dispose wipes hits but keeps its own tally, so a test can tell an object that was cleaned once
// from one that was never used.
struct Counter : Component, Disposable {
    int disposed = 0;
    int hits = 0;
    void Dispose() override {
        ++disposed;
        hits = 0;
    }
};

class ObjectPoolSystemTest : public scene_test::SceneFixture {
protected:
    void SetUp() override {
        scene_test::SceneFixture::SetUp();
        ObjectPoolSystem::Clear();
        // The sink captures this fixture, so TearDown has to replace it before the fixture goes
        // away.
        DebugLog::SetSink(
            [this](DebugLog::Level, std::string_view line) { errors.emplace_back(line); });
        crate.name = "Crate";
        crate.build = [](GameObject& root) { root.AddComponent<Counter>(); };
    }
    void TearDown() override {
        ObjectPoolSystem::Clear();
        DebugLog::SetSink({});
    }
    // Counts exact name matches, leaving out objects already marked destroyed but still in the
    // scene's list. Copies carry the prefab's plain name.
    std::size_t ObjectsNamed(const std::string& name) {
        std::size_t n = 0;
        for (const auto& o : scene().Objects()) {
            n += o->name == name && !o->IsDestroyed() ? 1 : 0;
        }
        return n;
    }

    Prefab crate;
    std::vector<std::string> errors;
};

TEST_F(ObjectPoolSystemTest, WarmTopsTheQueueUpToTheCount) {
    struct Step {
        int count;
        std::size_t queued;
    };
    // The count is a target, not an increment: 5 makes five copies, 3 neither adds nor removes, 8
    // adds the missing three, and 0 leaves all eight.
    for (const Step s : {Step{5, 5}, Step{3, 5}, Step{8, 8}, Step{0, 8}}) {
        ObjectPoolSystem::Queue& q = ObjectPoolSystem::Warm(crate, s.count);
        EXPECT_EQ(q.size(), s.queued) << "Warm " << s.count;
        EXPECT_EQ(ObjectsNamed("Crate"), s.queued);
        for (GameObject* go : q) {
            EXPECT_FALSE(go->ActiveSelf());
        }
    }
}

TEST_F(ObjectPoolSystemTest, GetOnAnEmptyQueueMakesOneCopyAndLendsItActive) {
    GameObject* go = ObjectPoolSystem::Get(&crate);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(ObjectsNamed("Crate"), 1u);
    EXPECT_EQ(ObjectPoolSystem::QueuedCount(crate), 0u);
    EXPECT_EQ(ObjectPoolSystem::ActiveCount(crate), 1u);
}

TEST_F(ObjectPoolSystemTest, LendsFirstInFirstOutAndCleansWhatComesBack) {
    ObjectPoolSystem::Warm(crate, 2);
    GameObject* a = ObjectPoolSystem::Get(&crate);
    GameObject& parent = scene().CreateObject("Shelf");
    a->SetParent(&parent);
    a->SetLocalPosition({4.0f, 5.0f, 0.0f});
    a->GetComponent<Counter>()->hits = 7;
    // With a and b warmed in that order, lending a leaves [b], and putting it back makes [b, a].
    // The next two calls to Get must therefore return b and then a.
    ObjectPoolSystem::Put(a);

    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(a->LocalPosition(), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(a->GetComponent<Counter>()->disposed, 1);
    EXPECT_EQ(a->GetComponent<Counter>()->hits, 0);

    GameObject* b = ObjectPoolSystem::Get(&crate);  // the one queued before a
    EXPECT_NE(b, a);
    EXPECT_EQ(ObjectPoolSystem::Get(&crate), a);
    EXPECT_EQ(ObjectsNamed("Crate"), 2u);
}

TEST_F(ObjectPoolSystemTest, WhatThePoolNeverLentIsDestroyed) {
    GameObject& stranger = scene().CreateObject("Stranger");
    ObjectPoolSystem::Put(&stranger);
    Frames(1);
    EXPECT_EQ(ObjectsNamed("Stranger"), 0u);

    // A copy lent before Clear is no longer known, so it goes the same way.
    GameObject* lent = ObjectPoolSystem::Get(&crate);
    // The lent copy is outside the queue, so Warm adds three beside it. Clear then destroys those
    // three and leaves the lent one alive.
    ObjectPoolSystem::Warm(crate, 3);
    ObjectPoolSystem::Clear();
    Frames(1);
    EXPECT_EQ(ObjectsNamed("Crate"), 1u);
    ObjectPoolSystem::Put(lent);
    Frames(1);
    EXPECT_EQ(ObjectsNamed("Crate"), 0u);
}

TEST_F(ObjectPoolSystemTest, MissingTemplateOrObjectLogsAndDoesNothing) {
    EXPECT_EQ(ObjectPoolSystem::Get(nullptr), nullptr);
    ObjectPoolSystem::Put(nullptr);
    ObjectPoolSystem::Clear(nullptr);
    // Three calls but two lines: clearing with a null template is silent.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "The template is missing and cannot be copied");
    EXPECT_EQ(errors[1], "No object was passed to put back in the pool");
}

TEST_F(ObjectPoolSystemTest, ClearOfOneTemplateLeavesTheOthers) {
    Prefab barrel{"Barrel", true, nullptr};
    ObjectPoolSystem::Warm(crate, 2);
    ObjectPoolSystem::Warm(barrel, 3);
    ObjectPoolSystem::Clear(&crate);
    Frames(1);
    EXPECT_EQ(ObjectPoolSystem::QueuedCount(crate), 0u);
    EXPECT_EQ(ObjectPoolSystem::QueuedCount(barrel), 3u);
    EXPECT_EQ(ObjectsNamed("Crate"), 0u);
    EXPECT_EQ(ObjectsNamed("Barrel"), 3u);
}

TEST_F(ObjectPoolSystemTest, ASceneChangeDropsTheCopiesThatLivedInIt) {
    SceneManager::SetSceneList({SceneEntry{"first", nullptr}, SceneEntry{"second", nullptr}});
    ObjectPoolSystem::Warm(crate, 4);
    GameObject* lent = ObjectPoolSystem::Get(&crate);
    ASSERT_NE(lent, nullptr);
    // Nothing clears the pool by hand here. Three queued copies and one lent copy belong to the
    // first scene, and both counts must fall to zero once it is replaced.
    SceneManager::LoadScene(1);
    Frames(1);
    ASSERT_EQ(scene().Name(), "second");
    EXPECT_EQ(ObjectPoolSystem::QueuedCount(crate), 0u);
    EXPECT_EQ(ObjectPoolSystem::ActiveCount(crate), 0u);

    GameObject* fresh = ObjectPoolSystem::Get(&crate);
    ASSERT_NE(fresh, nullptr);
    // The new copy has to be built in the scene that is now active, not taken from what the pool
    // knew before.
    EXPECT_EQ(&fresh->scene(), &scene());
    EXPECT_EQ(ObjectsNamed("Crate"), 1u);
}

}  // namespace
