#pragma once
// The loader for bundled assets. The game ships its assets as plain resources, so every operation
// does nothing: Load gives nothing and no callback is ever called.
#include "core/IResourceMgr.h"
#include "core/Singleton.h"

namespace dravo {

class AssetBundleLoader : public Singleton<AssetBundleLoader>, public IResourceMgr {
public:
    using IResourceMgr::LoadSpriteAsset;
    void UnLoadAsset(const std::string&) override {}
    void LoadSpriteAsset(const std::string&, const std::string&, SpriteCallback) override {}
    void UnLoadAllAsset() override {}

protected:
    engine::AssetPtr LoadErased(const std::string&, GlobalEnum::AssetType, engine::AssetKind) override {
        return nullptr;
    }
    void LoadAsyncErased(const std::string&, engine::AssetKind, Completion, bool, engine::Action<>) override {}
    void LoadAssetErased(const std::string&, engine::AssetKind, Completion, bool, engine::Action<>) override {}
};

}  // namespace dravo
