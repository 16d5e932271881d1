// The user's music folder as the device audio-file fetcher's list. The walk stays inside the
// folder: linked folders are not entered and linked files that point out of it are skipped. File
// names are bytes: the list's names are made valid text, and a path that is not UTF-8 is listed in
// the escaped form that the media fetcher opens.
#include <sndfile.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/host/Host.h"
#include "engine/log/Log.h"
#include "engine/media/FileNames.h"
#include "host/desktop/DesktopServices.h"

namespace host {
namespace fs = std::filesystem;
namespace {

bool LooksLikeAudio(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    static const char* kExts[] = {".mp3", ".wav", ".ogg", ".oga", ".flac", ".aac", ".acc", ".m4a", ".opus"};
    return std::any_of(std::begin(kExts), std::end(kExts), [&](const char* e) { return ext == e; });
}

// Length in milliseconds, or -1 when the file cannot be decoded.
int64_t DurationMs(const fs::path& p) {
    SF_INFO info{};
    SNDFILE* f = sf_open(p.c_str(), SFM_READ, &info);
    if (!f) return -1;
    sf_close(f);
    if (info.samplerate <= 0 || info.frames < 0) return -1;
    return static_cast<int64_t>(info.frames) * 1000 / info.samplerate;
}

// A stable id from the path (FNV-1a), kept positive.
int64_t PathId(const std::string& path) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : path) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return static_cast<int64_t>(h & 0x7fffffffffffffffull);
}

class FetcherClass : public engine::HostObject {
public:
    explicit FetcherClass(DesktopHostConfig cfg) : m_Cfg(std::move(cfg)) {}
    ~FetcherClass() override {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (auto& w : m_Workers)
            if (w.thread.joinable()) w.thread.join();
    }

    engine::HostValue Call(const std::string& method, const engine::HostArgs&) override {
        if (method != "FetchAudioFiles") {
            engine::Log::Warning("audio files: unknown method " + method);
            return {};
        }
        // Large folders take a while: list them off the main loop; the answer is a message.
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Workers that have finished are joined now, so their threads do not pile up.
        for (auto it = m_Workers.begin(); it != m_Workers.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = m_Workers.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_Workers.push_back({std::thread([cfg = m_Cfg, done] {
                                 // Nothing may escape a worker thread: the game would end.
                                 std::string list = "[]";
                                 try {
                                     list = ListAudioFilesJson(cfg.musicDir);
                                 } catch (const std::exception& e) {
                                     engine::Log::Error(std::string("audio files: the walk failed: ") + e.what());
                                 }
                                 engine::Host::SendMessage(cfg.gameRootObject, "OnAudioFilesReceived", list);
                                 done->store(true);
                             }),
                             done});
        return {};
    }

private:
    DesktopHostConfig m_Cfg;
    std::mutex m_Mutex;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> m_Workers;
};

}  // namespace

std::string ListAudioFilesJson(const std::string& folder) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    std::error_code ec;
    fs::path root = fs::weakly_canonical(folder, ec);
    if (ec || !fs::is_directory(root, ec)) {
        engine::Log::Warning("audio files: no music folder at " + engine::ValidUtf8(folder));
        return list.dump();
    }
    std::vector<fs::path> files;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        std::error_code fe;
        if (!e.is_regular_file(fe) || !LooksLikeAudio(e.path())) continue;
        if (e.is_symlink(fe)) {
            fs::path target = fs::canonical(e.path(), fe);
            if (fe) continue;
            auto rel = target.lexically_relative(root);
            if (rel.empty() || *rel.begin() == "..") continue;  // points out of the folder
        }
        files.push_back(e.path());
    }
    if (ec) engine::Log::Warning("audio files: walk stopped early: " + ec.message());
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        int64_t ms = DurationMs(p);
        if (ms < 0) {
            engine::Log::Info("audio files: cannot read " + engine::ValidUtf8(p.string()));
            continue;
        }
        nlohmann::ordered_json rec;
        rec["id"] = PathId(p.string());
        rec["name"] = engine::ValidUtf8(p.filename().string());
        rec["path"] = engine::PathToText(p.string());
        rec["duration"] = ms;
        list.push_back(std::move(rec));
    }
    // A folder entry's name is bytes, not always UTF-8: such bytes are sent as replacement marks
    // rather than failing the whole answer.
    return list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::shared_ptr<engine::HostObject> MakeAudioFileFetcherClass(const DesktopHostConfig& cfg) {
    return std::make_shared<FetcherClass>(cfg);
}

std::string DefaultMusicDir() {
    if (const char* x = std::getenv("XDG_MUSIC_DIR"); x && *x) return x;
    const char* home = std::getenv("HOME");
    return (fs::path(home ? home : ".") / "Music").string();
}

}  // namespace host
