/*
 * Fills one list row from an audio file and turns a click on its play button into a broadcast that
 * carries the file. Awake finds the widgets, OnInit stores the file and writes its texts, and the
 * click listener is attached only between OnEnable and OnDisable. The stored copy lets
 * RefreshCellView draw the row again without asking the list for the file.
 */
#include "screens/LocalMusicItem.h"

#include <cstdio>

#include "core/GlobalEnum.h"
#include "core/events/EventManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UINodeRef.h"

namespace dravo {

LocalMusicItem::LocalMusicItem(const nlohmann::json& fields) : m_Fields(fields) {}

void LocalMusicItem::Awake() {
    engine::GameObject* root = GetGameObject();
    m_PlayBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_PlayBtn");
    m_NameText = UINodeRef::Resolve<TextAutoScrolling>(root, m_Fields, "m_NameText");
    m_DurationText = UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_DurationText");
}

void LocalMusicItem::OnEnable() {
    // The flag keeps one listener per enabled spell, so a click broadcasts once. It also lets
    // OnDestroy call OnDisable a second time without effect.
    if (m_Listening) return;
    m_Listening = true;
    UIEvent::AddListener(m_PlayBtn, EventTriggerType::PointerClick, engine::MakeAction<&LocalMusicItem::OnPlayBtn>(this));
}

void LocalMusicItem::OnDisable() {
    if (!m_Listening) return;
    m_Listening = false;
    UIEvent::RemoveListener(m_PlayBtn, EventTriggerType::PointerClick, engine::MakeAction<&LocalMusicItem::OnPlayBtn>(this));
}

void LocalMusicItem::OnDestroy() { OnDisable(); }

// A name without "." is kept whole, since substr then runs to the end, and ".mp3" gives an empty
// name.
std::string LocalMusicItem::ShownName(const std::string& fileName) { return fileName.substr(0, fileName.find('.')); }

std::string LocalMusicItem::DurationText(int64_t milliseconds) {
    if (milliseconds <= 0) return {};
    // Whole seconds, rounded down: 3725000 ms becomes 3725 and shows as 1:02:05, while 59999 ms
    // shows as 0:59.
    const long long total = milliseconds / 1000;
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, (total / 60) % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    return text;
}

void LocalMusicItem::OnInit(const AudioFile& file) {
    m_AudioFile = file;
    m_HasFile = true;
    if (m_NameText) m_NameText->OnInit(ShownName(file.name), GlobalEnum::TextAnchorType::Left);
    if (m_DurationText) {
        // An unknown length is written as empty text too, as a reused row may still show that of
        // an earlier file.
        const std::string length = DurationText(file.duration);
        if (m_DurationText->GetText() != length) m_DurationText->SetText(length);
    }
}

void LocalMusicItem::RefreshCellView() {
    if (m_HasFile) OnInit(m_AudioFile);
}

void LocalMusicItem::OnPlayBtn(engine::PointerEventData&) {
    if (m_HasFile) EventManager::OnGoToLocalMusicNotify.BroadCastEvent(m_AudioFile);
}

}  // namespace dravo
