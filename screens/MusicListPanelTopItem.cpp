/*
 * Fills the card from the record that MusicListDataMgr returns and turns a tap into a level
 * change. Awake must run first: it finds the nodes and keeps the template's sprite and count text
 * for later showings. OnInit copies the song into m_MusicData, which the icon loader, both buttons
 * and the reward handler read; while it is empty they do nothing. Both ways to play end in
 * StartSong, the advert way through OnAdReward, which unlocks the song first. Cover loads and
 * adverts finish later, so their callbacks check m_Alive before touching the card.
 */
#include "screens/MusicListPanelTopItem.h"

#include "audio/EffectsAudioMgr.h"
#include "audio/MusicAudioMgr.h"
#include "bridge/BrovikADManager.h"
#include "bridge/NoAdvertisingTipsPanel.h"
#include "content/NetworkManager.h"
#include "core/GlobalEnum.h"
#include "core/Tools.h"
#include "core/events/EventManager.h"
#include "data/LangIds.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/LayoutMirror.h"
#include "ui/LocalTextCommon.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"
#include "ui/UINodeRef.h"

namespace dravo {

namespace {

// Every "{0}" of the format replaced by value.
std::string FormatOne(std::string format, const std::string& value) {
    // The search resumes after the inserted value, so a value that itself held "{0}" is not
    // replaced again. With "{0}{0}" and "7", the first match is at 0 and the next search starts at
    // 1, where the second one now stands.
    for (size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", at + value.size()))
        format.replace(at, 3, value);
    return format;
}

// Showing forces a scale of 1, whatever scale the template gave the button.
void ShowButton(UIButton* b, bool show) {
    if (!b) return;
    b->GetGameObject()->SetActive(show);
    b->GetTransform().SetLocalScale(glm::vec3(show ? 1.0f : 0.0f));
}

}  // namespace

void MusicListPanelTopItem::Awake() {
    engine::GameObject* root = GetGameObject();
    FollowsWritingDirection::Attach(root);
    m_Icon = UINodeRef::Resolve<engine::Image>(root, m_Fields, "m_Icon");
    m_MusicName = UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_MusicName");
    m_SingerName = UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_SingerName");
    m_AdPlayBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_AdPlayBtn");
    m_PlayBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_PlayBtn");
    m_PeopleNumText = UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_PeopleNumText");
    m_HardObjList.clear();
    // Child order matters: OnInit compares a child's index with the song's hard value.
    if (auto* list = UINodeRef::Resolve<engine::Transform>(root, m_Fields, "m_HardObjList"))
        for (engine::Transform* child : list->Children()) m_HardObjList.push_back(child->GetGameObject());
    // Kept before a cover replaces it; OnLoadIcon puts it back for a song whose cover is 0.
    if (m_Icon) m_SourceIcon = m_Icon->GetSprite();
    // Read now because ShowPeopleNum overwrites this text, and with it the "{0}" that the next
    // count needs.
    if (m_PeopleNumText) m_PeopleFormat = m_PeopleNumText->GetText();
}

void MusicListPanelTopItem::OnEnable() { Listen(true); }
void MusicListPanelTopItem::OnDisable() { Listen(false); }

void MusicListPanelTopItem::OnDestroy() {
    *m_Alive = false;
    Listen(false);
}

void MusicListPanelTopItem::Listen(bool attach) {
    // A repeated call does nothing, so OnDestroy can detach again after OnDisable.
    if (attach == m_Listening) return;
    m_Listening = attach;
    const auto play = engine::MakeAction<&MusicListPanelTopItem::OnPlayBtn>(this);
    const auto ad = engine::MakeAction<&MusicListPanelTopItem::OnAdPlayBtn>(this);
    if (attach) {
        UIEvent::AddListener(m_PlayBtn, EventTriggerType::PointerClick, play);
        UIEvent::AddListener(m_AdPlayBtn, EventTriggerType::PointerClick, ad);
        EventManager::OnChangeLanguageNotify.AddEventHandler(engine::MakeAction<&MusicListPanelTopItem::ShowPeopleNum>(this));
    } else {
        EventManager::OnChangeLanguageNotify.RemoveEventHandler(engine::MakeAction<&MusicListPanelTopItem::ShowPeopleNum>(this));
        UIEvent::RemoveListener(m_PlayBtn, EventTriggerType::PointerClick, play);
        UIEvent::RemoveListener(m_AdPlayBtn, EventTriggerType::PointerClick, ad);
    }
}

void MusicListPanelTopItem::OnInit() {
    MusicListDataMgr* music = MusicListDataMgr::Instance();
    m_PlayerMusicData = music->GetNextLockData();
    // A record whose id has no entry in the song table takes the same branch as no record at all.
    const MusicData* song = m_PlayerMusicData ? music->GetMusicDataById(m_PlayerMusicData->id) : nullptr;
    if (!song) {
        // No song to feature: nothing to play from the card.
        m_MusicData.reset();
        ShowButton(m_AdPlayBtn, false);
        ShowButton(m_PlayBtn, false);
        return;
    }
    m_MusicData = *song;
    TextAutoScrolling::ShowLeft(m_MusicName, song->name);
    TextAutoScrolling::ShowLeft(m_SingerName, song->singer);
    OnLoadIcon();
    // At most one mark is on: hard 1 lights the second child, and a value outside the list leaves
    // them all off.
    for (size_t i = 0; i < m_HardObjList.size(); ++i) m_HardObjList[i]->SetActive(static_cast<int>(i) == song->hard);
    // The count of the first showing stays: later showings draw a number and keep the first.
    const int people = Tools::SysRandom(1000, 2001);
    // Zero means that no count has been drawn yet; ShowPeopleNum returns early on it.
    if (m_PeopleNum == 0) m_PeopleNum = people;
    ShowPeopleNum();
    // One button of the two is shown: lockState 0 leads through the advert, another value plays at
    // once.
    const bool locked = m_PlayerMusicData->lockState == 0;
    ShowButton(m_AdPlayBtn, locked);
    ShowButton(m_PlayBtn, !locked);
}

void MusicListPanelTopItem::ShowPeopleNum() {
    // The language event can arrive before OnInit has drawn a count; the label is then left alone.
    if (!m_PeopleNumText || m_PeopleNum == 0) return;
    std::string format = m_PeopleFormat;
    if (auto row = LocalTextCommon::FindRow(kLangListenersNow))
        if (auto text = LocalTextCommon::TextInPlayerLanguage(row, kLangListenersNow)) format = *text;
    // The space belongs to the value: "{0}online" with 1500 reads "1500 online".
    m_PeopleNumText->SetText(FormatOne(format, std::to_string(m_PeopleNum) + " "));
}

void MusicListPanelTopItem::OnLoadIcon() {
    if (!m_Icon || !m_MusicData) return;
    if (m_MusicData->cover == 0) {
        m_Icon->SetSprite(m_SourceIcon);
        return;
    }
    const engine::SpritePtr& shown = m_Icon->GetSprite();
    // A sprite named after the cover number counts as this cover already showing, which saves a
    // load.
    if (shown && shown->Name() == std::to_string(m_MusicData->cover)) return;
    NetworkManager* net = NetworkManager::Instance();
    if (!net) return;
    std::weak_ptr<bool> alive = m_Alive;
    const int cover = m_MusicData->cover;
    net->LoadMusicIcon(cover, engine::Action<std::shared_ptr<engine::Sprite>>::FromLambda(
                                  [this, alive, cover](std::shared_ptr<engine::Sprite> sprite) {
                                      auto token = alive.lock();
                                      // The load can end after the card is destroyed or given
                                      // another song. The token catches the first case, the
                                      // captured cover the second: a late picture for cover 12 is
                                      // dropped once the card holds cover 15.
                                      if (!token || !*token || !sprite || !m_MusicData || m_MusicData->cover != cover) return;
                                      if (m_Icon) m_Icon->SetSprite(std::move(sprite));
                                  }));
}

void MusicListPanelTopItem::OnPlayBtn(engine::PointerEventData&) { StartSong(); }

void MusicListPanelTopItem::StartSong() {
    if (!m_MusicData) return;
    if (MusicAudioMgr* player = MusicAudioMgr::Instance()) {
        player->StopAll();
        player->StopAllLoop();
    }
    EventManager::OnChangeLevel.BroadCastEvent(m_MusicData->id);
}

void MusicListPanelTopItem::OnAdPlayBtn(engine::PointerEventData&) {
    if (!m_MusicData) return;
    // Logged before the availability check, so taps that find no advert are counted too.
    if (NetworkManager* net = NetworkManager::Instance()) net->OnLogEvent("Click_Activities_ADPlay");
    BrovikADManager* ads = BrovikADManager::instance;
    if (!ads || !ads->IsAvailableRewardVideo(AdPlacement)) {
        if (UIManager* mgr = UIManager::Instance()) mgr->OpenPanel<NoAdvertisingTipsPanel>();
        return;
    }
    std::weak_ptr<bool> alive = m_Alive;
    // Set before the video is shown, so the handler is in place when the reward arrives.
    ads->onRewardComplete.Set(BrovikADManager::CustomVoid::FromLambda([this, alive] {
        auto token = alive.lock();
        if (token && *token) OnAdReward();
    }));
    ads->ShowRewardVideo(AdPlacement);
}

void MusicListPanelTopItem::OnAdReward() {
    if (!m_MusicData) return;
    if (EffectsAudioMgr* sfx = EffectsAudioMgr::Instance()) sfx->Play(ToString(GlobalEnum::EffectAudioName::sound7));
    // Unlocked before StartSong broadcasts the level change, so that event's handlers run after
    // the unlock.
    PlayerDataMgr::Instance()->OnUnlockMusicData(*m_MusicData);
    StartSong();
}

}  // namespace dravo
