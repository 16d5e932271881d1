/*
 * Carries a tap through advert, storage permission and host call, each step starting the next.
 * OnClickOpen waits for the reward or goes straight on; OnOpenLocalMusic fetches at once when
 * permission is held, otherwise it asks and leaves a timer task to look again. The reward and the
 * timer can both fire long after the tap, so OnDestroy clears m_Alive and removes the task.
 */
#include "screens/OpenLocalPanelItem.h"

#include <exception>

#include "bridge/BrovikADManager.h"
#include "bridge/StoragePermission.h"
#include "core/TimeMgr.h"
#include "engine/host/Host.h"
#include "engine/log/Log.h"
#include "ui/LayoutMirror.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UINodeRef.h"

namespace dravo {

OpenLocalPanelItem::OpenLocalPanelItem(const nlohmann::json& fields) : m_Fields(fields) {}

void OpenLocalPanelItem::Awake() {
    FollowsWritingDirection::Attach(GetGameObject(), {"Folder"});
    // A copy takes the default path, so m_Fields stays as the template gave it; a path set there
    // wins.
    nlohmann::json fields = m_Fields;
    if (!fields.contains("m_OpenBtn")) fields["m_OpenBtn"] = "OpenBtn";
    m_OpenBtn = UINodeRef::Resolve<UIButton>(GetGameObject(), fields, "m_OpenBtn");
}

void OpenLocalPanelItem::OnEnable() {
    if (m_Listening) return;
    m_Listening = true;
    UIEvent::AddListener(m_OpenBtn, EventTriggerType::PointerClick, engine::MakeAction<&OpenLocalPanelItem::OnOpenBtn>(this));
}

void OpenLocalPanelItem::OnDisable() {
    if (!m_Listening) return;
    m_Listening = false;
    UIEvent::RemoveListener(m_OpenBtn, EventTriggerType::PointerClick,
                            engine::MakeAction<&OpenLocalPanelItem::OnOpenBtn>(this));
}

void OpenLocalPanelItem::OnDestroy() {
    *m_Alive = false;
    // When the cell was disabled earlier, m_Listening makes this call do nothing.
    OnDisable();
    // The task is bound to this object, so it must not outlive the cell.
    if (TimeMgr* timers = TimeMgr::Instance()) timers->RemoveTask(engine::MakeAction<&OpenLocalPanelItem::OnCheckPermission>(this));
}

void OpenLocalPanelItem::OnOpenBtn(engine::PointerEventData&) { OnClickOpen(); }

void OpenLocalPanelItem::OnClickOpen() {
    BrovikADManager* ads = BrovikADManager::instance;
    if (!ads || !ads->IsAvailableRewardVideo(RewardPlacement)) {
        OnOpenLocalMusic();
        return;
    }
    std::weak_ptr<bool> alive = m_Alive;
    ads->onRewardComplete.Set(engine::Action<>::FromLambda([this, alive] {
        auto token = alive.lock();
        if (token && *token) OnOpenLocalMusic();
    }));
    ads->ShowRewardVideo(RewardPlacement);
}

void OpenLocalPanelItem::OnOpenLocalMusic() {
    if (StoragePermission::HasUserAuthorizedPermission(StoragePermission::ExternalStorageRead)) {
        FetchAudioFiles();
        return;
    }
    StoragePermission::RequestUserPermission(StoragePermission::ExternalStorageRead);
    // Without a timer manager no check follows the request; a later tap with the permission
    // granted does the fetch.
    TimeMgr* timers = TimeMgr::Instance();
    const auto check = engine::MakeAction<&OpenLocalPanelItem::OnCheckPermission>(this);
    // A second tap while a check is pending waits for that one.
    if (timers && !timers->ContainsTask(check)) timers->AddTask(PermissionCheckDelay, false, check);
}

void OpenLocalPanelItem::OnCheckPermission() {
    if (!StoragePermission::HasUserAuthorizedPermission(StoragePermission::ExternalStorageRead)) {
        engine::Log::Error("请求权限失败。");
        return;
    }
    if (TimeMgr* timers = TimeMgr::Instance()) timers->RemoveTask(engine::MakeAction<&OpenLocalPanelItem::OnCheckPermission>(this));
    FetchAudioFiles();
}

void OpenLocalPanelItem::FetchAudioFiles() {
    engine::Log::Info("===FetchAudioFiles===");
    // The class handle is held for the call only.
    std::shared_ptr<engine::HostClass> fetcher = engine::Host::FindClass(FetcherClassName);
    if (!fetcher) {
        engine::Log::Error(std::string("Audio Fetch Error: no host class ") + FetcherClassName);
        return;
    }
    // Keeps a failed host call from throwing through the tap, reward or timer callback that led
    // here.
    try {
        fetcher->Call("FetchAudioFiles", {});
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Audio Fetch Error: ") + e.what());
    }
}

}  // namespace dravo
