#pragma once
// The game's bridge to the host's music service: requests go out as host calls, answers come
// back as messages to this component's scene object, each to the callback slot its requester
// filled just before asking. A slot holds one callback and is emptied by its answer.
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/host/Host.h"
#include "engine/scene/Component.h"

namespace dravo {

class BrovikMusicManager : public engine::Component {
public:
    using TextCallback = engine::Action<const std::string&>;
    using FailCallback = engine::Action<>;

    static constexpr const char* HostClassName = "com.kelmar.brovik.BrovikMusicManager";
    static constexpr const char* GetMusicListFailure = "BrovikGetMusicListFailure";
    static constexpr const char* GetMusicPathFailure = "BrovikGetMusicPathFailure";
    static constexpr const char* GetTableFailure = "BrovikGetTableFailure";
    static constexpr const char* GetRemoteConfigFailure = "BrovikGetRemoteConfigFailure";

    static BrovikMusicManager* instance;

    TextCallback onMusicListCallBack;
    TextCallback onMusicConfigCallBack;
    TextCallback onMusicPathCallBack;
    TextCallback onDivingPlatformResourceCallBack;
    TextCallback onBarrierResourceCallBack;
    TextCallback onPowerStoneResourceCallBack;
    TextCallback onRoadResourceCallBack;
    TextCallback onSceneResourceCallBack;
    TextCallback onCarColorTableResourceCallBack;
    TextCallback onCarTableResourceCallBack;
    TextCallback onPropResourceCallBack;
    TextCallback onShopListCallBack;
    TextCallback onLongNoteResourceCallBack;
    TextCallback onShortNoteResourceCallBack;
    TextCallback onActorResourceCallBack;
    TextCallback onBackgroundResourceCallBack;
    TextCallback onNoteResourceCallBack;
    TextCallback onSkinResourceCallBack;
    TextCallback onGameConfigResourceCallBack;
    TextCallback onRemoteConfigCallBack;
    FailCallback onMusicListCallBackFailure;
    FailCallback onTableCallBackFailure;
    FailCallback onMusicPathCallBackFailure;
    FailCallback onRemoteConfigCallBackFailure;

    std::string resource_root;
    std::shared_ptr<engine::HostObject> AnalyitcsInstance;

    // Requests; each returns at once and does nothing without a service object.
    void getMusicList();
    void getMusicConfig(int song_id);
    void getMusicPath(int song_id);
    void retryMusicPath(int song_id);
    std::string getMusicCover(int song_id);  // answered at once; empty without a service
    void getRemoteConfig(bool test);
    void getDivingPlatformResource() { RequestResource("diving_platform"); }
    void getBarrierResource() { RequestResource("barrier"); }
    void getPowerStoneResource() { RequestResource("power_stone"); }
    void getRoadResource() { RequestResource("road"); }
    void getSceneResource() { RequestResource("scene"); }
    void getCarColorTableResource() { RequestResource("car_color_table"); }
    void getCarTableResource() { RequestResource("car_table"); }
    void getPropResource() { RequestResource("prop"); }
    void getStoreListResource() { RequestResource("store_list"); }
    void getBackgroundResource() { RequestResource("background"); }
    void getNoteResource() { RequestResource("note"); }
    void getSkinResource() { RequestResource("skin"); }
    void getShortNotesResource() { RequestResource("short_note"); }
    void getLongNotesResource() { RequestResource("long_note"); }
    void getActorResource() { RequestResource("actor"); }
    void getGameConfigResource() { RequestResource("game_config"); }

    // Messages from the host (also reachable directly, as the host's dispatch calls them).
    void OnSuccess(TextCallback BrovikMusicManager::*slot, const engine::Component::MessageArg& text);
    void BrovikCallBackFailure(const engine::Component::MessageArg& message);

    void SetResourceRoot(const std::string& root) { resource_root = root; }
    // The whole file as UTF-8 text, shared for reading with other writers; empty when unreadable.
    static std::string ReadJson(const std::string& filePath);

    void Awake() override;
    void OnDestroy() override;

private:
    void RequestResource(const char* kind);
    void Request(const char* method, const engine::HostArgs& args = {});
};

}  // namespace dravo
