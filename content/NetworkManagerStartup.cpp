// The start-up list: every table, the object pools, the sound effects and the skin icons, one step
// at a time. A step whose asset cannot be loaded logs it and completes all the same, and a step over
// an empty table completes at once, so start-up always reaches its end.
#include <memory>
#include <string>
#include <vector>

#include "audio/EffectsAudioMgr.h"
#include "content/NetworkManager.h"
#include "core/ObjectPool.h"
#include "core/ResourceMgr.h"
#include "core/TimeMgr.h"
#include "data/ActorDataMgr.h"
#include "data/ChatDataMgr.h"
#include "data/GameDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "game/ActorSpriteMgr.h"
#include "game/BarrierEntity.h"
#include "scene/FxEntity.h"

namespace dravo {
namespace {

using Done = std::function<void()>;

IResourceMgr* Loader() { return ResourceMgr::GetManager(GlobalEnum::LoadType::Resource); }

void LogMissing(const std::string& address) { engine::Log::Error("启动加载失败：" + address); }

// Counts arrivals (successes and failures alike) and completes the step at the last one.
struct Countdown {
    int left;
    Done done;
    void Arrived() {
        if (--left == 0 && done) done();
    }
};

NetworkManager::Step TextStep(std::string address, std::function<void(const std::string&)> use) {
    return [address, use](Done done) {
        Loader()->LoadAsset<engine::TextAsset>(
            address,
            [use, done](std::shared_ptr<engine::TextAsset> text) {
                use(text ? text->Text() : std::string());
                done();
            },
            false, engine::Action<>::FromLambda([address, use, done] {
                LogMissing(address);
                use(std::string());  // the parse operation's own empty-text handling applies
                done();
            }));
    };
}

// Loads each template and pools it; completes when every one has arrived or failed.
NetworkManager::Step PoolStep(std::vector<std::pair<std::string, int>> pools) {
    return [pools](Done done) {
        if (pools.empty()) return done();
        auto count = std::make_shared<Countdown>(Countdown{static_cast<int>(pools.size()), done});
        for (const auto& [address, size] : pools) {
            int n = size;
            std::string a = address;
            Loader()->LoadAsset<engine::GameObject>(
                a,
                [count, n](engine::GameObject* templateObj) {
                    if (templateObj) ObjectPool::Instance()->CreatePool(templateObj, n);
                    count->Arrived();
                },
                false, engine::Action<>::FromLambda([count, a] {
                    LogMissing(a);
                    count->Arrived();
                }));
        }
    };
}

}  // namespace

std::vector<NetworkManager::Step> NetworkManager::StartupSteps() {
    GameDataMgr* data = GameDataMgr::Instance();
    std::vector<Step> steps;
    steps.push_back(TextStep("chat_greeting_table", [](const std::string& t) { ChatDataMgr::Instance()->OnInitChatGreetingData(t); }));
    steps.push_back(TextStep("chat_conversation_table", [](const std::string& t) { ChatDataMgr::Instance()->OnInitChatConversationData(t); }));
    steps.push_back(TextStep("game_res", [data](const std::string& t) { data->OnInitGameResTable(t); }));
    steps.push_back(TextStep("ScenesTable", [data](const std::string& t) { data->OnInitSceneTable(t); }));
    steps.push_back(TextStep("actor", [](const std::string& t) { ActorDataMgr::Instance()->OnInit(t); }));
    steps.push_back(TextStep("Note", [data](const std::string& t) { data->OnInitNoteTable(t); }));
    steps.push_back(TextStep("Prop", [data](const std::string& t) { data->OnInitPropTable(t); }));
    steps.push_back(TextStep("Effect", [data](const std::string& t) { data->OnInitEffectTable(t); }));
    steps.push_back(TextStep("StripeColors", [data](const std::string& t) { data->OnInitLineData(t); }));
    // 10: one actor model per skin row, pool 4 each.
    steps.push_back([](Done done) {
        std::vector<std::pair<std::string, int>> pools;
        for (const ActorTable& row : ActorDataMgr::Instance()->ActorList()) pools.emplace_back(std::to_string(row.id), 4);
        PoolStep(pools)(done);
    });
    // 11: one scene per theme row, pool 1 each.
    steps.push_back([data](Done done) {
        std::vector<std::pair<std::string, int>> pools;
        for (const GameResTable& row : data->ResTableList()) pools.emplace_back(std::to_string(row.scene_id), 1);
        PoolStep(pools)(done);
    });
    // 12: diamonds, stars and road lights (nothing to do without a prop table).
    steps.push_back([data](Done done) {
        if (data->PropTable().empty()) return done();
        PoolStep({{"30001", 50}, {"30002", 3}, {"30003", 5}})(done);
    });
    steps.push_back(PoolStep({{"BarrierNote", 20}, {"LongNote", 10}, {"ShortNote", 30}}));
    // 14: the barriers wake once and go back 0.2 s later.
    steps.push_back([](Done done) {
        ObjectPool* pool = ObjectPool::Instance();
        for (int i = 0; i < 20 && pool->IsContains("BarrierNote"); ++i) {
            engine::GameObject* barrier = pool->GetObjectFromPool("BarrierNote");
            if (auto* b = barrier->GetComponent<BarrierEntity>())
                b->OnAutoToPool();
            else
                pool->ReturnObjectToPool(barrier);
        }
        done();
    });
    // 15: floating texts; the pool is made when the template arrives.
    steps.push_back([](Done done) {
        PoolStep({{"Text", 2}})([] {});
        done();
    });
    // 16: one landing effect per effect row, pooled twice under the row's id.
    steps.push_back([data](Done done) {
        const auto& rows = data->EffectTable();
        if (rows.empty()) return done();
        auto count = std::make_shared<Countdown>(Countdown{static_cast<int>(rows.size()), done});
        for (const NoteEffectTable& row : rows) {
            std::string address = "Fx_" + std::to_string(row.t);
            std::string name = std::to_string(row.id);
            Loader()->LoadAsset<engine::GameObject>(
                address,
                [count, name](engine::GameObject* templateObj) {
                    if (templateObj) {
                        templateObj->SetName(name);
                        ObjectPool::Instance()->CreatePool(templateObj, 2);
                    }
                    count->Arrived();
                },
                false, engine::Action<>::FromLambda([count, address] {
                    LogMissing(address);
                    count->Arrived();
                }));
        }
    });
    // 17: every effect coloured once from its row, then back to its pool.
    steps.push_back([data](Done done) {
        ObjectPool* pool = ObjectPool::Instance();
        for (const NoteEffectTable& row : data->EffectTable())
            for (int i = 0; i < 2 && pool->IsContains(std::to_string(row.id)); ++i) {
                engine::GameObject* fx = pool->GetObjectFromPool(std::to_string(row.id));
                if (auto* e = fx->GetComponent<FxEntity>()) e->OnInit(&row);
            }
        done();
    });
    // 18: the music line's stripes, five at each of five arrivals.
    steps.push_back(PoolStep({{"FX_Line", 5}, {"FX_Line", 5}, {"FX_Line", 5}, {"FX_Line", 5}, {"FX_Line", 5}}));
    steps.push_back(TextStep("game_config", [data](const std::string& t) { data->OnGetGameConfigTable(t); }));
    // 20: the eleven sound effects, each named after its member.
    steps.push_back([](Done done) {
        auto count = std::make_shared<Countdown>(Countdown{11, done});
        for (int i = 0; i <= 10; ++i) {
            std::string name = ToString(static_cast<GlobalEnum::EffectAudioName>(i));
            Loader()->LoadAsset<engine::AudioClip>(
                name,
                [count, name](std::shared_ptr<engine::AudioClip> clip) {
                    if (clip) {
                        clip->SetName(name);
                        if (auto* fx = EffectsAudioMgr::Instance()) fx->PreAudioClipToMgr(clip);
                    }
                    count->Arrived();
                },
                false, engine::Action<>::FromLambda([count, name] {
                    LogMissing(name);
                    count->Arrived();
                }));
        }
    });
    // 21: the skin icons. The atlas is asked for first so that a missing atlas or icon is noticed:
    // a sprite request alone never answers for a sprite that is not there.
    steps.push_back([](Done done) {
        const auto& skins = ActorDataMgr::Instance()->ActorList();
        if (skins.empty()) return done();
        const std::string atlasName = ToString(GlobalEnum::SpriteAtlasName::ActorSpriteAtlas);
        std::vector<int32_t> ids;
        for (const ActorTable& row : skins) ids.push_back(row.id);
        Loader()->LoadAsset<engine::SpriteAtlas>(
            atlasName,
            [ids, atlasName, done](std::shared_ptr<engine::SpriteAtlas> atlas) {
                auto count = std::make_shared<Countdown>(Countdown{static_cast<int>(ids.size()), done});
                for (int32_t id : ids) {
                    std::string name = std::to_string(id);
                    if (!atlas || !atlas->GetSprite(name)) {
                        LogMissing(atlasName + "/" + name);
                        count->Arrived();
                        continue;
                    }
                    Loader()->LoadSpriteAsset(atlasName, name, [count, name](std::shared_ptr<engine::Sprite> sprite) {
                        if (auto* icons = ActorSpriteMgr::Instance()) icons->OnSetSpriteToDic(name, sprite);
                        count->Arrived();
                    });
                }
            },
            false, engine::Action<>::FromLambda([atlasName, done] {
                LogMissing(atlasName);
                done();
            }));
    });
    return steps;
}

void NetworkManager::OnInit() { RunList(StartupSteps()); }

}  // namespace dravo
