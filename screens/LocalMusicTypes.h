#pragma once
// The device-music screens: their component types for templates, and their panel for opening by
// name. Both may be called more than once.
namespace dravo {
void RegisterLocalMusicTypes();
void RegisterLocalMusicPanels();
}  // namespace dravo
