// Sprite atlases, through the asset loader: the layout reader, the texture it names (only a
// file inside the atlas folder), and the sprites cut from it.
#include <filesystem>

#include "FuzzSupport.h"
#include "FuzzWorld.h"
#include "engine/assets/AssetLoader.h"
#include "engine/render/Sprite.h"

namespace fs = std::filesystem;

// Runs once, before the first input. TestAtlas.png is the only picture placed in the atlas folder.
// copy_file throws if its target exists, which the new scratch folder of each process rules out.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    const fs::path root = fs::path(fuzz::ScratchFolder()) / "assets";
    fs::create_directories(root / "atlases");
    fs::copy_file(fs::path(DRAVO_FUZZ_ASSETS) / "atlases" / "TestAtlas.png", root / "atlases" / "TestAtlas.png");
    engine::AssetLoader::Instance().SetRoot(root.string());
    return 0;
}

// The same text takes two routes: parsed directly, then written as Fuzz.json and loaded by name.
// The sprites from the direct parse are what the loaded atlas is compared with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    std::string texture;
    std::vector<engine::Sprite> sprites;
    std::string error;
    if (!engine::SpriteAtlas::ParseLayout(text, texture, sprites, &error))
        fuzz::Check(!error.empty(), "an atlas refused without a reason");

    fuzz::ResetGame();
    engine::AssetLoader& loader = engine::AssetLoader::Instance();
    fuzz::WriteFile(loader.Root() + "/atlases/Fuzz.json", text);
    auto atlas = loader.LoadSync<engine::SpriteAtlas>("Fuzz");
    // No atlas is an accepted outcome even when the layout parsed, since the texture it names may
    // not be there.
    if (atlas) {
        fuzz::Check(atlas->GetTexture() != nullptr, "an atlas without its texture");
        fuzz::Check(atlas->SpriteCount() == static_cast<int>(sprites.size()), "the loader cut other sprites");
        for (const engine::Sprite& s : sprites) fuzz::Check(atlas->GetSprite(s.Name()) != nullptr, "a sprite lost");
    }
    fuzz::ResetGame();
    return 0;
}
