#pragma once
// Right-to-left layouts: a screen laid out from the left (icons, then labels, then controls at the
// right) mirrored about its middle for a language written from the right, texts aligned to the other
// side and turned parts turned the other way. Mirroring twice gives the layout back.
#include <initializer_list>
#include <string_view>

namespace engine {
class GameObject;
}

namespace dravo {

// Every descendant of root (root itself stays where its parent put it). A node named in `whole` moves
// to its mirrored place but keeps its own drawing (a check mark is not turned round).
void MirrorHorizontally(engine::GameObject* root, std::initializer_list<std::string_view> whole = {});

// Mirrors root's descendants when the player's language reads right to left and they are not yet,
// and back when it does not; `mirrored` keeps the state between calls.
void FollowWritingDirection(engine::GameObject* root, bool& mirrored, std::initializer_list<std::string_view> whole = {});

}  // namespace dravo
