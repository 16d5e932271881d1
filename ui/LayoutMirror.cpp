#include "ui/LayoutMirror.h"

#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace dravo {

namespace {

void MirrorNode(engine::GameObject* obj, std::initializer_list<std::string_view> whole) {
    if (auto* rt = engine::RectTransform::Of(obj)) {
        const glm::vec2 amin = rt->AnchorMin(), amax = rt->AnchorMax(), pivot = rt->Pivot(), pos = rt->AnchoredPosition();
        rt->SetAnchors({1.0f - amax.x, amin.y}, {1.0f - amin.x, amax.y});
        rt->SetPivot({1.0f - pivot.x, pivot.y});
        rt->SetAnchoredPosition({-pos.x, pos.y});
    }
    engine::Transform& t = obj->GetTransform();
    glm::vec3 euler = t.LocalEulerAngles();
    if (euler.z != 0.0f) t.SetLocalEulerAngles({euler.x, euler.y, -euler.z});
    if (auto* text = obj->GetComponent<engine::Text>()) {
        const int a = static_cast<int>(text->Alignment());
        if (a % 3 != 1) text->SetAlignment(static_cast<engine::TextAnchor>(a % 3 == 0 ? a + 2 : a - 2));
    }
    for (std::string_view name : whole)
        if (obj->Name() == name) return;
    for (engine::Transform* c : t.Children()) MirrorNode(c->GetGameObject(), whole);
}

}  // namespace

void MirrorHorizontally(engine::GameObject* root, std::initializer_list<std::string_view> whole) {
    if (!root) return;
    for (engine::Transform* c : root->GetTransform().Children()) MirrorNode(c->GetGameObject(), whole);
}

void FollowWritingDirection(engine::GameObject* root, bool& mirrored, std::initializer_list<std::string_view> whole) {
    const bool rightToLeft = PlayerDataMgr::Instance()->Lang() == "AR";
    if (!root || rightToLeft == mirrored) return;
    MirrorHorizontally(root, whole);
    mirrored = rightToLeft;
}

}  // namespace dravo
