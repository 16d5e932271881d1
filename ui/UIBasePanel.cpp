/*
 * Loads a panel's template, keeps one copy of it, and shows or hides that copy by moving it
 * between two roots and two layers. The constructor starts the load; OnPanelLoadComplete makes the
 * copy, runs OnInit and then opens the panel or parks it through PreOnOpen. OnOpen and Close use
 * the manager's stack of panels, and a close ends in DisableLayer and ResetPanel, at once or after
 * its tweens. Until the copy exists mPanelRoot is null, and opening or closing does nothing.
 */
#include "ui/UIBasePanel.h"

#include "core/ResourceMgr.h"
#include "core/Tools.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "ui/UIManager.h"

namespace dravo {

namespace {
constexpr const char* kCameraAdapter = "AdaptUICamera";
}

UIBasePanel::UIBasePanel(std::string UIName, UIOpenParameterPtr param)
    : mUiname(std::move(UIName)), mOpenParam(std::move(param)) {
    IResourceMgr* loader = ResourceMgr::GetManager(GlobalEnum::LoadType::Resource);
    if (!loader) {
        OnPanelLoadFailed();
        return;
    }
    std::weak_ptr<bool> alive = m_Alive;
    // Completion reaches the virtual OnInit and OnOpen. Subclass versions run only once the
    // subclass is constructed, so the load has to finish after this constructor returns.
    loader->LoadAsset<engine::GameObject>(
        mUiname,
        [this, alive](engine::GameObject* templateObject) {
            if (alive.lock()) OnPanelLoadComplete(templateObject);
        },
        false,
        engine::Action<>::FromLambda([this, alive] {
            if (alive.lock()) OnPanelLoadFailed();
        }));
}

UIBasePanel::~UIBasePanel() = default;

void UIBasePanel::StopTweens() {
    m_OpenSequence.Kill();
    m_CloseSequence.Kill();
}

void UIBasePanel::OnPanelLoadFailed() { Tools::Debug(GlobalEnum::DebugColor::Red, mUiname + "界面加载失败"); }

UIManager* UIBasePanel::m_UIMgr() const { return UIManager::Instance(); }

engine::Transform* UIBasePanel::PanelRootTransform() const { return mPanelRoot ? &mPanelRoot->GetTransform() : nullptr; }

int UIBasePanel::SortingOrder() const {
    return mCtrlBase && mCtrlBase->ctrlCanvas ? mCtrlBase->ctrlCanvas->SortingOrder() : 0;
}

float UIBasePanel::CcanvasHeight() const {
    return mCtrlBase && mCtrlBase->ctrlCanvas ? mCtrlBase->ctrlCanvas->PixelRect().height : 0.0f;
}

void UIBasePanel::OnPanelLoadComplete(engine::GameObject* templateObject) {
    UIManager* mgr = m_UIMgr();
    if (!templateObject || !mgr) {
        OnPanelLoadFailed();
        return;
    }
    if (mPanelRoot) return;  // the copy is made once
    // Copied asleep, so its components wake under the panel's name, with a ctrl, and awake even when
    // the template's root is stored inactive. Not yet shown: a template whose root sits on the open
    // layer must still open below.
    const bool active = templateObject->ActiveSelf();
    // The template belongs to the loader, so its active flag is changed just for the copying and
    // then put back.
    templateObject->SetActive(false);
    mPanelRoot = engine::Instantiate(*templateObject, mgr->m_2DUIRoot);
    templateObject->SetActive(active);
    mPanelRoot->SetName(mUiname);
    mPanelRoot->SetLayer(UIManager::HiddenLayer());
    if (!mPanelRoot->GetComponent<UIBasePanelCtrl>()) {
        engine::Log::Warning(mUiname + ": the template's root has no panel ctrl; a plain one is used");
        mPanelRoot->AddComponent<UIBasePanelCtrl>();
    }
    mPanelRoot->SetActive(true);
    mCtrlBase = mPanelRoot->GetComponent<UIBasePanelCtrl>();
    OnInit();
    // A panel without m_PreLoad opens at once with the constructor's parameter, and its
    // PreOpenAction is dropped without being run. A pre-loaded one is parked first and opens on a
    // later OnOpen.
    if (!mCtrlBase->m_PreLoad || mIsPreOpen) {
        OnOpen(mOpenParam);
        PreOpenAction = {};
    } else {
        PreOnOpen();
        Tools::Notify(PreOpenAction);
    }
}

void UIBasePanel::OnInit() {
    UIManager* mgr = m_UIMgr();
    if (engine::Canvas* canvas = mCtrlBase ? mCtrlBase->ctrlCanvas : nullptr) {
        canvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCameraName(mgr && mgr->GetCamera() ? mgr->GetCamera()->Name() : std::string());
        canvas->SetPixelPerfect(false);
        // Lets the canvas use the sorting order that OnOpen gives it instead of its parent's.
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName(ToString(GlobalEnum::EntityLayer::UI));
        canvas->SetPlaneDistance(5.0f);
    }
    if (mCtrlBase && mCtrlBase->m_NeedAdapt) {
        // The adapter belongs to the screen-fit code; it is looked up by name so either can be built alone.
        if (engine::ComponentRegistry::Contains(kCameraAdapter))
            engine::ComponentRegistry::Create(*mPanelRoot, kCameraAdapter);
        else
            Tools::Debug(GlobalEnum::DebugColor::Yellow, mUiname + ": no " + kCameraAdapter);
    }
}

void UIBasePanel::OnOpen(UIOpenParameterPtr) {
    UIManager* mgr = m_UIMgr();
    // The base ignores the parameter's content; a subclass reads it in its own override. That
    // override also runs when this line returns early, so it must check for its ctrl.
    if (!mPanelRoot || !mgr || mgr->IsOpen(this)) return;
    // A top panel takes a fixed order and stays off the manager's stack; the others get their
    // order from the manager and are pushed.
    if (mCtrlBase->m_ShowTop) {
        mCtrlBase->ctrlCanvas->SetSortingOrder(999);
    } else {
        mCtrlBase->ctrlCanvas->SetSortingOrder(mgr->GetPlayerIndex());
        mgr->PushPanel(this);
    }
    mPanelRoot->SetActive(true);
    mPanelRoot->SetLayer(UIManager::OpenLayer());
    SetParent(mPanelRoot->GetTransform(), mgr->m_2DUIRoot);
    if (mCtrlBase->m_Mask) mgr->SetMask(&mPanelRoot->GetTransform());
    ResetPanel();
    // Leaves a new, empty sequence, so open tweens are added after this call. It is paused and
    // nothing in this class plays it: whoever adds the tweens starts it.
    InitOpenTween();
}

void UIBasePanel::PreOnOpen() {
    UIManager* mgr = m_UIMgr();
    mIsPreOpen = true;
    if (mgr) SetParent(mPanelRoot->GetTransform(), mgr->m_DisUIRoot);
    // SetParent above also clears the local placement, while DisableLayer changes just the parent,
    // the layer and the ctrl's state.
    DisableLayer();
}

void UIBasePanel::InitOpenTween() {
    m_OpenSequence.Kill();
    m_OpenSequence = engine::Tweens::CreateSequence();
    m_OpenSequence.Pause();
}

void UIBasePanel::InitCloseTween() {
    m_CloseSequence.Kill();
    m_CloseSequence = engine::Tweens::CreateSequence();
    m_CloseSequence.Pause();
}

engine::Sequence UIBasePanel::AppendOpenTween(const engine::TweenRef& t) {
    m_OpenSequence.Insert(0.0f, t);
    return m_OpenSequence;
}

engine::Sequence UIBasePanel::JoinOpenTween(const engine::TweenRef& t) {
    m_OpenSequence.Insert(0.0f, t);
    return m_OpenSequence;
}

engine::Sequence UIBasePanel::AppendCloseTween(const engine::TweenRef& t) {
    // Inserting at 0 starts the tweens together: two of 0.2 and 0.5 seconds make a close of 0.5
    // seconds.
    m_CloseSequence.Insert(0.0f, t);
    // Makes Close wait for the sequence. Nothing in this class clears the flag, so later closes
    // also take the animated route, with the tweens added for that close.
    m_CustomCloseSequence = true;
    return m_CloseSequence;
}

void UIBasePanel::OnPreClose() {
    InitCloseTween();
    UIManager* mgr = m_UIMgr();
    // Close pops this panel before calling here, so the top is the panel beneath it.
    UIBasePanel* top = mgr ? mgr->GetTopPanel() : nullptr;
    if (top && top->Ctrl() && top->Ctrl()->m_AlwaysShow && top->Ctrl()->m_Mask)
        mgr->SetMask(top->PanelRootTransform());
}

void UIBasePanel::Close(engine::Action<> callBack) {
    UIManager* mgr = m_UIMgr();
    if (!mPanelRoot || !mgr) return;  // nothing shown yet
    // As with the return above, callBack is not called when the close is refused.
    if (mCtrlBase->m_AlwaysShow) return;
    mgr->PopPanel(this);
    OnPreClose();
    // The panel moves to the parking root but keeps the open layer, which keeps it drawn while the
    // close tweens run; DisableLayer hides it afterwards.
    SetParent(mPanelRoot->GetTransform(), mgr->m_DisUIRoot);
    if (m_CustomCloseSequence) {
        std::weak_ptr<bool> alive = m_Alive;
        // On this route callBack runs before the panel is hidden and reset; FinishClose runs it
        // after both.
        m_CloseSequence.OnComplete([this, alive, callBack] {
            if (!alive.lock()) return;
            Tools::Notify(callBack);
            DisableLayer();
            ResetPanel();
        });
        m_CloseSequence.Play();
        return;
    }
    FinishClose(callBack);
}

void UIBasePanel::FinishClose(const engine::Action<>& callBack) {
    DisableLayer();
    ResetPanel();
    Tools::Notify(callBack);
}

void UIBasePanel::SetParent(engine::Transform& node, engine::Transform* parent) {
    node.SetParent(parent, false);
    node.SetLocalPosition(glm::vec3(0.0f));
    node.SetLocalScale(glm::vec3(1.0f));
    // The quaternion takes w first, so these values mean no rotation.
    node.SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void UIBasePanel::DisableLayer() {
    if (!mPanelRoot) return;
    mPanelRoot->SetLayer(UIManager::HiddenLayer());
    if (UIManager* mgr = m_UIMgr()) mPanelRoot->GetTransform().SetParent(mgr->m_DisUIRoot, false);
    // Subscriptions made through the ctrl end here, so a panel has to subscribe again each time it
    // opens.
    if (mCtrlBase) mCtrlBase->Disabled();
}

}  // namespace dravo
