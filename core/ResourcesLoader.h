#pragma once
// The loader of the game's packaged resources: asynchronous loads through the engine's asset loader,
// with the handle of every requested address kept until it is released, and a cache of the sprites cut
// from sprite atlases.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/IResourceMgr.h"
#include "core/Singleton.h"

namespace dravo {

class ResourcesLoader : public Singleton<ResourcesLoader>, public IResourceMgr {
public:
    using IResourceMgr::LoadSpriteAsset;

    void Start() override;
    void OnDestroy() override;

    void UnLoadAsset(const std::string& address) override;
    void LoadSpriteAsset(const std::string& address, const std::string& spriteName, SpriteCallback callBack) override;
    void UnLoadAllAsset() override;

    // The part of path after its last "/" (all of it when there is none).
    static std::string GetName(const std::string& path);

    const std::map<std::string, engine::AssetHandle>& LoadDic() const { return m_LoadDic; }
    const std::map<std::string, std::vector<std::shared_ptr<engine::Sprite>>>& SpritePoolDic() const {
        return m_SpritePoolDic;
    }

protected:
    engine::AssetPtr LoadErased(const std::string& path, GlobalEnum::AssetType type, engine::AssetKind kind) override;
    void LoadAsyncErased(const std::string&, engine::AssetKind, Completion, bool, engine::Action<>) override {}
    void LoadAssetErased(const std::string& address, engine::AssetKind kind, Completion onComplete, bool autoUnload,
                         engine::Action<> onFailed) override;

private:
    void CutSprite(const std::string& address, const std::shared_ptr<engine::SpriteAtlas>& atlas,
                   const std::string& spriteName, const SpriteCallback& callBack);

    std::map<std::string, engine::AssetHandle> m_LoadDic;
    std::map<std::string, std::vector<std::shared_ptr<engine::Sprite>>> m_SpritePoolDic;
};

}  // namespace dravo
