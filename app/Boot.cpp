#include "app/Boot.h"

#include <filesystem>
#include <memory>

#include "core/AppPaths.h"
#include "core/Tools.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetLoader.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/text/ShapingTextMeasurer.h"
#include "engine/ui/Text.h"
#include "game/GameComponentTypes.h"
#include "host/desktop/DesktopHost.h"
#include "scene/SceneComponentTypes.h"
#include "ui/UIComponentTypes.h"

namespace app {

void BootGame(const Options& opt, const BootPaths& paths) {
    if (opt.seed) dravo::Tools::SetSeed(*opt.seed);
    if (!opt.dataDir.empty()) dravo::AppPaths::SetDataFolder(std::filesystem::absolute(opt.dataDir).string());
    if (!paths.assetsDir.empty()) dravo::AppPaths::SetAssetsFolder(paths.assetsDir);

    engine::AssetLoader::Instance().SetRoot(dravo::AppPaths::AssetsFolder());
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    dravo::RegisterUIComponentTypes();
    dravo::RegisterSceneComponentTypes();
    dravo::RegisterGameComponentTypes();
    engine::Text::SetMeasurer(std::make_shared<engine::ShapingTextMeasurer>());  // real fonts

    host::DesktopHostConfig hostConfig;
    hostConfig.catalogDir = opt.catalog.empty() ? paths.generatedDir + "/catalog" : opt.catalog;
    hostConfig.dataDir = dravo::AppPaths::DataFolder();
    hostConfig.musicDir = opt.musicDir.empty() ? host::DefaultMusicDir() : opt.musicDir;
    hostConfig.version = DRAVO_VERSION;
    hostConfig.simulateAds = opt.simulateAds;
    host::RegisterDesktopHost(hostConfig);
    engine::AssetLoader::Instance().AddRoot(paths.generatedDir + "/assets");
}

void ShutdownGame() {
    engine::World::Instance().Reset();
    host::UnregisterDesktopHost();
}

}  // namespace app
