/*
 * Adds a countdown to midnight and a played-today mark to the common song cell. OnInit fills the
 * cell, and Update then keeps the countdown current through OnCountDown.
 */
#include "screens/DailyMusicItem.h"

#include "data/PlayerDataMgr.h"
#include "content/NetworkManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SettlementSongItem.h"
#include "ui/ButtonTransition.h"

namespace dravo {

void DailyMusicItem::Awake() {
    SongCell::Awake();
    m_PlayMusicBtn = Field<ButtonTransition>("m_PlayMusicBtn");
    m_CountDownText = Field<engine::Text>("m_CountDownText");
}

void DailyMusicItem::OnInit(const MusicData& data) {
    // A song that TakeSong turns down leaves the names, preview and countdown untouched.
    if (!TakeSong(data)) return;
    ShowNames();
    Show(m_BgRect, true);
    OnRefreshPreview();
    OnCountDown(Tools::Now());
}

void DailyMusicItem::Update() { OnCountDown(Tools::Now()); }

void DailyMusicItem::OnCountDown(DateTime now) {
    m_SecondSpan = SettlementSongItem::SecondsToMidnight(now);
    if (!m_CountDownText) return;
    std::string text = SettlementSongItem::CountDownText(m_SecondSpan);
    // Update comes here far more often than the shown second changes, so an equal text is not set
    // again.
    if (m_CountDownText->GetText() != text) m_CountDownText->SetText(std::move(text));
}

void DailyMusicItem::OnLoadMusicIcon() {
    // Id 0 counts as no song. The template cover goes up first, so a song with cover 0 still has a
    // picture.
    if (!m_HasMusic || m_MusicData.id == 0) return;
    ShowTemplateCover();
    if (m_MusicData.cover != 0) RequestCover();
}

void DailyMusicItem::OnPlayBtn(engine::PointerEventData&) {
    if (!m_HasMusic) return;
    LogPlay();
    // Played today: the settlement stops offering it as the daily row.
    PlayerDataMgr::Instance()->OnDailyExperience(m_MusicData.id);
    StartRun();
}

}  // namespace dravo
