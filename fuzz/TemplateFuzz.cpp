// Templates: the reader, its writer, and the build of the tree into scene objects with the
// engine's own component types (their fields come from the template too), then a copy of it.
#include "FuzzSupport.h"
#include "FuzzWorld.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    // Meshes and materials that components name are looked up among the packaged assets.
    engine::AssetLoader::Instance().SetRoot(DRAVO_FUZZ_ASSETS);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    fuzz::ResetGame();
    std::string error;
    std::shared_ptr<engine::Template> t = engine::Template::Parse(text, "Fuzz", &error);
    fuzz::Check(t || !error.empty(), "a template refused without a reason");
    if (!t) return 0;
    fuzz::Check(!t->Root().name.empty(), "a template root without a name");
    t->ToJson().dump();
    engine::GameObject* built = t->Instantiate();
    fuzz::Check(built != nullptr, "a template built nothing");
    engine::Instantiate(*built);
    for (int i = 0; i < 2; ++i) engine::World::Instance().Frame(engine::kTicksPerSecond / 60);
    fuzz::ResetGame();
    return 0;
}
