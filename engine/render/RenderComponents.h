#pragma once
// Makes MeshFilter, MeshRenderer, SpriteRenderer and Camera available to templates by those type
// names. Called once at start-up (and by tests); calling it again changes nothing.
namespace engine {
void RegisterRenderComponents();
}
