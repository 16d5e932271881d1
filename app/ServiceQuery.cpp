/*
 * Answers two one-shot queries without the main loop. Each sets a callback on the game's own
 * objects, steps the world by hand for at most ten frames of a sixtieth of a second until the
 * answer lands in a local, then prints it to standard output or an error to standard error.
 */
#include "app/ServiceQuery.h"

#include <filesystem>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/BrovikMusicManager.h"
#include "content/NetworkManager.h"
#include "data/LocalMusicDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "engine/media/MediaFetcher.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace app {

int PrintServedText(std::optional<int> songId) {
    using dravo::BrovikMusicManager;
    auto* bridge = engine::GameObject::Create("BrovikMusicManager")->AddComponent<BrovikMusicManager>();
    std::optional<std::string> text;
    bool failed = false;
    auto onText = BrovikMusicManager::TextCallback::FromLambda([&](const std::string& t) { text = t; });
    auto onFail = BrovikMusicManager::FailCallback::FromLambda([&] { failed = true; });
    // Both callbacks are set before the request goes out, so no answer can come ahead of them.
    if (songId) {
        bridge->onMusicConfigCallBack = onText;
        bridge->onTableCallBackFailure = onFail;
        bridge->getMusicConfig(*songId);
    } else {
        bridge->onMusicListCallBack = onText;
        bridge->onMusicListCallBackFailure = onFail;
        bridge->getMusicList();
    }
    // The service answers on a later frame.
    for (int frame = 0; frame < 10 && !text && !failed; ++frame) engine::World::Instance().Frame(engine::kTicksPerSecond / 60);
    // Covers a failure answer and ten frames of silence alike.
    if (!text) {
        std::cerr << (songId ? "no score served for song " + std::to_string(*songId) : std::string("no catalogue served"))
                  << '\n';
        return 1;
    }
    std::cout << *text;
    // The text goes out as served; a line end is added only where it lacks one.
    if (text->empty() || text->back() != '\n') std::cout << '\n';
    std::cout.flush();
    return 0;
}

// The clip's beats are saved through the NetworkManager, and the score is then read back from the
// music list's current score, not built from the beats here.
int PrintDeviceScore(const std::string& file) {
    namespace fs = std::filesystem;
    dravo::AudioFile song;
    song.path = fs::absolute(file).string();
    song.name = fs::path(file).filename().string();
    dravo::NetworkManager* net = dravo::NetworkManager::Instance();
    bool scored = false;
    // The answer on the next frame, however long the decoder takes.
    engine::MediaFetcher::Instance().SetDeliverNextFrame(true);
    net->LoadLocalAudioFile(song, engine::Action<engine::AudioClipPtr>::FromLambda([&](engine::AudioClipPtr clip) {
        // Without a clip scored stays false, so the loop runs out its ten frames and the failure
        // is reported below.
        if (!clip) return;
        std::vector<dravo::CustomMusic> beats = net->DetectBeats(*clip);
        net->SaveBeatsToJson(beats);
        scored = true;
    }));
    // A file the fetcher cannot read gets no answer.
    for (int frame = 0; frame < 10 && !scored; ++frame) engine::World::Instance().Frame(engine::kTicksPerSecond / 60);
    const std::vector<dravo::MusicScore>* scores = dravo::MusicListDataMgr::Instance()->CurMusicScoreList();
    if (!scored || !scores) {
        std::cerr << "cannot load " << file << " as a device song\n";
        return 1;
    }
    // Made an array explicitly, since an empty score must print as [] and a default json value
    // would print as null.
    nlohmann::json out = nlohmann::json::array();
    for (const dravo::MusicScore& s : *scores)
        out.push_back({{"id", s.id}, {"t", s.t}, {"st", s.st}, {"et", s.et}, {"e", s.e}, {"b", s.b}, {"i", s.i},
                       {"p", s.p}, {"d", s.d}});
    std::cout << out.dump(1) << std::endl;
    return 0;
}

}  // namespace app
