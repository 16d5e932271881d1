#pragma once
// The game's one scene: the game camera, the game root with its four controllers, the interface
// (panel manager, touch dispatcher, the black cover over the first frames) and the managers the
// host talks to by object name. Building it starts the game: the root's start-up runs on the first
// frame.
namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace dravo {

class GameRoot;

struct MainSceneObjects {
    GameRoot* root = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* eventSystem = nullptr;
};

// Panels the game opens by name, and the types their templates name.
void RegisterGamePanels();

MainSceneObjects BuildMainScene();

// The skin preview's stage and camera (switched off until the store shows); actorPlace receives
// where the preview actor stands.
engine::Camera* MakeActorPreviewStage(engine::Transform*& actorPlace);

}  // namespace dravo
