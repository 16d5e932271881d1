/*
 * Connects the card panel's template to typed pointers. The constructor binds names to members,
 * and Awake then expands four container nodes into the lists that the panel switches on and off.
 */
#include "screens/CardsPanelCtrl.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIButton.h"

namespace dravo {

namespace {

// Keeps the children's order, because the panel addresses the diamond card's parts by index. The
// list is emptied first, so a null root leaves it empty and a repeated call adds no duplicates.
void Children(engine::GameObject* root, std::vector<engine::GameObject*>& out) {
    out.clear();
    if (!root) return;
    for (engine::Transform* child : root->GetTransform().Children()) out.push_back(child->GetGameObject());
}

}  // namespace

CardsPanelCtrl::CardsPanelCtrl(const nlohmann::json& f) : UIBasePanelCtrl(f) {
    Bind("CloseBtn", CloseBtn);
    Bind("GetBtn", GetBtn);
    Bind("AdOpenBtn", AdOpenBtn);
    Bind("StartBtn", StartBtn);
    Bind("OpenBtn", OpenBtn);
    Bind("PlayMusicBtn", PlayMusicBtn);
    // Bound to a private root and not to the public list, which Awake fills from the root's
    // children.
    Bind("DiamondObj", m_DiamondObjRoot);
    Bind("DiamondRect", DiamondRect);
    Bind("DiamondNum", DiamondNum);
    Bind("DiamondCard", m_DiamondCardRoot);
    Bind("SongCard", m_SongCardRoot);
    Bind("SongNameText", SongNameText);
    Bind("SongIconImage", SongIconImage);
    Bind("SongPackageCard", m_SongPackageCardRoot);
    Bind("FxRect", FxRect);
    Bind("HandObj", HandObj);
    Bind("HandOneObj", HandOneObj);
    Bind("DiamondGotText", DiamondGotText);
    Bind("DiamondAdText", DiamondAdText);
    Bind("DiamondOpenedText", DiamondOpenedText);
    Bind("PackageTitleText", PackageTitleText);
    Bind("PackageSongsText", PackageSongsText);
}

void CardsPanelCtrl::Awake() {
    // The base runs first, so the roots are read only after its own set-up.
    UIBasePanelCtrl::Awake();
    Children(m_DiamondObjRoot, DiamondObj);
    Children(m_DiamondCardRoot, DiamondCard);
    Children(m_SongCardRoot, SongCard);
    Children(m_SongPackageCardRoot, SongPackageCard);
}

}  // namespace dravo
