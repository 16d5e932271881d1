// The music service over a catalogue folder. Song ids arrive as text and must be plain
// decimal numbers, so no request can name a file outside the folder.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/host/Host.h"
#include "engine/log/Log.h"
#include "host/desktop/DesktopServices.h"

namespace host {
namespace fs = std::filesystem;
namespace {

// Failures share this one message; its text names the request that failed.
constexpr const char* kFailureMessage = "BrovikCallBackFailure";

// Accepts only a string argument of 1 to 10 digits and writes id only on success. "42" passes and
// "0042" is kept as it stands, so the zeros become part of the file name; "4a", "../4" and an
// argument held as a number are refused.
bool ParseSongId(const engine::HostArgs& args, std::string& id) {
    if (args.empty()) return false;
    const std::string* s = std::get_if<std::string>(&args[0]);
    if (!s || s->empty() || s->size() > 10) return false;
    for (char c : *s)
        if (c < '0' || c > '9') return false;
    id = *s;
    return true;
}

// Reads the whole file as bytes and changes out only on success. Folders and missing paths are
// refused by the regular-file test, while an empty file succeeds with empty text.
bool ReadFile(const fs::path& p, std::string& out) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

// Opens the file as well as testing its kind, since a regular file may still deny reading. Used
// where only the path is handed on and the contents are not needed here.
bool Readable(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return false;
    std::ifstream in(p, std::ios::binary);
    return static_cast<bool>(in);
}

// Serves the catalogue, scores, audio and covers from the folder. Most answers are not return
// values but messages to the music manager object: the data message on success, or the shared
// failure message through Fail. Covers are the exception and are answered directly.
class MusicServiceObject : public engine::HostObject {
public:
    explicit MusicServiceObject(DesktopHostConfig cfg) : m_Cfg(std::move(cfg)) {}

    engine::HostValue Call(const std::string& method, const engine::HostArgs& args) override {
        if (method == "BrovikLoadAndPostMusicList") return PostFile(Root() / "catalog.json", "BrovikOnMusicListData", "BrovikGetMusicListFailure");
        if (method == "BrovikLoadAndPostMusicConfig") {
            std::string id;
            if (!ParseSongId(args, id)) return Fail("BrovikGetTableFailure", "score request with a bad id");
            return PostFile(Root() / "scores" / (id + ".json"), "BrovikOnMusicConfigData", "BrovikGetTableFailure");
        }
        // A retry is handled exactly like a first request, since the file is looked up afresh on
        // each call.
        if (method == "BrovikLoadAndPostMusicPath" || method == "BrovikRetryLoadAndPostMusicPath") {
            std::string id;
            if (!ParseSongId(args, id)) return Fail("BrovikGetMusicPathFailure", "audio request with a bad id");
            fs::path p = Root() / "audio" / (id + ".ogg");
            if (!Readable(p)) return Fail("BrovikGetMusicPathFailure", "no audio for song " + id);
            // The path is made absolute so that it still holds for a receiver that does not
            // resolve it against the current folder.
            Send("BrovikOnMusicPathData", fs::absolute(p).string());
            return {};
        }
        // The caller gets the path as the return value. An empty string stands for a bad id as
        // well as a missing cover, and neither is logged or reported as a failure.
        if (method == "BrovikLoadAndPostMusicCover") {
            std::string id;
            if (!ParseSongId(args, id)) return std::string();
            fs::path p = Root() / "covers" / (id + ".png");
            return Readable(p) ? fs::absolute(p).string() : std::string();
        }
        if (method == "BrovikLoadFirebaseRemoteConfig") return Fail("BrovikGetRemoteConfigFailure", "no remote configuration on a desktop");
        if (method == "BrovikLoadAndPostResource") return PostResource(args);
        engine::Log::Warning("music service: unknown method " + method);
        return {};
    }

private:
    fs::path Root() const { return fs::path(m_Cfg.catalogDir); }

    void Send(const char* message, const std::string& text) {
        engine::Host::SendMessage(m_Cfg.musicManagerObject, message, text);
    }

    // Logs the reason for a person to read and sends the game only the failure's name. It returns
    // an empty value so that callers can report and leave in one statement.
    engine::HostValue Fail(const char* failure, const std::string& why) {
        engine::Log::Warning("music service: " + why);
        Send(kFailureMessage, failure);
        return {};
    }

    // Sends the file's text unparsed, so malformed JSON in the catalogue folder is passed on as a
    // success and is for the receiver to notice.
    engine::HostValue PostFile(const fs::path& p, const char* message, const char* failure) {
        std::string text;
        if (!ReadFile(p, text)) return Fail(failure, "cannot read " + p.string());
        Send(message, text);
        return {};
    }

    // The configuration tables are packaged with the game; the desktop service has no
    // resources of its own and answers each kind with an empty list.
    engine::HostValue PostResource(const engine::HostArgs& args) {
        // Pairs each resource kind with the message that carries its answer. The message names
        // follow no single pattern, some ending in "Callback" and some not, so they are listed
        // rather than built from the kind.
        static const std::pair<const char*, const char*> kKinds[] = {
            {"diving_platform", "BrovikOnDivingPlatformData"}, {"barrier", "BrovikOnBarrierData"},
            {"power_stone", "BrovikOnPowerStoneData"},        {"road", "BrovikOnRoadData"},
            {"scene", "BrovikOnSceneData"},                   {"car_color_table", "BrovikOnCarColorTableData"},
            {"car_table", "BrovikOnCarTableData"},            {"prop", "BrovikOnPropData"},
            {"store_list", "BrovikOnShopListData"},           {"background", "BrovikOnBackgroundDataCallback"},
            {"note", "BrovikOnNoteDataCallback"},             {"skin", "BrovikOnSkinDataCallback"},
            {"short_note", "BrovikOnShortNoteDataCallback"},  {"long_note", "BrovikOnLongNoteDataCallback"},
            {"actor", "BrovikOnActorDataCallback"},           {"game_config", "BrovikOnGameConfigDataCallback"},
        };
        std::string kind = args.empty() ? std::string() : engine::AsString(args[0]);
        // An exact match is needed. An unknown kind gets a warning and no message, so the game
        // hears neither data nor a failure for it.
        for (auto& [k, message] : kKinds)
            if (kind == k) {
                Send(message, "[]");
                return {};
            }
        engine::Log::Warning("music service: unknown resource kind " + kind);
        return {};
    }

    DesktopHostConfig m_Cfg;
};

// The static side of the service: "instance" returns the single object built with the class, and
// other names are logged and give an empty value.
class MusicServiceClass : public engine::HostObject {
public:
    explicit MusicServiceClass(const DesktopHostConfig& cfg) : m_Object(std::make_shared<MusicServiceObject>(cfg)) {}
    engine::HostValue Call(const std::string& method, const engine::HostArgs&) override {
        if (method == "instance") return std::static_pointer_cast<engine::HostObject>(m_Object);
        engine::Log::Warning("music service: unknown static method " + method);
        return {};
    }

private:
    std::shared_ptr<MusicServiceObject> m_Object;
};

}  // namespace

// The configuration is copied into the service object, so the caller's copy need not outlive this
// call.
std::shared_ptr<engine::HostObject> MakeMusicServiceClass(const DesktopHostConfig& cfg) {
    return std::make_shared<MusicServiceClass>(cfg);
}

}  // namespace host
