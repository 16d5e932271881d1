#include "app/ServiceQuery.h"

#include <iostream>
#include <string>

#include "content/BrovikMusicManager.h"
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
    if (!text) {
        std::cerr << (songId ? "no score served for song " + std::to_string(*songId) : std::string("no catalogue served"))
                  << '\n';
        return 1;
    }
    std::cout << *text;
    if (text->empty() || text->back() != '\n') std::cout << '\n';
    std::cout.flush();
    return 0;
}

}  // namespace app
