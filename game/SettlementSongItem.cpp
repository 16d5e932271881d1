/*
 * Fills one reusable list cell with a catalogue song and starts that song when its play button is
 * clicked. OnInit stores the song and draws the text and stars, but the cover waits for a
 * broadcast, which OnLoadMusicIcon answers with an asynchronous fetch. Because cells are recycled,
 * the stored song decides whether a late cover still belongs here. Listeners live between OnEnable
 * and OnDisable, and the daily kind also refreshes a countdown in Update.
 */
#include "game/SettlementSongItem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "audio/MusicAudioMgr.h"
#include "content/NetworkManager.h"
#include "core/events/EventManager.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/LayoutMirror.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UINodeRef.h"

namespace dravo {

namespace {

// Hides by scaling to zero instead of deactivating, so the node stays active and its listeners
// stay attached. A null component is ignored.
void Show(engine::Component* c, bool show) {
    if (c) c->GetTransform().SetLocalScale(glm::vec3(show ? 1.0f : 0.0f));
}

}  // namespace

SettlementSongItem::SettlementSongItem(const nlohmann::json& fields) : m_Fields(fields) {
    // Only a JSON boolean counts; a missing field, a number or a string leaves the cell an
    // ordinary row.
    if (auto it = fields.find("m_Daily"); it != fields.end() && it->is_boolean()) m_Daily = it->get<bool>();
}

void SettlementSongItem::Awake() {
    engine::GameObject* root = GetGameObject();
    FollowsWritingDirection::Attach(root);
    m_BgRect = UINodeRef::Resolve<engine::RectTransform>(root, m_Fields, "m_BgRect");
    m_MusicCoverImage = UINodeRef::Resolve<engine::Image>(root, m_Fields, "m_MusicCoverImage");
    m_MusicName = UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_MusicName");
    m_SingerName = UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_SingerName");
    m_HotRect = UINodeRef::Resolve<engine::RectTransform>(root, m_Fields, "m_HotRect");
    m_PlayBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_PlayBtn");
    m_CountDownText = UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_CountDownText");
    m_StarImageList.clear();
    if (auto* stars = UINodeRef::Resolve<engine::Transform>(root, m_Fields, "m_StarImageList"))
        for (engine::Transform* child : stars->Children())
            if (auto* image = child->GetGameObject()->GetComponent<engine::Image>()) m_StarImageList.push_back(image);
    // Taken before any cover is set, so this is the template's own picture, used later whenever a
    // cover is absent or outdated.
    if (m_MusicCoverImage) m_SourceIcon = m_MusicCoverImage->GetSprite();
}

void SettlementSongItem::OnEnable() {
    // Guards against subscribing twice, which would make one click or broadcast run its handler
    // more than once.
    if (m_Listening) return;
    m_Listening = true;
    UIEvent::AddListener(m_PlayBtn, EventTriggerType::PointerClick,
                         engine::MakeAction<&SettlementSongItem::OnPlayBtn>(this));
    EventManager::OnLoadMusicIconNotify.AddEventHandler(engine::MakeAction<&SettlementSongItem::OnLoadMusicIcon>(this));
}

void SettlementSongItem::OnDisable() {
    if (!m_Listening) return;
    m_Listening = false;
    UIEvent::RemoveListener(m_PlayBtn, EventTriggerType::PointerClick,
                            engine::MakeAction<&SettlementSongItem::OnPlayBtn>(this));
    EventManager::OnLoadMusicIconNotify.RemoveEventHandler(
        engine::MakeAction<&SettlementSongItem::OnLoadMusicIcon>(this));
    // A recycled cell shows the template's picture until its next song's cover arrives.
    if (m_MusicCoverImage) m_MusicCoverImage->SetSprite(m_SourceIcon);
}

void SettlementSongItem::OnDestroy() {
    *m_Alive = false;
    // Does nothing if the cell was already disabled, since m_Listening is then false.
    OnDisable();
}

void SettlementSongItem::OnInit(const MusicData& data) {
    // Only catalogue songs are shown here.
    if (!MusicListDataMgr::Instance()->GetMusicDataById(data.id)) return;
    // A different song drops the old cover at once; refilling with the same id keeps it, so a
    // refresh doesn't flicker.
    if (m_HasMusic && m_MusicData.id != data.id && m_MusicCoverImage) m_MusicCoverImage->SetSprite(m_SourceIcon);
    m_MusicData = data;
    m_HasMusic = true;
    const PlayerMusicData* record = PlayerDataMgr::Instance()->GetDataMyID(data.id);
    // No record or a negative level gives 0 stars. With level 2 and three images, the first two
    // turn opaque white and the third fully transparent.
    const int stars = record ? std::max(0, record->musicStarLevel) : 0;
    for (size_t i = 0; i < m_StarImageList.size(); ++i)
        m_StarImageList[i]->SetColor(static_cast<int>(i) < stars ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 0});
    Show(m_HotRect, !m_Daily && data.tag == 1);
    Show(m_PlayBtn, true);
    TextAutoScrolling::ShowLeft(m_MusicName, data.name);
    TextAutoScrolling::ShowLeft(m_SingerName, data.singer);
    Show(m_BgRect, true);
    // Sets the countdown now, so a newly filled row doesn't show old text until the next Update.
    if (m_Daily) Update();
}

void SettlementSongItem::RefreshCellView() {
    // Feeds the stored song back through OnInit, which reads the star record again.
    if (m_HasMusic) OnInit(m_MusicData);
}

void SettlementSongItem::OnLoadMusicIcon() {
    if (!m_HasMusic || m_MusicData.id == 0 || !m_MusicCoverImage) return;
    if (m_MusicData.cover == 0) {
        m_MusicCoverImage->SetSprite(m_SourceIcon);
        return;
    }
    const engine::SpritePtr& shown = m_MusicCoverImage->GetSprite();
    // The sprite's name serves as the record of what is shown: cover 12 counts as loaded when the
    // name is "12", and no request is made.
    if (shown && shown->Name() == std::to_string(m_MusicData.cover)) return;
    NetworkManager* net = NetworkManager::Instance();
    if (!net) return;
    // The reply may come after this cell is destroyed. The token is then false or expired, and the
    // callback returns before touching any member through this.
    std::weak_ptr<bool> alive = m_Alive;
    const int cover = m_MusicData.cover;
    net->LoadMusicIcon(cover, engine::Action<std::shared_ptr<engine::Sprite>>::FromLambda(
                                  [this, alive, cover](std::shared_ptr<engine::Sprite> sprite) {
                                      auto token = alive.lock();
                                      // A cell reused for another song keeps that song's picture.
                                      if (token && *token && m_MusicData.cover == cover) OnCover(std::move(sprite));
                                  }));
}

void SettlementSongItem::OnCover(std::shared_ptr<engine::Sprite> sprite) {
    if (sprite && m_MusicCoverImage) m_MusicCoverImage->SetSprite(std::move(sprite));
}

void SettlementSongItem::OnPlayBtn(engine::PointerEventData&) {
    if (!m_HasMusic) return;
    // A copy, so the id stays the same through the calls below even if one of them refills this
    // cell.
    const int id = m_MusicData.id;
    if (NetworkManager* net = NetworkManager::Instance())
        net->OnLogEvent("Click_List_Play", {{"type", 0}, {"song_id", id}});
    if (m_Daily) PlayerDataMgr::Instance()->OnDailyExperience(id);
    if (MusicAudioMgr* player = MusicAudioMgr::Instance()) {
        player->StopAll();
        player->StopAllLoop();
    }
    // Broadcast last, after the daily mark is stored and playing audio is stopped, so handlers
    // start from that state.
    EventManager::OnChangeLevel.BroadCastEvent(id);
}

void SettlementSongItem::Update() {
    if (!m_Daily) return;
    m_SecondSpan = SecondsToMidnight(Tools::Now());
    if (m_CountDownText) {
        const std::string text = CountDownText(m_SecondSpan);
        // Update runs far more often than the text changes, so the text is set only when the
        // displayed second differs.
        if (m_CountDownText->GetText() != text) m_CountDownText->SetText(text);
    }
}

double SettlementSongItem::SecondsToMidnight(DateTime now) {
    // Start of the current day plus one day: 23:59:30 gives 30, and exactly 00:00:00 gives 86400,
    // never 0.
    const auto midnight = std::chrono::floor<std::chrono::days>(now) + std::chrono::days(1);
    return std::chrono::duration<double>(midnight - now).count();
}

// Negative input shows 00:00:00. A tie goes to the even second: 3724.5 becomes 3724, shown as
// 01:02:04. Hours don't wrap, so 86400 reads 24:00:00.
std::string SettlementSongItem::CountDownText(double seconds) {
    // Round half to even, as the clock of the song list does.
    const long long total = std::max(0LL, static_cast<long long>(std::nearbyint(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, (total / 60) % 60, total % 60);
    return text;
}

}  // namespace dravo
