/*
 * Checks the name-keyed object pool against the live pool instance and a small template hierarchy.
 * The fixture builds a ShortNote object with a Mesh child and a TemplateProbe component, and the
 * tests move copies of it through creation, hand-out and return, reading the queues back through
 * Pools(). Objects are filed under the name they carry when they come back, so a later request has
 * to use that name. One test gets its template from the asynchronous resource loader, so a frame
 * must run before its pool exists.
 */
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "core/ObjectPool.h"
#include "core/ResourcesLoader.h"

using namespace dravo;
using engine::GameObject;

namespace {

class ObjectPoolTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        pool = ObjectPool::Instance();
        note = GameObject::Create("ShortNote");
        GameObject::Create("Mesh", &note->GetTransform());
        // The copies are later checked for this 4, which shows that component data is copied along
        // with the hierarchy.
        engine::ComponentRegistry::Create(*note, "TemplateProbe", {{"value", 4}});
    }
    engine::Transform* PoolRoot() { return &pool->GetTransform(); }
    ObjectPool* pool = nullptr;
    GameObject* note = nullptr;
};

}  // namespace

TEST_F(ObjectPoolTest, CreatePoolMakesInactiveCopiesNamedAsTheTemplate) {
    pool->CreatePool(note, 3);
    ASSERT_EQ(pool->Pools().at("ShortNote").size(), 3u);
    for (GameObject* copy : pool->Pools().at("ShortNote")) {
        EXPECT_NE(copy, note);
        EXPECT_EQ(copy->Name(), "ShortNote");
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->GetTransform().GetParent(), PoolRoot());
        EXPECT_NE(copy->GetTransform().Find("Mesh"), nullptr);
        EXPECT_EQ(copy->GetComponent<TemplateProbe>()->value, 4);
    }
    pool->CreatePool(note, 2);  // again: more copies in the same queue
    EXPECT_EQ(pool->Pools().at("ShortNote").size(), 5u);
    // Three copies plus two make 5 children; a template moved under the pool object would make it
    // 6.
    EXPECT_EQ(PoolRoot()->ChildCount(), 5);
}

TEST_F(ObjectPoolTest, EmptyAndMissingPools) {
    // The capture stays open for the whole test, so the final count of 1 shows that the zero-size
    // pool and the unknown name added no error to the one from the null template.
    engine::LogCapture log;
    pool->CreatePool(nullptr, 5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(pool->Pools().empty());

    pool->CreatePool(note, 0);
    // A count of zero still registers the name with an empty queue. IsContains is false all the
    // same, because it tells whether an object is available, not whether the key exists.
    EXPECT_EQ(pool->Pools().count("ShortNote"), 1u);
    EXPECT_FALSE(pool->IsContains("ShortNote"));
    EXPECT_EQ(pool->GetObjectFromPool("ShortNote"), nullptr);
    EXPECT_EQ(pool->GetObjectFromPool("LongNote"), nullptr);
    EXPECT_FALSE(pool->IsContains("LongNote"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);  // an empty pool prints nothing
}

TEST_F(ObjectPoolTest, ObjectsComeOutInOrderActiveAndGoBackInactive) {
    pool->CreatePool(note, 2);
    // Taking an object removes it from the queue, so the expected order has to be copied out
    // first.
    std::vector<GameObject*> queued(pool->Pools().at("ShortNote").begin(), pool->Pools().at("ShortNote").end());
    GameObject* a = pool->GetObjectFromPool("ShortNote");
    EXPECT_EQ(a, queued[0]);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->GetTransform().GetParent(), PoolRoot());
    GameObject* b = pool->GetObjectFromPool("ShortNote");
    EXPECT_EQ(b, queued[1]);
    EXPECT_FALSE(pool->IsContains("ShortNote"));

    GameObject* road = GameObject::Create("Road");
    // The object is moved away from the pool root so that the return has to bring it back as well
    // as switch it off.
    a->GetTransform().SetParent(&road->GetTransform());
    pool->ReturnObjectToPool(a);
    EXPECT_TRUE(pool->IsContains("ShortNote"));
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform().GetParent(), PoolRoot());
    pool->ReturnObjectToPool(b);
    EXPECT_EQ(pool->GetObjectFromPool("ShortNote"), a);  // first in, first out
    EXPECT_EQ(pool->GetObjectFromPool("ShortNote"), b);
}

TEST_F(ObjectPoolTest, OneObjectPoolIsEmptyUntilItsObjectReturns) {
    pool->CreatePool(note, 1);
    GameObject* only = pool->GetObjectFromPool("ShortNote");
    ASSERT_NE(only, nullptr);
    EXPECT_FALSE(pool->IsContains("ShortNote"));
    // Passing frames must not refill the pool; only a return makes the name available again.
    Frames(3);
    EXPECT_FALSE(pool->IsContains("ShortNote"));
    pool->ReturnObjectToPool(only);
    EXPECT_TRUE(pool->IsContains("ShortNote"));
}

TEST_F(ObjectPoolTest, ReturningUnderANewNameMakesThatPool) {
    GameObject* fx = GameObject::Create("Fx_3");
    fx->SetName("2001");
    pool->ReturnObjectToPool(fx);
    EXPECT_TRUE(pool->IsContains("2001"));
    EXPECT_FALSE(pool->IsContains("Fx_3"));
    EXPECT_EQ(pool->GetObjectFromPool("2001"), fx);
}

TEST_F(ObjectPoolTest, PoolsFromALoadedTemplateObject) {
    int created = 0;
    // The callback runs in a later frame and writes to these locals by reference, so they must
    // outlive the Frames call. The false keeps the template's handle, which leaves something for
    // UnLoadAllAsset to release.
    ResourcesLoader::Instance()->LoadAsset<GameObject>(
        "TestCube",
        [&](GameObject* tmpl) {
            pool->CreatePool(tmpl, 2);
            ++created;
        },
        false);
    Frames(1);
    ASSERT_EQ(created, 1);
    ASSERT_TRUE(pool->IsContains("TestCube"));
    GameObject* cube = pool->GetObjectFromPool("TestCube");
    EXPECT_EQ(cube->Name(), "TestCube");
    auto* probe = cube->GetComponent<TemplateProbe>();
    ASSERT_NE(probe, nullptr);
    // Copies woke when made (under the live pool), then slept in the queue until taken.
    EXPECT_EQ(probe->awakes, 1);
    // The first enable comes with the wake, the disable with queueing and the second enable with
    // the hand-out, hence 2 against 1.
    EXPECT_EQ(probe->enables, 2);
    EXPECT_EQ(probe->disables, 1);
    // Releasing the template keeps the copies.
    ResourcesLoader::Instance()->UnLoadAllAsset();
    Frames(1);
    EXPECT_FALSE(cube->IsDestroyed());
    // Two copies were made and one is out, so the other must still be waiting here.
    EXPECT_TRUE(pool->IsContains("TestCube"));
}
