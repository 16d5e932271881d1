/*
 * Flips the UI tree below a root left to right and remembers whether it is flipped, so that a
 * language change flips it just once. Both MirrorHorizontally overloads run one recursive walk
 * that rewrites anchors, pivots, positions, z rotations and text alignments in place. The earlier
 * layout is not stored: going back is the same flip again, so a caller must keep a flag that
 * matches the tree's real state, as FollowWritingDirection and the component do.
 */
#include "ui/LayoutMirror.h"

#include "core/events/EventManager.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/TextAutoScrolling.h"

namespace dravo {

namespace {

template <typename Names>
void MirrorNode(engine::GameObject* obj, const Names& whole) {
    if (auto* rt = engine::RectTransform::Of(obj)) {
        const glm::vec2 amin = rt->AnchorMin(), amax = rt->AnchorMax(), pivot = rt->Pivot(), pos = rt->AnchoredPosition();
        // The anchors swap roles so that min stays below max: a stretch from 0 to 0.25 becomes
        // 0.75 to 1.
        rt->SetAnchors({1.0f - amax.x, amin.y}, {1.0f - amin.x, amax.y});
        rt->SetPivot({1.0f - pivot.x, pivot.y});
        rt->SetAnchoredPosition({-pos.x, pos.y});
    }
    engine::Transform& t = obj->GetTransform();
    glm::vec3 euler = t.LocalEulerAngles();
    if (euler.z != 0.0f) t.SetLocalEulerAngles({euler.x, euler.y, -euler.z});
    if (auto* text = obj->GetComponent<engine::Text>()) text->SetAlignment(MirroredAlignment(text->Alignment()));
    // Checked after the node's own flip, so a named node still changes place while its children
    // keep their arrangement.
    for (const auto& name : whole)
        if (obj->Name() == name) return;
    // A part that follows the writing direction itself mirrors its own descendants.
    if (obj->GetComponent<FollowsWritingDirection>()) return;
    for (engine::Transform* c : t.Children()) MirrorNode(c->GetGameObject(), whole);
}

template <typename Names>
void MirrorChildren(engine::GameObject* root, const Names& whole) {
    if (!root) return;
    // Starting at the children keeps a FollowsWritingDirection on root itself from ending the
    // walk.
    for (engine::Transform* c : root->GetTransform().Children()) MirrorNode(c->GetGameObject(), whole);
    // Scrolling titles place themselves inside their windows: again, on the side their text now starts.
    std::vector<TextAutoScrolling*> scrolling;
    root->GetComponentsInChildren(scrolling, true);
    for (TextAutoScrolling* s : scrolling)
        if (s->GetGameObject()->ActiveInHierarchy()) s->TextRollAnim();
}

}  // namespace

void MirrorHorizontally(engine::GameObject* root, std::initializer_list<std::string_view> whole) {
    MirrorChildren(root, whole);
}

void MirrorHorizontally(engine::GameObject* root, const std::vector<std::string>& whole) { MirrorChildren(root, whole); }

engine::TextAnchor MirroredAlignment(engine::TextAnchor a) {
    const int i = static_cast<int>(a);
    // Values run in rows of three, left, centre, right: 3 becomes 5, 5 becomes 3 and 4 stays.
    return i % 3 == 1 ? a : static_cast<engine::TextAnchor>(i % 3 == 0 ? i + 2 : i - 2);
}

bool WritesRightToLeft() { return PlayerDataMgr::Instance()->Lang() == "AR"; }

void FollowWritingDirection(engine::GameObject* root, bool& mirrored, std::initializer_list<std::string_view> whole) {
    const bool rightToLeft = WritesRightToLeft();
    // A null root leaves the flag untouched, so a later call with a real root still flips.
    if (!root || rightToLeft == mirrored) return;
    MirrorHorizontally(root, whole);
    mirrored = rightToLeft;
}

FollowsWritingDirection* FollowsWritingDirection::Attach(engine::GameObject* obj, std::vector<std::string> whole) {
    if (!obj) return nullptr;
    // A component already there keeps its own list; the names passed now are dropped.
    if (auto* held = obj->GetComponent<FollowsWritingDirection>()) return held;
    return obj->AddComponent<FollowsWritingDirection>(std::move(whole));
}

FollowsWritingDirection* FollowsWritingDirection::AttachPart(engine::GameObject* root, std::string_view path,
                                                             std::vector<std::string> whole) {
    engine::Transform* part = root ? root->GetTransform().Find(std::string(path)) : nullptr;
    return part ? Attach(part->GetGameObject(), std::move(whole)) : nullptr;
}

void FollowsWritingDirection::OnChangeLanguageNotify() {
    const bool rightToLeft = WritesRightToLeft();
    if (rightToLeft == m_Mirrored) return;
    MirrorHorizontally(GetGameObject(), m_Whole);
    m_Mirrored = rightToLeft;
}

void FollowsWritingDirection::OnEnable() {
    EventManager::OnChangeLanguageNotify.AddEventHandler(
        engine::MakeAction<&FollowsWritingDirection::OnChangeLanguageNotify>(this));
    // Catches up with a language change missed while disabled, and does nothing when the state
    // already matches.
    OnChangeLanguageNotify();
}

// The layout stays as it is, flipped or not, and m_Mirrored with it, for the next OnEnable to
// compare.
void FollowsWritingDirection::OnDisable() {
    EventManager::OnChangeLanguageNotify.RemoveEventHandler(
        engine::MakeAction<&FollowsWritingDirection::OnChangeLanguageNotify>(this));
}

}  // namespace dravo
