#include "game/MainScene.h"

#include "screens/ScreenPanels.h"

#include <glm/gtc/quaternion.hpp>

#include "bridge/BrovikADManager.h"
#include "bridge/NoAdvertisingTipsPanel.h"
#include "content/BrovikMusicManager.h"
#include "content/LoadingPanel.h"
#include "content/MusicLoadPanel.h"
#include "content/NetworkManager.h"
#include "core/TimeMgr.h"
#include "core/UIConst.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"
#include "game/ActorCtrl.h"
#include "game/GameRoot.h"
#include "game/NoteCtrl.h"
#include "game/PlayingPanel.h"
#include "game/PropCtrl.h"
#include "game/SettlementPanel.h"
#include "screens/ScreenPanels.h"
#include "scene/CameraFollow.h"
#include "scene/GameCamera.h"
#include "scene/SenceCtrl.h"
#include "screens/LocalMusicTypes.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

namespace dravo {

// The store's preview: a camera of its own, far below the road, framing the bouncing actor from the
// side the road's camera sees it, over a clear background so the store's stage shows around it.
engine::Camera* MakeActorPreviewStage(engine::Transform*& actorPlace) {
    engine::GameObject* stage = engine::GameObject::Create("ActorPreview");
    stage->GetTransform().SetPosition(glm::vec3(0.0f, -50.0f, 0.0f));
    engine::GameObject* place = engine::GameObject::Create("EmptyActorEntityParent", &stage->GetTransform());
    actorPlace = &place->GetTransform();
    engine::GameObject* camObj = engine::GameObject::Create("RtCamera", &stage->GetTransform());
    camObj->GetTransform().SetLocalPosition(glm::vec3(-3.0f, 1.0f, 0.0f));
    // Cameras look along their +z: the left-handed look-at points +z at the actor.
    camObj->GetTransform().SetRotation(
        glm::quatLookAtLH(glm::normalize(glm::vec3(3.0f, -0.6f, 0.0f)), glm::vec3(0, 1, 0)));
    auto* camera = camObj->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    // The ball, its hat and the top of its bounce fill the picture.
    camera->SetOrthographicSize(0.72f);
    camera->SetClipPlanes(0.5f, 8.0f);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color{0, 0, 0, 0});
    camera->SetDepth(-10.0f);
    // Off until the store shows the preview: the actor controller switches the camera itself.
    camera->SetEnabled(false);
    return camera;
}

namespace {

// A black screen until the loading screen shows.
engine::GameObject* MakeBlackCover() {
    engine::GameObject* obj = engine::GameObject::Create("BlackObj");
    auto* canvas = obj->AddComponent<engine::Canvas>();
    canvas->SetSortingLayerName("TopUI");
    canvas->SetSortingOrder(1000);
    auto* scaler = obj->AddComponent<engine::CanvasScaler>();
    (void)scaler;
    engine::GameObject* fill = engine::GameObject::Create("Black", &obj->GetTransform());
    auto* rect = engine::RectTransform::Ensure(fill);
    rect->SetAnchorMin(glm::vec2(0.0f));
    rect->SetAnchorMax(glm::vec2(1.0f));
    rect->SetSizeDelta(glm::vec2(0.0f));
    auto* image = fill->AddComponent<engine::Image>();
    image->SetColor(engine::Color{0, 0, 0, 1});
    image->SetRaycastTarget(false);
    return obj;
}

// The reward screens' effects (the note meter's glow, the card draws' particles, the flying
// diamonds), drawn over the panels by canvases of their own.
void MakeEffects() {
    auto source = engine::AssetLoader::Instance().LoadSync<engine::Template>("EffectsMgr");
    if (!source || !source->Build(nullptr, "EffectsMgr"))
        engine::Log::Error("The effects template EffectsMgr could not be built: the reward screens play without their effects");
}

template <typename T>
T* AddCtrl(engine::GameObject* root, const char* name) {
    return engine::GameObject::Create(name, &root->GetTransform())->AddComponent<T>();
}

}  // namespace

void RegisterGamePanels() {
    UIManager::RegisterPanel<LoadingPanel>(UIConst::LoadingPanel);
    UIManager::RegisterPanel<MusicLoadPanel>(UIConst::MusicLoadPanel);
    UIManager::RegisterPanel<PlayingPanel>(UIConst::PlayingPanel);
    UIManager::RegisterPanel<SettlementPanel>(UIConst::SettlementPanel);
    UIManager::RegisterPanel<NoAdvertisingTipsPanel>(UIConst::NoAdvertisingTipsPanel);
    RegisterLocalMusicPanels();
    PlayingPanel::InstallHandOver();
    RegisterScreenPanels();
}

MainSceneObjects BuildMainScene() {
    MainSceneObjects out;
    engine::SortingLayers::SetOrder({"Default", "Mask", "Effect", "UI", "TopUI"});
    RegisterGamePanels();
    // Until a scene tints it, the sky is the night the camera clears to: the shader doubles its
    // tint over a white picture, and a bare sky would flash white between the loading screens.
    auto sky = std::make_shared<engine::Material>("Custom/Sky", "Sky");
    sky->SetColor("_TintColor", engine::Color{0.01f, 0.01f, 0.03f, 1.0f});
    engine::RenderSettings::SetSkybox(sky);

    out.camera = GameCamera::Create();
    auto* follow = out.camera->GetGameObject()->AddComponent<CameraFollow>();

    engine::GameObject* es = engine::GameObject::Create("EventSystem");
    es->AddComponent<engine::EventSystem>();
    out.eventSystem = es;

    // Managers the host sends messages to by object name, and the ones every screen uses.
    engine::GameObject::Create("BrovikMusicManager")->AddComponent<BrovikMusicManager>();
    engine::GameObject::Create("BrovikADManager")->AddComponent<BrovikADManager>();
    TimeMgr::Instance();
    NetworkManager::Instance();
    UIManager::Instance();
    MakeEffects();

    engine::GameObject* rootObj = engine::GameObject::Create("GameRoot");
    engine::GameObject* black = MakeBlackCover();
    auto* root = rootObj->AddComponent<GameRoot>();
    root->BlackObj = black;
    root->m_EventSystem = es;
    root->MainCameras = out.camera;
    root->CamFollow = follow;
    root->SenceCtrl = AddCtrl<dravo::SenceCtrl>(rootObj, "SenceCtrl");
    root->ActorCtrl = AddCtrl<dravo::ActorCtrl>(rootObj, "ActorCtrl");
    root->NoteCtrl = AddCtrl<dravo::NoteCtrl>(rootObj, "NoteCtrl");
    root->PropCtrl = AddCtrl<dravo::PropCtrl>(rootObj, "PropCtrl");
    engine::Transform* previewPlace = nullptr;
    root->ActorCtrl->m_RtCamera = MakeActorPreviewStage(previewPlace);
    root->ActorCtrl->m_EmptyActorEntityParent = previewPlace;
    root->ActorCtrl->SetPreviewTarget(root->ActorRt);

    // Buttons that must not act while a run is playing ask the root.
    UIButton::SetRunInProgressQuery([] {
        GameRoot* r = GameRoot::Instance();
        return r && r->BeginGame();
    });
    out.root = root;
    return out;
}

}  // namespace dravo
