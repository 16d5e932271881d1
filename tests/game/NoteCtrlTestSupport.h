#pragma once
// The track controller over the packaged platform pools, a small diamond pool of its own, a score set
// through the music catalogue and a stand-in for the actor controller.
#include <algorithm>
#include <set>
#include <vector>

#include "PlatformTestSupport.h"
#include "data/MusicListDataMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/NoteCtrl.h"

// What the track asks of the actor controller, recorded.
class TestTrackActor : public dravo::ITrackActor {
public:
    bool HasActor() const override { return has; }
    void OnGameFail() override { ++fails; }
    void OnInitPosY(float y) override { posY.push_back(y); }
    bool has = true;
    int fails = 0;
    std::vector<float> posY;
};

// A pickup standing in for the diamond: records the prop row it was set up with.
class TestDiamond : public dravo::Entity {
public:
    void OnInit(dravo::TableRef table) override {
        Entity::OnInit(table);
        ++inits;
        prop = table.As<dravo::PropTable>();
    }
    int inits = 0;
    const dravo::PropTable* prop = nullptr;
};

struct JumpSeen {
    dravo::NoteEntityBase* from;
    dravo::NoteEntityBase* to;
    bool continuing;
};

class NoteCtrlTest : public PlatformTest {
protected:
    static constexpr int kDiamonds = 60;
    void SetUp() override {
        PlatformTest::SetUp();
        dravo::ITrackActor::Current = &track;
        // Enough platforms for a few spirals and a full window.
        ASSERT_TRUE(Pool("ShortNote", "ShortNote", 40));
        ASSERT_TRUE(Pool("LongNote", "LongNote", 4));
        ASSERT_TRUE(Pool("BarrierNote", "BarrierNote", 6));
        Data().OnInitPropTable(R"([{"id": 30001, "t": 0}, {"id": 30002, "t": 1}])");
        engine::ComponentRegistry::Register<TestDiamond>("TestDiamond");
        engine::GameObject* diamond = engine::GameObject::Create("30001");
        engine::ComponentRegistry::Create(*diamond, "TestDiamond");
        dravo::ObjectPool::Instance()->CreatePool(diamond, kDiamonds);
        engine::GameObject::DestroyImmediate(diamond);

        ctrl = engine::GameObject::Create("NoteCtrl")->AddComponent<dravo::NoteCtrl>();
        jumps = dravo::EventManager::OnJump.Subscribe(
            engine::Action<dravo::NoteEntityBase*, dravo::NoteEntityBase*, bool>::FromLambda(
                [this](dravo::NoteEntityBase* a, dravo::NoteEntityBase* b, bool c) { seen.push_back({a, b, c}); }));
        scores = dravo::EventManager::OnUpdatesScore.Subscribe(engine::Action<dravo::GlobalEnum::ScoreState>::FromLambda(
            [this](dravo::GlobalEnum::ScoreState s) { judged.push_back(s); }));
    }
    void TearDown() override {
        jumps->Release();
        scores->Release();
        dravo::ITrackActor::Current = nullptr;
        PlatformTest::TearDown();
    }

    static void SetScore(std::vector<dravo::MusicScore> list) {
        dravo::MusicListDataMgr::Instance()->OnSetLocalMusicTable(std::move(list));
    }
    // Plain records 1..n, one every half second from 1 s on.
    static std::vector<dravo::MusicScore> PlainScore(int n) {
        std::vector<dravo::MusicScore> list;
        for (int id = 1; id <= n; ++id) list.push_back(Record(id, 0, 500 + 500 * id));
        return list;
    }
    // Sets the road up for the run's theme row; the number of callbacks it made.
    int Init() {
        int called = 0;
        ctrl->OnInit(dravo::TableRef(Data().GetGameResTableById(kResId)),
                     engine::Action<>::FromLambda([&called] { ++called; }));
        return called;
    }
    const std::vector<dravo::NoteEntityBase*>& Entry(int id) const { return ctrl->AllPlatformDic().at(id); }
    dravo::NoteEntity* Platform(int id) const { return dynamic_cast<dravo::NoteEntity*>(Entry(id).front()); }
    bool Has(int id) const { return ctrl->AllPlatformDic().count(id) > 0; }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& [id, list] : ctrl->AllPlatformDic()) ids.push_back(id);
        return ids;
    }
    // The actor standing on the record's (first) platform, then the landing check.
    void LandOn(int id) {
        actor.position = Entry(id).front()->Position();
        ctrl->OncomputedJumpDis(id);
    }
    // Every pool queue holds each object once.
    static bool PoolsHoldNoDuplicates() {
        for (const auto& [name, queue] : dravo::ObjectPool::Instance()->Pools()) {
            std::set<engine::GameObject*> distinct(queue.begin(), queue.end());
            if (distinct.size() != queue.size()) return false;
        }
        return true;
    }

    TestTrackActor track;
    dravo::NoteCtrl* ctrl = nullptr;
    std::vector<JumpSeen> seen;
    std::vector<dravo::GlobalEnum::ScoreState> judged;
    dravo::IReleasePtr jumps, scores;
};
