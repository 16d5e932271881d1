/*
 * Carries the rating panel from opening to closing. The controller keeps the star paths from the
 * template and resolves them in Awake; OnOpen then takes the close action, clears the stars and
 * binds the taps. A tap on a star goes through OnStarToggle to OnStar, which ends in Close, as the
 * two buttons do. OnOpen and Close both note whether the panel was open before calling the base
 * class, so setup and teardown run once per opening.
 */
#include "screens/EvaluationPanel.h"

#include "bridge/BrovikADManager.h"
#include "bridge/BrovikToolsManager.h"
#include "core/PathConfig.h"
#include "core/UIConst.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "screens/SettingTypes.h"
#include "ui/ButtonTransition.h"
#include "ui/LayoutMirror.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"
#include "ui/UINodeRef.h"

namespace dravo {

EvaluationPanelCtrl::EvaluationPanelCtrl(const nlohmann::json& f) : UIBasePanelCtrl(f) {
    Bind("CloseBtn", CloseBtn);
    Bind("NotNowBtn", NotNowBtn);
    // Only the paths are kept here, for Awake to look up. A value that is not an array, or an
    // entry that is not a string, is passed over.
    if (auto it = f.find("StarToggleList"); it != f.end() && it->is_array())
        for (const auto& p : *it)
            if (p.is_string()) m_StarPaths.push_back(p.get<std::string>());
}

void EvaluationPanelCtrl::Awake() {
    UIBasePanelCtrl::Awake();
    StarToggleList.clear();
    // A path without a ButtonTransition is skipped and later stars move down one index. With four
    // of five found, the highest index is 3, below m_StarNum, so the store page could not be
    // reached.
    for (const std::string& path : m_StarPaths)
        if (auto* star = UINodeRef::As<ButtonTransition>(UINodeRef::Find(GetGameObject(), path))) StarToggleList.push_back(star);
}

// The component types are registered before the template is asked for.
EvaluationPanel::EvaluationPanel(UIOpenParameterPtr param)
    : UIBasePanel(UIConst::EvaluationPanel, (RegisterSettingTypes(), std::move(param))) {}

void EvaluationPanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    // Read before the base call, which may change the answer. A repeated OnOpen on an open panel
    // then leaves the lit stars, the close action and the bindings alone.
    const bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<EvaluationPanelCtrl>();
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    // A parameter is for one opening: the settings page opens the panel without one.
    auto p = std::dynamic_pointer_cast<EvaluationPanelParam>(param ? param : mOpenParam);
    // Without a parameter of this type the action is emptied, so one from an earlier opening
    // cannot run.
    m_CloseAction = p ? p->CloseAction : engine::Action<>{};
    // If it stayed, the fallback above would hand it to a later opening that brings none.
    mOpenParam.reset();
    // In Arabic the stars fill from the right and the close button sits at the left.
    if (engine::Transform* card = m_Ctrl->GetTransform().Find("Card")) FollowWritingDirection(card->GetGameObject(), m_Mirrored);
    // Every opening starts with no star lit.
    for (ButtonTransition* star : m_Ctrl->StarToggleList) star->OnSetBtnStyle(false);
    Bind(true);
    if (BrovikADManager* ads = BrovikADManager::instance) ads->ShowBannerView();
}


void EvaluationPanel::Bind(bool bind) {
    if (!m_Ctrl || m_Bound == bind) return;
    m_Bound = bind;
    const auto close = engine::MakeAction<&EvaluationPanel::OnCloseBtn>(this);
    const auto star = engine::MakeAction<&EvaluationPanel::OnStarToggle>(this);
    if (bind) {
        UIEvent::AddListener(m_Ctrl->CloseBtn, EventTriggerType::PointerClick, close);
        UIEvent::AddListener(m_Ctrl->NotNowBtn, EventTriggerType::PointerClick, close);
        for (ButtonTransition* t : m_Ctrl->StarToggleList) UIEvent::AddListener(t, EventTriggerType::PointerClick, star);
    } else {
        UIEvent::RemoveListener(m_Ctrl->CloseBtn, EventTriggerType::PointerClick, close);
        UIEvent::RemoveListener(m_Ctrl->NotNowBtn, EventTriggerType::PointerClick, close);
        for (ButtonTransition* t : m_Ctrl->StarToggleList) UIEvent::RemoveListener(t, EventTriggerType::PointerClick, star);
    }
}

// All stars share this handler, so the tapped one must be worked out from the event. The three
// objects are tried in order and the first match wins; with no match nothing happens and the panel
// stays open.
void EvaluationPanel::OnStarToggle(engine::PointerEventData& e) {
    if (!m_Ctrl) return;
    // The star is found by the name of the object the tap landed on, or of one of its parents.
    for (engine::GameObject* hit : {e.pointerPress, e.rawPointerPress, e.pointerCurrentRaycast}) {
        // The tap may land on a graphic inside the star, so the search climbs until a name fits.
        for (engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->GetParent()) {
            const std::string& name = t->GetGameObject()->Name();
            for (size_t k = 0; k < m_Ctrl->StarToggleList.size(); ++k)
                if (m_Ctrl->StarToggleList[k]->GetGameObject()->Name() == name) return OnStar(static_cast<int>(k));
        }
    }
}

void EvaluationPanel::OnStar(int k) {
    if (!m_Ctrl || k < 0 || k >= static_cast<int>(m_Ctrl->StarToggleList.size())) return;
    // For k = 2, stars 0, 1 and 2 are lit and 3 and 4 are put out.
    for (size_t i = 0; i < m_Ctrl->StarToggleList.size(); ++i) m_Ctrl->StarToggleList[i]->OnSetBtnStyle(static_cast<int>(i) <= k);
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    // The store page needs both HasComment() to be true and k to be 4; a lower star is only lit
    // before the panel closes.
    if (save->HasComment() && k >= m_StarNum) {
        BrovikToolsManager::TurnToStoreDetail(PathConfig::StorePage());
        save->OnChangeHasComment();
    }
    Close();
}

void EvaluationPanel::Close(engine::Action<> callBack) {
    UIManager* mgr = m_UIMgr();
    // Taken before the base class closes the panel. A Close on a panel that was not open stops
    // after the base call, so the banner and the close action are left alone.
    const bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::Close(std::move(callBack));
    if (!wasOpen) return;
    Bind(false);
    if (BrovikADManager* ads = BrovikADManager::instance) ads->HideBannerView();
    // Last, and taken before it runs: what it opens (the chat notification) keeps its own banner.
    engine::Action<> action = std::move(m_CloseAction);
    // A moved-from action is not sure to be empty, so it is cleared before the call, which may
    // open this panel again.
    m_CloseAction = {};
    if (action) action();
}

}  // namespace dravo
