#include "app/Boot.h"

#include <filesystem>
#include <memory>

#include "core/AppPaths.h"
#include "core/PathConfig.h"
#include "core/Singleton.h"
#include "core/Tools.h"
#include "core/events/EventManager.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetLoader.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/text/ShapingTextMeasurer.h"
#include "engine/ui/Text.h"
#include "game/GameComponentTypes.h"
#include "host/desktop/DesktopHost.h"
#include "scene/SceneComponentTypes.h"
#include "screens/LocalMusicTypes.h"
#include "ui/UIButton.h"
#include "ui/UIComponentTypes.h"

namespace app {

void BootGame(const Options& opt, const BootPaths& paths) {
    // A headless run repeats bit for bit, so its draws (the daily song among them) start from a
    // fixed seed; a window keeps the clock's.
    if (opt.seed)
        dravo::Tools::SetSeed(*opt.seed);
    else if (opt.headless)
        dravo::Tools::SetSeed(0);
    if (!opt.dataDir.empty()) dravo::AppPaths::SetDataFolder(std::filesystem::absolute(opt.dataDir).string());
    if (!paths.assetsDir.empty()) dravo::AppPaths::SetAssetsFolder(paths.assetsDir);

    engine::AssetLoader::Instance().SetRoot(dravo::AppPaths::AssetsFolder());
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    dravo::RegisterUIComponentTypes();
    dravo::RegisterSceneComponentTypes();
    dravo::RegisterGameComponentTypes();
    dravo::RegisterLocalMusicTypes();
    engine::Text::SetMeasurer(std::make_shared<engine::ShapingTextMeasurer>());  // real fonts

    host::DesktopHostConfig hostConfig;
    hostConfig.catalogDir = opt.catalog.empty() ? paths.generatedDir + "/catalog" : opt.catalog;
    hostConfig.dataDir = dravo::AppPaths::DataFolder();
    // A device song given on the command line is found in its own folder, as the player would pick it.
    if (!opt.musicDir.empty())
        hostConfig.musicDir = opt.musicDir;
    else if (!opt.deviceSong.empty())
        hostConfig.musicDir = std::filesystem::absolute(opt.deviceSong).parent_path().string();
    else
        hostConfig.musicDir = host::DefaultMusicDir();
    hostConfig.version = DRAVO_VERSION;
    hostConfig.storePageUrl = dravo::PathConfig::StorePage();
    hostConfig.simulateAds = opt.simulateAds;
    hostConfig.noAdsAvailable = opt.noAdsAvailable;
    host::RegisterDesktopHost(hostConfig);
    engine::AssetLoader::Instance().AddRoot(paths.generatedDir + "/assets");
}

void ShutdownGame() {
    engine::World::Instance().Reset();
    host::UnregisterDesktopHost();
    // Back to a process that never ran the game, so that another start can follow (benchmarks).
    dravo::SingletonRegistry::ResetAll();
    dravo::EventManager::ResetAll();
    engine::AssetLoader::Instance().Reset();
    engine::Input::Reset();
    // The scene's question "is a run playing?" asked a root that is gone.
    dravo::UIButton::SetRunInProgressQuery(nullptr);
}

}  // namespace app
