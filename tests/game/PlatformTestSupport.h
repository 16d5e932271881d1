#pragma once
// Packaged platform templates pooled, the packaged platform looks, one theme row, and stand-ins for
// the run clock and the actor that the platforms read.
#include <deque>
#include <string>
#include <vector>

#include "../scene/PresentationTestSupport.h"
#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "game/BarrierEntity.h"
#include "game/GameComponentTypes.h"
#include "game/NoteEntity.h"
#include "game/PlatformServices.h"

// Reports whatever the test last wrote to its fields; by default the run has not begun and time
// stands at zero.
class TestClock : public dravo::IGameClock {
public:
    float GameTimer() const override { return timer; }
    bool BeginGame() const override { return playing; }
    bool PlaysDeviceSong() const override { return deviceSong; }
    float timer = 0.0f;
    bool playing = false;
    bool deviceSong = false;
};

class TestActor : public dravo::IActorLocator {
public:
    glm::vec3 ActorPosition() const override { return position; }
    glm::vec3 position{0.0f};
};

class PlatformTest : public PresentationTest {
protected:
    static constexpr int kResId = 59001;
    void SetUp() override {
        PresentationTest::SetUp();
        dravo::RegisterGameComponentTypes();
        dravo::IGameClock::Current = &clock;
        dravo::IActorLocator::Current = &actor;
        auto notes = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("Note");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on
        // half-loaded tables.
        ASSERT_TRUE(notes);
        Data().OnInitNoteTable(notes->Text());
        Data().OnInitGameResTable(R"([{"id": 59001, "scene_id": 50001, "normal_note_id": 40101,
            "long_note_id": 40102, "barrier_note_id": 40103,
            "normal_note_fx_id": [71001, 71002, 71003], "long_note_fx_id": [71001, 71002, 71003],
            "note_actor_fx_id": [71101, 71102, 71103], "note_unbelievable_fx_id": [71201, 71202, 71203],
            "note_accent_fx_id": [71301, 71302, 71303], "anim_type": 0}])");
        // The table has a single row, so the random pick can only be 59001.
        Data().GetRandomGameResTable();
        ASSERT_EQ(Data().CurGameResTableId(), kResId);
        ASSERT_TRUE(Pool("ShortNote", "ShortNote", 3));
        ASSERT_TRUE(Pool("LongNote", "LongNote", 2));
        ASSERT_TRUE(Pool("BarrierNote", "BarrierNote", 4));
    }
    void TearDown() override {
        // The clock and actor are members of the fixture, so the static pointers must be cleared
        // before it is destroyed.
        dravo::IGameClock::Current = nullptr;
        dravo::IActorLocator::Current = nullptr;
        dravo::INotePlatformHost::Current = nullptr;
        PresentationTest::TearDown();
    }
    static dravo::GameDataMgr& Data() { return *dravo::GameDataMgr::Instance(); }
    // The id must be in the loaded Note table, because the result is dereferenced unchecked.
    static const dravo::NoteTable& Look(int id) { return *Data().OnGetNoteTableById(id); }

    // The end time equals the start time, and i is left for the test to set when it wants a
    // pickup.
    static dravo::MusicScore Record(int id, int t, int st, float p = 256.0f) {
        dravo::MusicScore s;
        s.id = id;
        s.t = t;
        s.st = st;
        s.et = st;
        s.p = p;
        s.d = {0, 0};
        return s;
    }
    // A platform from its pool, set up with the record (kept alive by the fixture).
    template <typename T = dravo::NoteEntity>
    T* Make(const std::string& pool, const dravo::MusicScore& record) {
        // The platform refers to the stored copy, not to the caller's record, so a temporary may
        // be passed in.
        records.push_back(record);
        engine::GameObject* obj = dravo::ObjectPool::Instance()->GetObjectFromPool(pool);
        // Gives null when the pool has nothing to hand out or the object lacks a T, so callers
        // that may run short should check.
        if (!obj) return nullptr;
        T* e = obj->GetComponent<T>();
        if (e) e->OnInit(dravo::TableRef(&records.back()));
        return e;
    }

    TestClock clock;
    TestActor actor;
    // A deque, because push_back leaves references to its existing elements valid; a vector could
    // move the records that earlier platforms still refer to.
    std::deque<dravo::MusicScore> records;
};

#ifndef EXPECT_COLOR_NEAR
// Colours equal to within float noise.
#define EXPECT_COLOR_NEAR(X, Y)                                   \
    do {                                                          \
        engine::Color cx_ = (X), cy_ = (Y);                       \
        EXPECT_NEAR(cx_.r, cy_.r, 1e-3f) << #X " vs " #Y " (r)"; \
        EXPECT_NEAR(cx_.g, cy_.g, 1e-3f) << #X " vs " #Y " (g)"; \
        EXPECT_NEAR(cx_.b, cy_.b, 1e-3f) << #X " vs " #Y " (b)"; \
        EXPECT_NEAR(cx_.a, cy_.a, 1e-3f) << #X " vs " #Y " (a)"; \
    } while (0)
#endif
