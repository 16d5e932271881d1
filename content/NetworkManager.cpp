#include "content/NetworkManager.h"

#include <nlohmann/json.hpp>

#include "bridge/BrovikFirebaseRepoter.h"
#include "core/events/EventManager.h"
#include "data/MusicListDataMgr.h"
#include "engine/media/MediaFetcher.h"

namespace dravo {

void NetworkManager::SetLoadNum(int32_t value) {
    m_LoadNum = value;
    m_Progress = m_MaxLoadNum > 0 ? static_cast<float>(value) / static_cast<float>(m_MaxLoadNum) : 0.0f;
    EventManager::OnLoading.BroadCastEvent(m_Progress);
    if (m_Progress >= 0.999f) EventManager::OnLoadingFinishNotity.BroadCastEvent();
}

std::function<void()> NetworkManager::Completion() {
    // A step of an abandoned list may still finish; only the list it belongs to counts it.
    uint64_t generation = m_Generation;
    bool called = false;
    return [this, generation, called]() mutable {
        if (called || generation != m_Generation) return;
        called = true;
        SetLoadNum(m_LoadNum + 1);
    };
}

void NetworkManager::RunList(std::vector<Step> steps) {
    StopRoutines();
    m_NetWorkList = std::move(steps);
    m_MaxLoadNum = static_cast<int32_t>(m_NetWorkList.size());
    SetLoadNum(0);
    m_Position = 0;
    if (m_NetWorkList.empty()) return;
    m_Running = true;
    uint64_t generation = m_Generation;
    Step first = m_NetWorkList[0];  // a step may replace the list while it runs
    first(Completion());
    if (generation == m_Generation) RunnerStep();
}

// Starts the next steps while the previous ones have reported; a step that completes during its
// own start lets the next one start at once.
void NetworkManager::RunnerStep() {
    uint64_t generation = m_Generation;
    while (m_Running && m_Position != m_LoadNum) {
        ++m_Position;
        if (m_Position >= m_MaxLoadNum) {
            m_Running = false;
            return;
        }
        Step step = m_NetWorkList[static_cast<size_t>(m_Position)];
        step(Completion());
        if (generation != m_Generation) return;  // the step replaced the list
    }
}

void NetworkManager::Update() {
    if (m_Running) RunnerStep();
}

void NetworkManager::StopRoutines() {
    ++m_Generation;
    m_Running = false;
    m_NetWorkList.clear();
    engine::MediaFetcher::Instance().Cancel(this);
}

void NetworkManager::OnDestroy() {
    Singleton<NetworkManager>::OnDestroy();
    StopRoutines();
}

void NetworkManager::OnChangeDefaultLevel() {
    const auto& songs = MusicListDataMgr::Instance()->AllMusicDatas();
    if (songs.empty()) return;  // no catalogue: nothing to fall back to
    EventManager::OnChangeDefaultLevel.BroadCastEvent(songs.front().id);
}

void NetworkManager::OnLogEvent(const std::string& eventName, const LogParams& paramDic) {
    if (paramDic.empty()) {
        BrovikFirebaseRepoter::LogFirebaseEvent(eventName, std::nullopt);
        return;
    }
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : paramDic) {
        if (const int32_t* i = std::get_if<int32_t>(&value))
            params[key] = *i;
        else
            params[key] = std::get<std::string>(value);
    }
    BrovikFirebaseRepoter::LogFirebaseEvent(eventName, params.dump());
}

}  // namespace dravo
