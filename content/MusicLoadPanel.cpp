/*
 * Runs the song-loading screen from opening to hand-over. OnOpen subscribes to the loading events,
 * starts two repeating timers and then runs the param's OpenAction, which may report progress at
 * once. Progress events set the bar and m_ProgressText, and UpdateLoading redraws that text with
 * moving dots. The finish event closes the panel and passes the song on through HandOver; a failed
 * load swaps the progress for a notice, and a one-shot timer then leads to LeaveFailedLoad. Close
 * undoes the timers, the cover and the notice, so the next opening starts afresh.
 */
#include "content/MusicLoadPanel.h"

#include "bridge/BrovikADManager.h"
#include "content/LoadingText.h"
#include "content/NetworkManager.h"
#include "core/GlobalEnum.h"
#include "core/TimeMgr.h"
#include "core/Tools.h"
#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "data/LangIds.h"
#include "data/MusicListDataMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/LocalTextCommon.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIManager.h"

namespace dravo {

// The fields start as null, and the panel tests each pointer before using it, so a new field needs
// the same test.
MusicLoadPanelCtrl::MusicLoadPanelCtrl(const nlohmann::json& f) : UIBasePanelCtrl(f) {
    Bind("MusicNameText", MusicNameText);
    Bind("SingerNameText", SingerNameText);
    Bind("ProgressNumText", ProgressNumText);
    Bind("ProgressRect", ProgressRect);
    Bind("ProgressBgRect", ProgressBgRect);
    Bind("MusicIconImage", MusicIconImage);
}

namespace {
// The medium-rectangle advert the song-loading screen shows.
constexpr int kMrecType = 1;
}  // namespace

// Runs each time a panel is constructed; the Contains test keeps it to one registration.
void MusicLoadPanel::RegisterTypes() {
    if (!engine::ComponentRegistry::Contains("MusicLoadPanelCtrl"))
        engine::ComponentRegistry::Register<MusicLoadPanelCtrl>("MusicLoadPanelCtrl");
}

// The ctrl type is registered before the template is asked for.
MusicLoadPanel::MusicLoadPanel(UIOpenParameterPtr param)
    : UIBasePanel(UIConst::MusicLoadPanel, (RegisterTypes(), param)) {}

void MusicLoadPanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    // Read before the base call, which can change the open state; the test below needs to know
    // whether this call did the opening.
    bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<MusicLoadPanelCtrl>();
    // An OnOpen on a panel that is already open stops here. Going on would subscribe and add the
    // timers a second time and run the load again.
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    // A param of the right type wins. Otherwise the one from the previous opening stays, and
    // mOpenParam is consulted only when there is none.
    if (auto given = std::dynamic_pointer_cast<MusicLoadPanelParam>(param))
        m_Param = given;
    else if (!m_Param)
        m_Param = std::dynamic_pointer_cast<MusicLoadPanelParam>(mOpenParam);
    ++*m_Opening;
    ShowNotice(false);

    // The subscriptions and timers come before OpenAction: a load can broadcast progress, or even
    // finish, inside that call, and Close must then find the timers to remove.
    m_Ctrl->AutoRelease(EventManager::OnLoading.Subscribe(engine::MakeAction<&MusicLoadPanel::OnProgressEvent>(this)));
    m_Ctrl->AutoRelease(EventManager::OnLoadingFinishNotity.Subscribe(
        engine::MakeAction<&MusicLoadPanel::OnCloseLoadingPanel>(this)));
    m_Ctrl->AutoRelease(EventManager::OnChangeDefaultLevel.Subscribe(
        engine::MakeAction<&MusicLoadPanel::OnChangeDefaultLevel>(this)));
    // Taken before RequestCover can replace it, so that Close can put it back.
    m_SourceIcon = m_Ctrl->MusicIconImage ? m_Ctrl->MusicIconImage->GetSprite() : nullptr;
    LoadingProgress(0.0f);

    if (TimeMgr* timers = TimeMgr::Instance()) {
        // With m_StrMaxLength 6 the index runs from 0 to 6, so the timer alone takes 0.7 s for a
        // full cycle of one to seven dots.
        timers->AddTask(0.1f, true, engine::MakeAction<&MusicLoadPanel::UpdateLoading>(this));
        timers->AddTask(0.02f, true, engine::MakeAction<&MusicLoadPanel::RotateIcon>(this));
    }
    if (m_Param) Tools::Notify(m_Param->OpenAction);
    // A load that completed within its own start has closed the panel already.
    if (!mgr->IsOpen(this)) return;

    if (m_Param) {
        ShowTitle(m_Ctrl->SingerNameText, m_Param->Data.singer);
        ShowTitle(m_Ctrl->MusicNameText, m_Param->Data.name);
        RequestCover(m_Param->Data);
    }
    // RotateIcon turns the image step by step, so without this the angle of the last opening would
    // carry over.
    if (m_Ctrl->MusicIconImage) m_Ctrl->MusicIconImage->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
    if (BrovikADManager* ads = BrovikADManager::instance) {
        ads->ShowBannerView();
        ads->ShowMRECView(kMrecType);
    }
}

void MusicLoadPanel::ShowTitle(engine::Text* text, const std::string& value) {
    if (!text) return;
    // A title in a scrolling window scrolls when it is too long for it; a plain text just shows it.
    engine::Transform* window = text->GetTransform().GetParent();
    // A scroller on the parent is used only if it drives this very text; otherwise the title would
    // go to another label.
    auto* scrolling = window ? window->GetGameObject()->GetComponent<TextAutoScrolling>() : nullptr;
    if (scrolling && scrolling->m_Text == text)
        scrolling->OnInit(value, GlobalEnum::TextAnchorType::Middle);
    else
        text->SetText(value);
}

void MusicLoadPanel::RequestCover(const MusicData& data) {
    // A device song has id 0 and keeps the icon already on the image.
    if (data.id <= 0 || !m_Ctrl->MusicIconImage) return;
    const engine::SpritePtr& shown = m_Ctrl->MusicIconImage->GetSprite();
    const std::string id = std::to_string(data.id);
    if (shown && shown->Name().find(id) != std::string::npos) return;
    const MusicData* song = MusicListDataMgr::Instance()->GetMusicDataById(data.id);
    if (!song || song->cover == 0) return;
    NetworkManager* net = NetworkManager::Instance();
    if (!net) return;
    // The callback holds a raw this, so it first locks this weak pointer, which expires with the
    // panel. The number covers a panel that still exists: the first open makes it 1 and the close
    // 2, so a cover requested under 1 is dropped.
    std::weak_ptr<int> opening = m_Opening;
    int thisOpening = *m_Opening;
    net->LoadMusicIcon(data.id, engine::Action<std::shared_ptr<engine::Sprite>>::FromLambda(
                                    [this, opening, thisOpening](std::shared_ptr<engine::Sprite> cover) {
                                        // Not for a panel that has gone, closed or opened for another song.
                                        auto alive = opening.lock();
                                        if (!alive || *alive != thisOpening || !cover || !m_Ctrl) return;
                                        if (m_Ctrl->MusicIconImage) m_Ctrl->MusicIconImage->SetSprite(cover);
                                    }));
}

void MusicLoadPanel::Close(engine::Action<> callBack) {
    UIManager* mgr = m_UIMgr();
    bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::Close(std::move(callBack));
    // The clean-up runs only when this call took the panel from open to closed.
    if (!wasOpen || mgr->IsOpen(this)) return;
    ++*m_Opening;
    // The next OnOpen reads m_SourceIcon from this image, so a cover left here would become the
    // source icon.
    if (m_Ctrl && m_Ctrl->MusicIconImage) m_Ctrl->MusicIconImage->SetSprite(m_SourceIcon);
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::MakeAction<&MusicLoadPanel::RotateIcon>(this));
        timers->RemoveTask(engine::MakeAction<&MusicLoadPanel::UpdateLoading>(this));
        // Closing while the notice shows must cancel this one too, or the main panel would open
        // later from a screen already gone.
        timers->RemoveTask(engine::MakeAction<&MusicLoadPanel::LeaveFailedLoad>(this));
    }
    ShowNotice(false);
    if (BrovikADManager::instance) BrovikADManager::instance->HideMRECView();
}

void MusicLoadPanel::ShowNotice(bool on) {
    m_LoadFailed = on;
    engine::Text* text = m_Ctrl ? m_Ctrl->ProgressNumText : nullptr;
    if (!text) return;
    // The progress line is one line; a notice may need two in some languages.
    text->SetHorizontalOverflow(on ? engine::Text::HorizontalOverflow::Wrap : engine::Text::HorizontalOverflow::Overflow);
    text->SetVerticalOverflow(on ? engine::Text::VerticalOverflow::Overflow : engine::Text::VerticalOverflow::Truncate);
}

void MusicLoadPanel::OnLoadFailed() {
    UIManager* mgr = m_UIMgr();
    if (!mgr || !mgr->IsOpen(this)) return;
    ShowNotice(true);
    if (TimeMgr* timers = TimeMgr::Instance()) {
        // Left running, UpdateLoading would write the word and dots over the notice within 0.1 s.
        timers->RemoveTask(engine::MakeAction<&MusicLoadPanel::UpdateLoading>(this));
        timers->AddTask(kLoadFailedNoticeSeconds, false, engine::MakeAction<&MusicLoadPanel::LeaveFailedLoad>(this));
    }
    m_ProgressText = LocalTextCommon::TextInPlayerLanguage(LocalTextCommon::FindRow(kLangSongCannotPlay), kLangSongCannotPlay)
                         .value_or("This song can't be played.");
    if (m_Ctrl && m_Ctrl->ProgressNumText) m_Ctrl->ProgressNumText->SetText(m_ProgressText);
}

// Back where the player chooses songs: the main panel, and over it the device-music list for a
// device song (the only place one is chosen; a replay from the settlement chose it there too).
void MusicLoadPanel::LeaveFailedLoad() {
    UIManager* mgr = m_UIMgr();
    // Without a param this is false, and only the main panel opens.
    const bool deviceSong = m_Param && m_Param->Data.id == 0;
    Close();
    if (!mgr) return;
    mgr->OpenPanelByName(UIConst::UIMainPanel);
    if (deviceSong) mgr->OpenPanelByName(UIConst::LocalSearchPanel);
}

void MusicLoadPanel::LoadingProgress(float num) {
    m_ProgressText = LoadingText::Progress(num);
    if (m_Ctrl && m_Ctrl->ProgressRect && m_Ctrl->ProgressBgRect) {
        float height = m_Ctrl->ProgressRect->SizeDelta().y;
        // Only the width follows progress: a background 400 wide and num 0.25 give 100, with the
        // height kept.
        m_Ctrl->ProgressRect->SetSizeDelta({m_Ctrl->ProgressBgRect->Rect().width * num, height});
    }
    // Redraws at once instead of waiting for the timer, so each progress event also moves the dots
    // on by one.
    UpdateLoading();
}

void MusicLoadPanel::UpdateLoading() {
    m_StrIndex = LoadingText::NextIndex(m_StrIndex, m_StrMaxLength);
    if (m_Ctrl && m_Ctrl->ProgressNumText)
        m_Ctrl->ProgressNumText->SetText(
            LoadingText::Status(m_StrIndex, m_ProgressText, LoadingText::WordInPlayerLanguage()));
}

void MusicLoadPanel::RotateIcon() {
    // Clockwise as seen by the player, like the start-up spinner.
    if (m_Ctrl && m_Ctrl->MusicIconImage) m_Ctrl->MusicIconImage->GetTransform().Rotate(glm::vec3(0.0f, 0.0f, -1.0f));
}

void MusicLoadPanel::OnChangeDefaultLevel(int) { LoadingProgress(0.0f); }

// NetworkManager broadcasts the last progress just before the finish event, so the bar is already
// full when this runs.
void MusicLoadPanel::OnCloseLoadingPanel() { Close(engine::MakeAction<&MusicLoadPanel::HandOver>(this)); }

void MusicLoadPanel::HandOver() {
    // With no handler set or no param the panel still closes, and nothing opens after it.
    if (OpenPlayingPanel && m_Param) OpenPlayingPanel(m_Param->Data);
}

}  // namespace dravo
