/*
 * Drives UIManager and the panel base class through opening, stacking, masking, closing and
 * preloading, using the probe panels. A panel is recorded as soon as it is requested, gets its
 * root when its template arrives, and is then moved under the open root and given a sorting order.
 * Closing moves the root under the hidden root and releases its subscriptions, but keeps the panel
 * for the next open. Tests therefore run frames after a first open, while a reopen can be checked
 * at once. One test leaves the usual fixture and builds the manager from a scene.
 */
#include "PanelTestSupport.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDriver.h"
#include "engine/assets/Template.h"

using namespace dravo;
using namespace paneltest;
using nlohmann::json;

namespace {

// The first sibling is drawn before the others, so a mask at index 0 lies behind the rest of the
// panel.
bool IsFirstChildOf(const engine::Image* mask, const engine::GameObject* parent) {
    const engine::Transform& t = mask->GetTransform();
    return t.GetParent() == &parent->GetTransform() && t.GetSiblingIndex() == 0;
}

}  // namespace

TEST_F(PanelTest, OpeningTwiceBeforeTheTemplateArrivesMakesOnePanelThatOpensOnceWithTheFirstParameter) {
    Template<1>();
    // No frame runs between the two requests, so the second one meets a panel that is recorded but
    // has no root yet. It must return that panel, and its parameter is dropped.
    auto first = mgr->OpenPanel<ProbePanel<1>>(std::make_shared<ProbeParam>("first"));
    auto second = mgr->OpenPanel<ProbePanel<1>>(std::make_shared<ProbeParam>("second"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(mgr->GetPanel<ProbePanel<1>>(), first) << "recorded before its template has loaded";
    EXPECT_EQ(first->PanelRoot(), nullptr);
    EXPECT_FALSE(mgr->IsOpen(first.get()));
    Load();
    ASSERT_NE(first->PanelRoot(), nullptr);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->opens, 1);
    EXPECT_EQ(first->titles, std::vector<std::string>{"first"});
    EXPECT_TRUE(mgr->IsOpen(first.get()));

    engine::GameObject* root = first->PanelRoot();
    EXPECT_EQ(root->Name(), "ProbePanel1");
    EXPECT_EQ(root->GetTransform().GetParent(), mgr->m_2DUIRoot);
    EXPECT_EQ(root->Layer(), engine::World::NameToLayer("UI2D"));
    EXPECT_TRUE(root->ActiveInHierarchy());
    engine::Canvas* canvas = first->Ctrl()->ctrlCanvas;
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->Mode(), engine::Canvas::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->SortingLayerName(), "UI");
    EXPECT_TRUE(canvas->OverrideSorting());
    EXPECT_FALSE(canvas->PixelPerfect());
    EXPECT_FLOAT_EQ(canvas->PlaneDistance(), 5.0f);
    EXPECT_EQ(first->Ctrl()->m_ReferenceResolution, glm::vec2(1024, 2048));
    EXPECT_FLOAT_EQ(first->CcanvasHeight(), 2048.0f);
}

TEST_F(PanelTest, CtrlFieldsBindToTheTemplateElementsByPathOrByName) {
    Template<1>();
    auto panel = Open<1>(std::make_shared<ProbeParam>("Hello"));
    auto* ctrl = panel->GetCtrl<ProbeCtrl>();
    ASSERT_NE(ctrl, nullptr);
    ASSERT_NE(ctrl->m_CloseBtn, nullptr);
    EXPECT_EQ(ctrl->m_CloseBtn->GetGameObject()->Name(), "CloseBtn");
    EXPECT_EQ(ctrl->m_CloseBtn->ID, 7);
    ASSERT_NE(ctrl->m_Title, nullptr) << "found by its name, two levels down";
    EXPECT_EQ(ctrl->m_Title->GetText(), "Hello");
    ASSERT_NE(ctrl->m_Frame, nullptr);
    EXPECT_EQ(ctrl->m_Frame->Name(), "Frame");
    EXPECT_TRUE(ctrl->UnboundFields().empty());

    // A path to nothing, and a node without the component asked for.
    engine::LogCapture log;
    engine::AssetLoader::Instance().RegisterTemplate(
        ProbePanel<2>::Name(), [] {
            json t = PanelTemplate(ProbePanel<2>::Name());
            // Component 1 is the ctrl, and the path names a child that Frame does not have.
            t["components"][1]["m_CloseBtn"] = "Frame/Nothing";
            // An explicit path takes the place of the search by name. Frame exists but has an
            // Image and no Text, so this is a wrong kind and not a missing element.
            t["components"][1]["m_Title"] = "Frame";
            return t.dump();
        }());
    auto broken = Open<2>();
    auto* bad = broken->GetCtrl<ProbeCtrl>();
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->m_CloseBtn, nullptr);
    EXPECT_EQ(bad->m_Title, nullptr);
    // Names come in the order in which the ctrl binds its fields; m_Frame is absent because its
    // path is untouched.
    EXPECT_EQ(bad->UnboundFields(), (std::vector<std::string>{"m_CloseBtn", "m_Title"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ProbePanel2: m_CloseBtn finds no element"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ProbePanel2: m_Title names an element of the wrong kind"));
    EXPECT_TRUE(mgr->IsOpen(broken.get())) << "a panel with missing widgets still opens";
}

TEST_F(PanelTest, StackedPanelsDrawStepApartAndTopMostPanelsStayOutOfTheStack) {
    Template<1>();
    Template<2>();
    Template<3>();
    Template<4>(json{{"m_ShowTop", true}});
    auto a = Open<1>();
    auto b = Open<2>();
    EXPECT_EQ(a->SortingOrder(), 0);
    // Each stacked panel draws one Step, which is 5, above the previous one: the first at 0, the
    // second at 5.
    EXPECT_EQ(b->SortingOrder(), UIManager::Step);
    EXPECT_EQ(mgr->GetTopPanel(), b.get());

    auto top = Open<4>();
    EXPECT_EQ(top->SortingOrder(), 999);
    EXPECT_TRUE(top->mTop());
    EXPECT_EQ(mgr->GetTopPanel(), b.get()) << "a top-most panel is not stacked";
    // Two stacked panels have used 0 and 5, so the next order is 10. The top-most panel took a
    // fixed 999 and did not advance this.
    EXPECT_EQ(mgr->GetPlayerIndex(), 10);

    auto c = Open<3>();
    EXPECT_EQ(c->SortingOrder(), 10);
    // Closing a panel that is not the top leaves the stack as it is.
    b->Close();
    // The panel counts as closed although its entry stays in the stack, which now reads a, b, c.
    EXPECT_FALSE(mgr->IsOpen(b.get()));
    EXPECT_EQ(mgr->GetTopPanel(), c.get());
    c->Close();
    // Closing c takes one entry off and uncovers b, even though b is no longer open.
    EXPECT_EQ(mgr->GetTopPanel(), b.get()) << "the stale entry stays until it is the top and closed again";
    // A second close of a panel that is already closed still removes its entry when that entry is
    // on top, which leaves a.
    b->Close();
    EXPECT_EQ(mgr->GetTopPanel(), a.get());

    // Open A, open B, close B, open C: C draws 5 above A.
    mgr->OpenPanel<ProbePanel<3>>();
    // Only a is below, so c moves from 10 to 5: the order is worked out anew at each open.
    EXPECT_EQ(c->SortingOrder(), UIManager::Step);
    EXPECT_EQ(c->inits, 1) << "the same copy is reused";
    // The top-most panel has no entry, so closing it must not take c off the stack.
    top->Close();
    EXPECT_EQ(mgr->GetTopPanel(), c.get());
}

TEST_F(PanelTest, TheMaskGoesBehindPanelsThatWantItAndBackToAnAlwaysShownPanelBelow) {
    Template<1>(json{{"m_Mask", true}, {"m_AlwaysShow", true}});
    Template<2>(json{{"m_Mask", true}});
    Template<3>();
    engine::Image* mask = mgr->Mask();
    ASSERT_NE(mask, nullptr);

    auto base = Open<1>();
    EXPECT_TRUE(IsFirstChildOf(mask, base->PanelRoot()));
    auto popup = Open<2>();
    EXPECT_TRUE(IsFirstChildOf(mask, popup->PanelRoot()));
    engine::RectTransform* rt = engine::RectTransform::Of(mask->GetGameObject());
    // Anchors at opposite corners with a zero size delta make the mask fill its parent whatever
    // the parent's size. Moving it between panels must keep these values.
    EXPECT_EQ(rt->AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(rt->AnchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(rt->SizeDelta(), glm::vec2(0, 0));
    // Brings the layout up to date without running a frame, so that the world rectangle can be
    // read now.
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(rt->WorldRect().width, 1024.0f);
    EXPECT_FLOAT_EQ(rt->WorldRect().height, 2048.0f);

    auto plain = Open<3>();
    EXPECT_TRUE(IsFirstChildOf(mask, popup->PanelRoot())) << "a panel without the mask leaves it where it is";
    plain->Close();

    popup->Close();
    // The panel below both wants the mask and always shows, so the mask goes back behind it
    // instead of being hidden with the closed popup.
    EXPECT_TRUE(IsFirstChildOf(mask, base->PanelRoot()));
    EXPECT_TRUE(mask->GetGameObject()->ActiveInHierarchy());

    // A panel that always shows cannot be closed, and its callback does not run.
    bool called = false;
    base->Close(engine::Action<>::FromLambda([&] { called = true; }));
    EXPECT_TRUE(mgr->IsOpen(base.get()));
    EXPECT_FALSE(called);
    EXPECT_EQ(mgr->GetTopPanel(), base.get());
}

TEST_F(PanelTest, ClosingHidesTheRootAndReleasesSubscriptionsBeforeTheCallbackAndReopeningReusesIt) {
    Template<1>();
    auto panel = Open<1>(std::make_shared<ProbeParam>("one"));
    engine::GameObject* root = panel->PanelRoot();
    EventManager::OnChangeDiamondNotify.BroadCastEvent();
    EXPECT_EQ(panel->diamondNotices, 1);
    EXPECT_EQ(EventManager::OnChangeDiamondNotify.HandlerCount(), 1u);

    bool called = false;
    // The checks stand inside the callback because they concern the state at that moment: hidden,
    // moved and unsubscribed already. The flag afterwards proves that they ran.
    panel->Close(engine::Action<>::FromLambda([&] {
        called = true;
        EXPECT_FALSE(root->ActiveSelf());
        EXPECT_EQ(root->Layer(), engine::World::NameToLayer("DisUI"));
        EXPECT_EQ(root->GetTransform().GetParent(), mgr->m_DisUIRoot);
        EXPECT_EQ(EventManager::OnChangeDiamondNotify.HandlerCount(), 0u);
    }));
    EXPECT_TRUE(called);
    EXPECT_FALSE(mgr->IsOpen(panel.get()));
    EventManager::OnChangeDiamondNotify.BroadCastEvent();
    EXPECT_EQ(panel->diamondNotices, 1) << "a closed panel hears nothing";
    EXPECT_EQ(panel->resets, 2) << "once on open, once on close";

    // No frames are needed here, since the root exists from the first open and the panel is shown
    // within the call.
    auto again = mgr->OpenPanel<ProbePanel<1>>(std::make_shared<ProbeParam>("two"));
    EXPECT_EQ(again, panel);
    EXPECT_EQ(panel->PanelRoot(), root);
    EXPECT_EQ(panel->inits, 1);
    EXPECT_EQ(panel->titles, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_EQ(root->GetTransform().GetParent(), mgr->m_2DUIRoot);
    EventManager::OnChangeDiamondNotify.BroadCastEvent();
    EXPECT_EQ(panel->diamondNotices, 2);
    EXPECT_EQ(EventManager::OnChangeDiamondNotify.HandlerCount(), 1u) << "one subscription per open";
    // Would be 2 if the handle released by the first close were still listed beside the new one.
    EXPECT_EQ(panel->Ctrl()->ReleaseIDList().size(), 1u) << "released handles are not kept";

    // Opening an open panel does nothing more.
    mgr->OpenPanel<ProbePanel<1>>();
    // The probe's own count stays at 2 because OnOpen sees that the panel is open and returns
    // before counting or subscribing.
    EXPECT_EQ(panel->opens, 2);
    EXPECT_EQ(EventManager::OnChangeDiamondNotify.HandlerCount(), 1u);
}

TEST_F(PanelTest, TheCloseButtonClosesThePanelThroughTheEventSystem) {
    Template<1>();
    auto panel = Open<1>();
    engine::UIDriver driver;
    ASSERT_TRUE(driver.Tap("ProbePanel1/Frame/CloseBtn"));
    LoopFrames(3);
    EXPECT_FALSE(mgr->IsOpen(panel.get()));
    // The button still exists under the hidden root, but a lookup by path does not return it while
    // the panel is closed.
    EXPECT_EQ(engine::UIDriver::Find("ProbePanel1/Frame/CloseBtn"), nullptr);

    // Reopened, the button works again: the listener was removed on close and added on open.
    mgr->OpenPanel<ProbePanel<1>>();
    auto* close = panel->GetCtrl<ProbeCtrl>()->m_CloseBtn;
    // A count of 2 would mean that the first listener had outlived the close, and one tap would
    // then close twice.
    ASSERT_EQ(UIEvent::Get(close->GetGameObject())->OnPointerClickrNotify.Count(), 1u);
    ASSERT_TRUE(driver.Tap(close->GetGameObject()));
    LoopFrames(3);
    EXPECT_FALSE(mgr->IsOpen(panel.get()));
}

namespace {
// Fades its frame out on close.
class FadingPanel : public ProbePanelBase {
public:
    // Shares the name ProbePanel1, so it loads the template registered by Template<1>.
    explicit FadingPanel(UIOpenParameterPtr p) : ProbePanelBase("ProbePanel1", std::move(p)) {}
    void OnPreClose() override {
        ProbePanelBase::OnPreClose();
        // Appending a tween during OnPreClose is what delays the hiding. The fade takes 0.5 s,
        // which is 30 frames.
        if (fadeOnClose)
            AppendCloseTween(engine::Tweens::To([this] { return fade; }, [this](float v) { fade = v; }, 0.0f, 0.5f));
    }
    float fade = 1.0f;
    bool fadeOnClose = true;
};
}  // namespace

TEST_F(PanelTest, ACloseAnimationKeepsThePanelDrawnUntilItEndsThenTheCallbackRunsBeforeHiding) {
    Template<1>();
    auto panel = mgr->OpenPanel<FadingPanel>();
    Load();
    engine::GameObject* root = panel->PanelRoot();
    ASSERT_NE(root, nullptr);
    std::vector<std::string> order;
    panel->Close(engine::Action<>::FromLambda([&] {
        order.push_back(root->ActiveSelf() ? "callback while shown" : "callback after hiding");
    }));
    // With a close tween running, Close returns before the callback has run.
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(root->ActiveInHierarchy()) << "still drawn while it fades";
    // The root is reparented and leaves the stack at once; just its hiding waits for the tween, so
    // a panel under the hidden root may still be drawn.
    EXPECT_EQ(root->GetTransform().GetParent(), mgr->m_DisUIRoot);
    EXPECT_EQ(mgr->GetTopPanel(), nullptr);
    // Fifteen of the 30 frames leave the fade partway. The 20 that follow bring the total to 35,
    // safely past the end.
    Frames(15);
    EXPECT_GT(panel->fade, 0.0f);
    EXPECT_LT(panel->fade, 1.0f);
    EXPECT_TRUE(order.empty());
    Frames(20);
    EXPECT_FLOAT_EQ(panel->fade, 0.0f);
    // The opposite order to a close without animation, where the callback finds the root already
    // hidden. A callback must not rely on either state for panels in general.
    EXPECT_EQ(order, std::vector<std::string>{"callback while shown"});
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(root->Layer(), engine::World::NameToLayer("DisUI"));
    EXPECT_EQ(EventManager::OnChangeDiamondNotify.HandlerCount(), 0u);

    // Once a panel has animated its close, a close without tweens still finishes (on the next frame).
    panel->fadeOnClose = false;
    mgr->OpenPanel<FadingPanel>();
    ASSERT_TRUE(mgr->IsOpen(panel.get()));
    int closed = 0;
    panel->Close(engine::Action<>::FromLambda([&] { ++closed; }));
    // The callback is not expected inside Close here, so frames are run before the count is read.
    Frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(PanelTest, APreLoadedPanelArrivesHiddenAndShowsOnItsFirstOpen) {
    Template<1>(json{{"m_PreLoad", true}});
    Template<2>();
    auto below = Open<2>();
    int ready = 0;
    auto panel = mgr->PreOpenPanel<ProbePanel<1>>(engine::Action<>::FromLambda([&] { ++ready; }));
    Load();
    ASSERT_NE(panel->PanelRoot(), nullptr);
    // The callback reports that the template has arrived and been initialised. It belongs to the
    // preload, which is why the later open leaves the count at 1.
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(panel->IsPreOpen());
    EXPECT_EQ(panel->opens, 0);
    EXPECT_EQ(panel->inits, 1);
    EXPECT_FALSE(panel->PanelRoot()->ActiveSelf());
    EXPECT_EQ(panel->PanelRoot()->GetTransform().GetParent(), mgr->m_DisUIRoot);
    EXPECT_FALSE(mgr->IsOpen(panel.get()));
    // A preloaded panel takes no place in the stack, so it gets its order at its first real open:
    // 5, one step above the panel below.
    EXPECT_EQ(mgr->GetTopPanel(), below.get());

    mgr->OpenPanel<ProbePanel<1>>(std::make_shared<ProbeParam>("now"));
    EXPECT_TRUE(mgr->IsOpen(panel.get()));
    EXPECT_EQ(panel->SortingOrder(), UIManager::Step);
    EXPECT_EQ(panel->titles, std::vector<std::string>{"now"});
    EXPECT_EQ(ready, 1);
}

TEST_F(PanelTest, APanelWhoseTemplateFailsToLoadStaysRecordedAndNeverShows) {
    // No template is registered for number 9, so the load fails and the panel keeps a null root.
    auto panel = mgr->OpenPanel<ProbePanel<9>>();
    Load();
    EXPECT_EQ(panel->PanelRoot(), nullptr);
    // The record survives the failure, so asking again gives the same object and not a second
    // panel.
    EXPECT_EQ(mgr->OpenPanel<ProbePanel<9>>(), panel);
    Load();
    EXPECT_EQ(panel->PanelRoot(), nullptr);
    EXPECT_EQ(mgr->GetTopPanel(), nullptr);
    panel->Close();  // nothing to close
    // Without a root, Close must end before ResetPanel is reached.
    EXPECT_EQ(panel->resets, 0);
}

TEST_F(PanelTest, DisableLayerParksTheRootHiddenWhereverItWas) {
    Template<1>();
    auto panel = Open<1>();
    engine::GameObject* root = panel->PanelRoot();
    // Called directly, without Close, to show that this step alone hides the root, changes its
    // layer and parent, and releases the subscriptions.
    panel->DisableLayer();
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(root->Layer(), UIManager::HiddenLayer());
    EXPECT_EQ(root->GetTransform().GetParent(), mgr->GetRootByType(GlobalEnum::CanvasType::DisUI));
    EXPECT_EQ(EventManager::OnChangeDiamondNotify.HandlerCount(), 0u);
    EXPECT_EQ(mgr->GetRootByType(GlobalEnum::CanvasType::UI2D), mgr->m_2DUIRoot);
    EXPECT_EQ(mgr->m_2DUIRoot->GetParent(), &mgr->GetTransform());
    EXPECT_EQ(mgr->m_DisUIRoot->GetParent(), &mgr->GetTransform());
}

TEST_F(PanelTest, TemplatesThatStoreTheRootHiddenOnTheOpenLayerOrWithoutACtrlStillOpen) {
    // The stored state is inactive and already on the layer of open panels, so neither flag can be
    // taken as a sign that the panel is open.
    json hidden = PanelTemplate(ProbePanel<1>::Name());
    hidden["active"] = false;
    hidden["layer"] = "UI2D";
    engine::AssetLoader::Instance().RegisterTemplate(ProbePanel<1>::Name(), hidden.dump());
    // This root has no components at all, so both the ctrl and the canvas must be added when it
    // loads.
    json bare = {{"name", ProbePanel<2>::Name()}, {"children", json::array({json{{"name", "Frame"}}})}};
    engine::AssetLoader::Instance().RegisterTemplate(ProbePanel<2>::Name(), bare.dump());
    engine::LogCapture log;
    auto a = Open<1>();
    auto b = Open<2>();
    EXPECT_TRUE(mgr->IsOpen(a.get()));
    // Only this panel's count is checked: the other one has a plain ctrl, so the probe's OnOpen
    // returns before counting.
    EXPECT_EQ(a->opens, 1);
    EXPECT_TRUE(a->PanelRoot()->ActiveInHierarchy());
    EXPECT_TRUE(mgr->IsOpen(b.get()));
    ASSERT_NE(b->Ctrl(), nullptr);
    ASSERT_NE(b->Ctrl()->ctrlCanvas, nullptr) << "a root without a canvas gets one";
    EXPECT_EQ(b->SortingOrder(), UIManager::Step);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ProbePanel2: the template's root has no panel ctrl; a plain one is used"));
    // Closed from the top down, so each close removes its own entry and the stack ends empty.
    b->Close();
    a->Close();
    EXPECT_EQ(mgr->GetTopPanel(), nullptr);
}

namespace {
using UIManagerWiringTest = UiTest;
}

TEST_F(UIManagerWiringTest, TheMainSceneWiresTheCameraMaskAndRootsByName) {
    // This fixture skips PanelTest's SetUp, which asks for the manager instance, so the scene can
    // bring its own. The component types then have to be registered here, before the scene is
    // instantiated.
    RegisterUIComponentTypes();
    engine::ComponentRegistry::Register<ProbeCtrl>("ProbeCtrl");
    // The manager's fields name objects that lie elsewhere in the scene, none of them its
    // children, so wiring them takes a search by name. Both roots start under UIRoot and the mask
    // starts inside the hidden one.
    const char* scene = R"({"name": "Main", "children": [
        {"name": "UICamera"},
        {"name": "UIRoot", "children": [{"name": "Open"}, {"name": "Hidden", "children": [
            {"name": "Dim", "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}]}]}]},
        {"name": "UIManager", "transform": {"position": [0, 0, 0]},
         "components": [{"type": "UIManager", "m_UICamera": "UICamera", "m_Mask": "Dim",
                         "m_2DUIRoot": "Open", "m_DisUIRoot": "Hidden"}]}]})";
    auto tmpl = engine::Template::Parse(scene, "Main");
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* main = tmpl->Instantiate();
    UIManager* mgr = UIManager::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->GetGameObject()->GetTransform().GetParent(), &main->GetTransform()) << "the scene's own manager";
    ASSERT_NE(mgr->GetCamera(), nullptr);
    EXPECT_EQ(mgr->GetCamera()->Name(), "UICamera");
    ASSERT_NE(mgr->Mask(), nullptr);
    EXPECT_EQ(mgr->Mask()->GetGameObject()->Name(), "Dim");
    ASSERT_NE(mgr->m_2DUIRoot, nullptr);
    EXPECT_EQ(mgr->m_2DUIRoot->GetGameObject()->Name(), "Open");
    EXPECT_EQ(mgr->m_DisUIRoot->GetGameObject()->Name(), "Hidden");
    // The roots were moved from UIRoot to the manager during wiring, which matches where they are
    // when no scene supplies them.
    EXPECT_EQ(mgr->m_2DUIRoot->GetParent(), &mgr->GetTransform());
    EXPECT_EQ(mgr->m_DisUIRoot->GetParent(), &mgr->GetTransform());

    engine::AssetLoader::Instance().RegisterTemplate(
        ProbePanel<1>::Name(), PanelTemplate(ProbePanel<1>::Name(), json{{"m_Mask", true}}).dump());
    auto panel = mgr->OpenPanel<ProbePanel<1>>();
    Frames(3);
    ASSERT_TRUE(mgr->IsOpen(panel.get()));
    EXPECT_EQ(panel->Ctrl()->ctrlCanvas->WorldCameraName(), "UICamera");
    // The mask wired from the scene is the one used: it has left Hidden for the panel that wants
    // it.
    EXPECT_EQ(mgr->Mask()->GetTransform().GetParent(), panel->PanelRootTransform());
}

namespace {
// An empty component registered under the adapter's name, so the test can see that the adapter is
// added without running a real one.
struct AdapterProbe : engine::Component {};
}  // namespace

TEST_F(PanelTest, PanelsThatAskForItGetTheUiCameraAdapter) {
    engine::ComponentRegistry::Register<AdapterProbe>("AdaptUICamera");
    Template<1>(json{{"m_NeedAdapt", true}});
    Template<2>();
    auto adapted = Open<1>();
    auto plain = Open<2>();
    engine::ComponentRegistry::Unregister("AdaptUICamera");
    EXPECT_NE(adapted->PanelRoot()->GetComponent<AdapterProbe>(), nullptr);
    EXPECT_EQ(plain->PanelRoot()->GetComponent<AdapterProbe>(), nullptr);
}
