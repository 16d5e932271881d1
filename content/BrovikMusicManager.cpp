/*
 * Sends named requests to a host service object and routes the host's text messages back to
 * callback members. Awake has to run first: it fetches the service object and registers the
 * messages, and until then requests are dropped. A success message is matched to its slot by name
 * through one table, while failures share a single message whose text picks the slot. Both paths
 * take the callback out of its slot before running it.
 */
#include "content/BrovikMusicManager.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace dravo {

BrovikMusicManager* BrovikMusicManager::instance = nullptr;

namespace {
using Slot = BrovikMusicManager::TextCallback BrovikMusicManager::*;

// Success messages and the slot each answers.
const std::pair<const char*, Slot> kSuccessMessages[] = {
    {"BrovikOnMusicListData", &BrovikMusicManager::onMusicListCallBack},
    {"BrovikOnMusicConfigData", &BrovikMusicManager::onMusicConfigCallBack},
    {"BrovikOnMusicPathData", &BrovikMusicManager::onMusicPathCallBack},
    {"BrovikOnRemoteConfigData", &BrovikMusicManager::onRemoteConfigCallBack},
    {"BrovikOnDivingPlatformData", &BrovikMusicManager::onDivingPlatformResourceCallBack},
    {"BrovikOnBarrierData", &BrovikMusicManager::onBarrierResourceCallBack},
    {"BrovikOnPowerStoneData", &BrovikMusicManager::onPowerStoneResourceCallBack},
    {"BrovikOnRoadData", &BrovikMusicManager::onRoadResourceCallBack},
    {"BrovikOnSceneData", &BrovikMusicManager::onSceneResourceCallBack},
    {"BrovikOnCarColorTableData", &BrovikMusicManager::onCarColorTableResourceCallBack},
    {"BrovikOnCarTableData", &BrovikMusicManager::onCarTableResourceCallBack},
    {"BrovikOnPropData", &BrovikMusicManager::onPropResourceCallBack},
    {"BrovikOnShopListData", &BrovikMusicManager::onShopListCallBack},
    {"BrovikOnBackgroundDataCallback", &BrovikMusicManager::onBackgroundResourceCallBack},
    {"BrovikOnNoteDataCallback", &BrovikMusicManager::onNoteResourceCallBack},
    {"BrovikOnSkinDataCallback", &BrovikMusicManager::onSkinResourceCallBack},
    {"BrovikOnShortNoteDataCallback", &BrovikMusicManager::onShortNoteResourceCallBack},
    {"BrovikOnLongNoteDataCallback", &BrovikMusicManager::onLongNoteResourceCallBack},
    {"BrovikOnActorDataCallback", &BrovikMusicManager::onActorResourceCallBack},
    {"BrovikOnGameConfigDataCallback", &BrovikMusicManager::onGameConfigResourceCallBack},
};
}  // namespace

// A second component leaves instance pointing at the first, yet still gets its own service object
// and message handlers.
void BrovikMusicManager::Awake() {
    if (!instance) instance = this;
    AnalyitcsInstance = engine::AsObject(engine::Host::CallStatic(HostClassName, "instance"));
    for (auto& [message, slot] : kSuccessMessages) {
        // A lambda cannot capture a structured binding before C++20, so the member pointer is
        // copied into a plain variable first.
        Slot s = slot;
        RegisterMessage(message, MessageHandler::FromClosure(this, message, [this, s](const MessageArg& text) {
                            OnSuccess(s, text);
                        }));
    }
    RegisterMessage("BrovikCallBackFailure", MessageHandler::Bind<&BrovikMusicManager::BrovikCallBackFailure>(this));
}

// Only the component that instance points to clears it, so destroying a duplicate leaves the first
// one reachable.
void BrovikMusicManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Without a service object the request is dropped silently: no callback runs, and the requester's
// slot stays filled.
void BrovikMusicManager::Request(const char* method, const engine::HostArgs& args) {
    if (!AnalyitcsInstance) return;
    AnalyitcsInstance->Call(method, args);
}

void BrovikMusicManager::getMusicList() { Request("BrovikLoadAndPostMusicList"); }

void BrovikMusicManager::getMusicConfig(int song_id) {
    Request("BrovikLoadAndPostMusicConfig", {std::to_string(song_id)});
}

void BrovikMusicManager::getMusicPath(int song_id) { Request("BrovikLoadAndPostMusicPath", {std::to_string(song_id)}); }

void BrovikMusicManager::retryMusicPath(int song_id) {
    Request("BrovikRetryLoadAndPostMusicPath", {std::to_string(song_id)});
}

// Goes past Request because it needs the call's return value, so it repeats the null check.
std::string BrovikMusicManager::getMusicCover(int song_id) {
    if (!AnalyitcsInstance) return {};
    return engine::AsString(AnalyitcsInstance->Call("BrovikLoadAndPostMusicCover", {std::to_string(song_id)}));
}

// The argument has no effect; the same call goes out for true and false.
void BrovikMusicManager::getRemoteConfig(bool /*test*/) { Request("BrovikLoadFirebaseRemoteConfig"); }

void BrovikMusicManager::RequestResource(const char* kind) { Request("BrovikLoadAndPostResource", {std::string(kind)}); }

void BrovikMusicManager::OnSuccess(TextCallback BrovikMusicManager::*slot, const MessageArg& text) {
    if (!text) return;  // a null answer leaves the slot for a later one
    // The callback is moved out and the slot reset before the call, so a callback that asks again
    // can refill the same slot without losing the new entry afterwards. The explicit reset avoids
    // relying on what a move leaves behind.
    TextCallback cb = std::move(this->*slot);
    this->*slot = TextCallback();
    if (cb) cb(*text);
}

// Only the failure slot is consumed; the success slot of the same request is left as it is. Text
// matching none of the four constants is ignored.
void BrovikMusicManager::BrovikCallBackFailure(const MessageArg& message) {
    if (!message) return;
    FailCallback BrovikMusicManager::*slot = nullptr;
    if (*message == GetMusicPathFailure)
        slot = &BrovikMusicManager::onMusicPathCallBackFailure;
    else if (*message == GetTableFailure)
        slot = &BrovikMusicManager::onTableCallBackFailure;
    else if (*message == GetMusicListFailure)
        slot = &BrovikMusicManager::onMusicListCallBackFailure;
    else if (*message == GetRemoteConfigFailure)
        slot = &BrovikMusicManager::onRemoteConfigCallBackFailure;
    if (!slot) return;
    FailCallback cb = std::move(this->*slot);
    this->*slot = FailCallback();
    if (cb) cb();
}

// Binary mode keeps line endings as stored. An empty file and an unreadable one both give an empty
// string, and the text is not checked to be JSON.
std::string BrovikMusicManager::ReadJson(const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // Drops a UTF-8 byte order mark, which would otherwise stand before the first JSON character.
    // A file of just those three bytes becomes empty.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
    return text;
}

}  // namespace dravo
