#pragma once
// Right-to-left layouts: a screen laid out from the left (icons, then labels, then controls at the
// right) mirrored about its middle for a language written from the right, texts aligned to the other
// side and turned parts turned the other way. Mirroring twice gives the layout back.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class GameObject;
}

namespace dravo {

// Every descendant of root (root itself stays where its parent put it). A node named in `whole` moves
// to its mirrored place but keeps its own drawing (a check mark is not turned round).
void MirrorHorizontally(engine::GameObject* root, std::initializer_list<std::string_view> whole = {});
void MirrorHorizontally(engine::GameObject* root, const std::vector<std::string>& whole);

// Whether the player's language is written from the right.
bool WritesRightToLeft();
// The alignment on the other side (upper left <-> upper right, ...); centred ones stay.
engine::TextAnchor MirroredAlignment(engine::TextAnchor a);

// Mirrors root's descendants when the player's language reads right to left and they are not yet,
// and back when it does not; `mirrored` keeps the state between calls.
void FollowWritingDirection(engine::GameObject* root, bool& mirrored, std::initializer_list<std::string_view> whole = {});

// Keeps a part of a screen in the writing direction of the player's language: its descendants are
// mirrored or put back when it is enabled and at every language change while it is.
class FollowsWritingDirection : public engine::Component {
public:
    explicit FollowsWritingDirection(std::vector<std::string> whole = {}) : m_Whole(std::move(whole)) {}

    // The one on obj, added when it has none; `whole` as for MirrorHorizontally.
    static FollowsWritingDirection* Attach(engine::GameObject* obj, std::vector<std::string> whole = {});
    // The same for the descendant of root at path ("ButtonBar"), when there is one.
    static FollowsWritingDirection* AttachPart(engine::GameObject* root, std::string_view path,
                                               std::vector<std::string> whole = {});

    bool Mirrored() const { return m_Mirrored; }
    void OnChangeLanguageNotify();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::string> m_Whole;
    bool m_Mirrored = false;
};

}  // namespace dravo
