#pragma once
// The logic of one panel: a plain object bound to the template named by its constructor. The template
// loads asynchronously once; the panel then keeps its copy for good and shows and hides it as it is
// opened and closed. Subclasses pass their template name and react in the virtual steps:
//
//     class ShopPanel : public UIBasePanel {
//     public:
//         explicit ShopPanel(UIOpenParameterPtr p) : UIBasePanel("ShopPanel", std::move(p)) {}
//         void OnOpen(UIOpenParameterPtr p) override {
//             UIBasePanel::OnOpen(p);
//             if (auto* ctrl = GetCtrl<ShopPanelCtrl>()) ...  // fill the widgets, subscribe through ctrl
//         }
//     };
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/tween/Tween.h"
#include "ui/UIBasePanelCtrl.h"
#include "ui/UIOpenParameterBase.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace dravo {

class UIManager;

class UIBasePanel {
public:
    UIBasePanel(std::string UIName, UIOpenParameterPtr param);
    virtual ~UIBasePanel();
    UIBasePanel(const UIBasePanel&) = delete;
    UIBasePanel& operator=(const UIBasePanel&) = delete;

    // Once, when the template's copy is in place: the canvas set up for the UI camera.
    virtual void OnInit();
    // Shows the panel above the others (or on top of everything). Nothing while the template is
    // loading or when the panel is already open.
    virtual void OnOpen(UIOpenParameterPtr param);
    // The first load of a pre-loaded panel: parked hidden, PreOpenAction then runs.
    virtual void PreOnOpen();
    // Back to the look of a fresh panel; called on every open and close. Nothing in the base.
    virtual void ResetPanel() {}
    virtual void InitOpenTween();
    virtual void InitCloseTween();
    // The first step of a close: a fresh close sequence, and the mask handed to the panel below
    // when that one always shows and wants the mask. Subclasses add their close tweens here.
    virtual void OnPreClose();
    // Hides the panel (not one that always shows), then calls callBack; with a close animation the
    // panel stays drawn until it ends.
    virtual void Close(engine::Action<> callBack = {});

    void OnPanelLoadComplete(engine::GameObject* templateObject);
    // Both add t to run alongside what is already in the sequence.
    engine::Sequence AppendOpenTween(const engine::TweenRef& t);
    engine::Sequence JoinOpenTween(const engine::TweenRef& t);
    engine::Sequence AppendCloseTween(const engine::TweenRef& t);
    // Under parent with local position zero, scale one and no rotation.
    static void SetParent(engine::Transform& node, engine::Transform* parent);
    // Parks the panel hidden on the "DisUI" root and releases its subscriptions.
    void DisableLayer();

    UIManager* m_UIMgr() const;
    engine::Transform* PanelRootTransform() const;
    engine::GameObject* PanelRoot() const { return mPanelRoot; }
    UIBasePanelCtrl* Ctrl() const { return mCtrlBase; }
    // The ctrl as the panel's own ctrl type; nothing before the template arrived or for another type.
    template <typename T>
    T* GetCtrl() const {
        return dynamic_cast<T*>(mCtrlBase);
    }
    bool Mask() const { return mCtrlBase && mCtrlBase->m_Mask; }
    int SortingOrder() const;
    float CcanvasHeight() const;
    bool mTop() const { return mCtrlBase && mCtrlBase->m_ShowTop; }
    const std::string& UIName() const { return mUiname; }
    const UIOpenParameterPtr& OpenParam() const { return mOpenParam; }
    bool IsPreOpen() const { return mIsPreOpen; }
    // Ends the open and close animations (the manager does it before it lets its panels go).
    void StopTweens();
    const engine::Sequence& OpenSequence() const { return m_OpenSequence; }
    const engine::Sequence& CloseSequence() const { return m_CloseSequence; }

    engine::Action<> PreOpenAction;

protected:
    engine::Sequence m_OpenSequence;
    engine::Sequence m_CloseSequence;
    bool m_CustomCloseSequence = false;
    engine::GameObject* mPanelRoot = nullptr;
    UIBasePanelCtrl* mCtrlBase = nullptr;
    std::string mUiname;
    UIOpenParameterPtr mOpenParam;
    bool mIsPreOpen = false;

private:
    void OnPanelLoadFailed();
    void FinishClose(const engine::Action<>& callBack);
    // Gone with the panel, so a late load or tween completion finds it missing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace dravo
