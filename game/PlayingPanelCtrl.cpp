/*
 * Ties the in-game panel's named widgets to fields and prepares the parts that a plain binding
 * can't give. The constructor only binds. Awake then turns the three container nodes into ordered
 * lists of entries and fills the skin strip's empty place from its own template. Both steps read
 * bound fields, so neither can come before the binding. The panel reads the finished fields and
 * holds no list logic of its own.
 */
#include "game/PlayingPanelCtrl.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace dravo {

// The first argument of each Bind is the field name used in the template's data, so renaming one
// here cuts that widget off from its template.
PlayingPanelCtrl::PlayingPanelCtrl(const nlohmann::json& f) : UIBasePanelCtrl(f) {
    Bind("ReadyPanelImageObj", ReadyPanelImageObj);
    Bind("ReadyPanelTextObj", ReadyPanelTextObj);
    Bind("GameBeginBtn", GameBeginBtn);
    Bind("ReadyPanelBackHomeBtn", ReadyPanelBackHomeBtn);
    Bind("GuideObj", GuideObj);
    Bind("SongNameText", SongNameText);
    Bind("BestScoreText", BestScoreText);
    Bind("ReadyTitleImageObj", ReadyTitleImageObj);
    Bind("ReadyTitleTextObj", ReadyTitleTextObj);
    Bind("StoreBtn", StoreBtn);
    Bind("ReadyStorePanel", ReadyStorePanel);
    Bind("ReadyDownImageObj", ReadyDownImageObj);
    Bind("ReadyDownTextObj", ReadyDownTextObj);

    Bind("PlayingPanelTitleImageRect", PlayingPanelTitleImageRect);
    Bind("PlayingPanelTitleTextRect", PlayingPanelTitleTextRect);
    Bind("PlayingPanelImageObj", PlayingPanelImageObj);
    Bind("PlayingPanelTextObj", PlayingPanelTextObj);
    Bind("ProgressBgRect", ProgressBgRect);
    Bind("ProgressRect", ProgressRect);
    // The container goes to a private root, not to the public list, because the entries are its
    // children and are collected in Awake. The two heart lists work the same way.
    Bind("StarImageList", m_StarImageListRoot);
    Bind("PauseBtn", PauseBtn);
    Bind("ScoreNum", ScoreNum);
    Bind("ComboAnimator", ComboAnimator);
    Bind("PrefectNumText", PrefectNumText);
    Bind("TempStar", TempStar);
    Bind("HeartList", m_HeartListRoot);
    Bind("DieHeartList", m_DieHeartListRoot);
    Bind("NoteNumText", NoteNumText);
    Bind("NoteNumImage", NoteNumImage);

    Bind("PausePanelImageObj", PausePanelImageObj);
    Bind("PausePanelTextObj", PausePanelTextObj);
    Bind("PausePanelBackHomeBtn", PausePanelBackHomeBtn);
    Bind("ResumeBtn", ResumeBtn);

    Bind("GameFailImageObj", GameFailImageObj);
    Bind("GameFailTextObj", GameFailTextObj);
    Bind("GameFailCountDownText", GameFailCountDownText);
    Bind("ReviveBtn", ReviveBtn);
    Bind("NotRevive", NotRevive);
    Bind("NotReviveText", NotReviveText);
    Bind("RetryBtn", RetryBtn);
}

void PlayingPanelCtrl::Awake() {
    UIBasePanelCtrl::Awake();
    FillList(m_StarImageListRoot, StarImageList, true);
    FillList(m_HeartListRoot, HeartList, false);
    FillList(m_DieHeartListRoot, DieHeartList, false);
    FillReadyStoreSlot();
}

// The skin strip is a template of its own, made into its empty place on the ready screen; the
// panel then talks to the strip itself.
void PlayingPanelCtrl::FillReadyStoreSlot() {
    // A place that already has a child counts as filled, so the strip isn't made a second time
    // inside it.
    if (!ReadyStorePanel || ReadyStorePanel->GetTransform().ChildCount() > 0) return;
    // Without the strip's component type the place stays empty and the panel folds it itself.
    if (!engine::ComponentRegistry::Contains("ReadyStorePanel")) return;
    engine::AssetLoader& loader = engine::AssetLoader::Instance();
    // A template that can't be resolved or loaded leaves ReadyStorePanel on the empty place, which
    // the panel can still scale.
    if (loader.Resolve(engine::AssetKind::Template, "ReadyStorePanel").empty()) return;
    auto source = loader.LoadSync<engine::Template>("ReadyStorePanel");
    if (!source) return;
    engine::GameObject* strip = source->Instantiate(&ReadyStorePanel->GetTransform());
    auto* rect = engine::RectTransform::Of(strip);
    if (!rect) return;
    rect->StretchToParent();
    // From here the field names the strip itself instead of its place, so a lookup of
    // IReadyStorePanel on this node reaches the strip's component.
    ReadyStorePanel = rect;
}

void PlayingPanelCtrl::FillList(engine::RectTransform* container, std::vector<engine::RectTransform*>& out,
                                bool inHolders) {
    // Clearing first keeps a repeated fill from doubling the entries, and a missing container
    // gives an empty list.
    out.clear();
    if (!container) return;
    for (engine::Transform* child : container->GetTransform().Children()) {
        // A star holder carries its slot as its first child; hearts are the children themselves.
        engine::Transform* entry = inHolders ? (child->ChildCount() > 0 ? child->GetChild(0) : nullptr) : child;
        // A holder without children, or an entry without a RectTransform, is left out with no gap.
        // An index therefore counts usable entries: if the second of three holders is empty, the
        // third one's slot becomes entry 1.
        if (auto* rt = entry ? engine::RectTransform::Of(entry->GetGameObject()) : nullptr) out.push_back(rt);
    }
}

}  // namespace dravo
