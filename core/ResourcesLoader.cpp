/*
 * Loads assets by address, either asynchronously with a handle kept per address or synchronously
 * with none. The handles in m_LoadDic are what the unload methods release, and they also tell
 * LoadSpriteAsset whether an atlas was requested before. Sprites cut from an atlas are collected
 * in m_SpritePoolDic under the atlas address, so a repeated request can be answered without
 * cutting again.
 */
#include "core/ResourcesLoader.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace dravo {

void ResourcesLoader::Start() { engine::World::Instance().DontDestroyOnLoad(GetGameObject()); }

void ResourcesLoader::OnDestroy() {
    // The base step comes first because it sets the flag behind IsDestroyed, which completions
    // test before touching this object.
    Singleton<ResourcesLoader>::OnDestroy();
    UnLoadAllAsset();
}

std::string ResourcesLoader::GetName(const std::string& path) {
    size_t cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

void ResourcesLoader::LoadAssetErased(const std::string& address, engine::AssetKind kind, Completion onComplete,
                                      bool autoUnload, engine::Action<> onFailed) {
    engine::AssetHandle handle;
    try {
        handle = engine::AssetLoader::Instance().LoadAsync(kind, address);
        handle.OnCompleted([this, address, onComplete, autoUnload, onFailed](const engine::AssetHandle& h) {
            // A completion may arrive after destruction. The flag is static, so reading it does
            // not need the object, and neither callback runs in that case.
            if (IsDestroyed()) return;
            if (h.Succeeded()) {
                // The result is handed over before the unload, while the handle is still held.
                if (onComplete) onComplete(h.Result());
                if (autoUnload) UnLoadAsset(address);
            } else {
                Tools::Notify(onFailed);
            }
        });
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
    // Only the first request of an address is kept; later ones complete all the same.
    if (m_LoadDic.find(address) == m_LoadDic.end()) m_LoadDic.emplace(address, handle);
}

void ResourcesLoader::UnLoadAsset(const std::string& address) {
    // An address without a stored handle is ignored, so unloading twice does not release twice.
    auto it = m_LoadDic.find(address);
    if (it == m_LoadDic.end()) return;
    engine::AssetLoader::Instance().Release(it->second);
    m_LoadDic.erase(it);
}

void ResourcesLoader::UnLoadAllAsset() {
    // The handles are moved out before the loop, so a change to m_LoadDic during a release cannot
    // disturb the iteration.
    auto handles = std::move(m_LoadDic);
    m_LoadDic.clear();
    for (auto& [address, handle] : handles) engine::AssetLoader::Instance().Release(handle);
}

void ResourcesLoader::LoadSpriteAsset(const std::string& address, const std::string& spriteName,
                                      SpriteCallback callBack) {
    auto stored = m_LoadDic.find(address);
    if (stored == m_LoadDic.end()) {
        // Passing false for autoUnload keeps the atlas handle in m_LoadDic, so the next sprite
        // from this atlas skips the load and takes the path below.
        LoadAsset<engine::SpriteAtlas>(
            address,
            [this, address, spriteName, callBack](std::shared_ptr<engine::SpriteAtlas> atlas) {
                CutSprite(address, atlas, spriteName, callBack);
            },
            false);
        return;
    }
    if (auto pool = m_SpritePoolDic.find(address); pool != m_SpritePoolDic.end()) {
        // Pooled sprites are matched by name with "(Clone)" appended: a request for "coin" looks
        // for "coin(Clone)".
        const std::string cutName = spriteName + "(Clone)";
        for (const auto& sprite : pool->second) {
            if (sprite->Name() != cutName) continue;
            Tools::Notify(callBack, sprite);
            return;
        }
    }
    // The atlas was requested before: use that request, waiting for it if it is still loading.
    engine::AssetHandle atlasRequest = stored->second;
    if (atlasRequest.IsDone()) {
        CutSprite(address, atlasRequest.Get<engine::SpriteAtlas>(), spriteName, callBack);
        return;
    }
    atlasRequest.OnCompleted([this, address, spriteName, callBack](const engine::AssetHandle& h) {
        if (IsDestroyed()) return;
        CutSprite(address, h.Get<engine::SpriteAtlas>(), spriteName, callBack);
    });
}

void ResourcesLoader::CutSprite(const std::string& address, const std::shared_ptr<engine::SpriteAtlas>& atlas,
                                const std::string& spriteName, const SpriteCallback& callBack) {
    std::shared_ptr<engine::Sprite> sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
    // A missing atlas and a missing sprite end alike: callBack is not run and nothing enters the
    // pool.
    if (!sprite) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "加载图片：" + spriteName + "失败。");
        return;
    }
    Tools::Notify(callBack, sprite);
    // The index operator creates the list for an address when its first sprite arrives.
    m_SpritePoolDic[address].push_back(sprite);
}

// Loads synchronously and leaves m_LoadDic alone, so UnLoadAsset has nothing to release for these
// results.
engine::AssetPtr ResourcesLoader::LoadErased(const std::string& path, GlobalEnum::AssetType type,
                                             engine::AssetKind kind) {
    engine::AssetLoader& loader = engine::AssetLoader::Instance();
    engine::AssetPtr result;
    switch (type) {
        case GlobalEnum::AssetType::Prefab: {
            // Read at once from the built-in resources and copied: the copy is the result.
            auto source = loader.LoadSync<engine::Template>(path);
            // Leaves result null, which the check after the switch logs with the path, as it does
            // for the other branches.
            if (!source) break;
            std::string name = GetName(path);
            engine::GameObject* copy = source->Build(nullptr, name);
            result = std::make_shared<engine::PrefabAsset>(name, source, copy);
            break;
        }
        case GlobalEnum::AssetType::SpriteAtlas: {
            // The last part of the path is the sprite and the rest is its atlas: "ui/icons/coin"
            // gives "coin" and "ui/icons". The cut repeats until none is left, so "a/coin/coin"
            // becomes "a". A path ending in "/" has an empty name, and without the test for that
            // the loop would strip every slash.
            std::string name = GetName(path);
            std::string atlasPath = path;
            const std::string cut = "/" + name;
            for (size_t at; !name.empty() && (at = atlasPath.find(cut)) != std::string::npos;) atlasPath.erase(at, cut.size());
            if (auto atlas = loader.LoadSync<engine::SpriteAtlas>(atlasPath)) result = atlas->GetSprite(name);
            break;
        }
        default:
            result = loader.LoadSync(kind, path);
            break;
    }
    if (!result) engine::Log::Error(path + " load fail!");
    return result;
}

}  // namespace dravo
