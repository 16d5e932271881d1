// Materials, through the asset loader: the reader, the packaged shader it names and the
// textures it names (found under the asset root, or left empty).
#include <filesystem>

#include "FuzzSupport.h"
#include "FuzzWorld.h"
#include "engine/assets/AssetLoader.h"
#include "engine/render/Material.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    const fs::path assets(DRAVO_FUZZ_ASSETS);
    const fs::path root = fs::path(fuzz::ScratchFolder()) / "assets";
    fs::create_directories(root / "materials");
    fs::create_directories(root / "textures");
    fs::create_directory_symlink(assets / "shaders", root / "shaders");
    // Two small packaged textures the seeds name; any other name resolves to nothing.
    for (const char* name : {"Tower_Windows.png", "FlyDiamond.png"})
        fs::copy_file(assets / "textures" / name, root / "textures" / name);
    engine::AssetLoader::Instance().SetRoot(root.string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    fuzz::ResetGame();
    engine::AssetLoader& loader = engine::AssetLoader::Instance();
    fuzz::WriteFile(loader.Root() + "/materials/Fuzz.json", text);
    if (auto m = loader.LoadSync<engine::Material>("Fuzz")) {
        engine::Material copy(*m);
        copy.CopyPropertiesFromMaterial(*m);
        for (const std::string& p : m->Shader().propertyNames) copy.HasProperty(p);
    }
    fuzz::ResetGame();
    return 0;
}
