/*
 * Checks two kinds of singleton, one living as a component in the scene and one that is plain
 * data. The component kind is adopted or made on demand and stays gone once destroyed; the world's
 * object count shows whether a new holder was made. The data kind must be constructed once even
 * when threads race for it.
 */
#include <atomic>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "core/Singleton.h"
#include "engine/scene/GameObject.h"

namespace {

class SampleMgr : public dravo::Singleton<SampleMgr> {};

struct SampleData : dravo::SingletonData<SampleData> {
    // Atomic because the constructor may run on any of the racing threads, and a second
    // construction must not be lost from the count.
    static inline std::atomic<int> constructed{0};
    SampleData() { ++constructed; }
};

using SingletonTest = WorldTest;

TEST_F(SingletonTest, FirstInstanceMakesAnObjectNamedAfterTheType) {
    SampleMgr* mgr = SampleMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->GetGameObject()->Name(), "SampleMgr");
    EXPECT_EQ(SampleMgr::Instance(), mgr);
    EXPECT_EQ(engine::World::Instance().Objects().size(), 1u);
}

TEST_F(SingletonTest, AdoptsAComponentTheSceneAlreadyHolds) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    SampleMgr* existing = holder->AddComponent<SampleMgr>();
    EXPECT_EQ(SampleMgr::Instance(), existing);
    EXPECT_EQ(engine::World::Instance().Objects().size(), 1u) << "no second object was made";
}

TEST_F(SingletonTest, InstanceAfterDestroyYieldsNothingAndMakesNothing) {
    engine::GameObject::Destroy(SampleMgr::Instance()->GetGameObject());
    // Destroy is deferred, so a frame has to pass before the checks.
    Frames(1);
    EXPECT_EQ(SampleMgr::Instance(), nullptr);
    EXPECT_EQ(SampleMgr::Instance(), nullptr);
    EXPECT_TRUE(engine::World::Instance().Objects().empty());
    EXPECT_TRUE(SampleMgr::IsDestroyed());
}

TEST_F(SingletonTest, DataSingletonIsMadeOnceEvenWhenAskedFromManyThreads) {
    int before = SampleData::constructed;
    std::vector<SampleData*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // The vector has its full size beforehand and each thread writes its own element, so no lock
    // is needed. The index is captured by value because the loop goes on changing it.
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = SampleData::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(SampleData::constructed - before, 1);
    for (SampleData* p : seen) EXPECT_EQ(p, seen.front());
}

}  // namespace
