#pragma once
// The asset loader the game talks to, whichever way assets are packaged (ResourceMgr::GetManager).
// The loading operations are generic over what is loaded: engine::TextAsset, engine::Template,
// engine::GameObject (a template object, what pools and panels copy), engine::AudioClip,
// engine::Texture, engine::Sprite, engine::SpriteAtlas. Callbacks receive engine::AssetRef<T>:
// a shared pointer to the asset, or the template object itself for engine::GameObject.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "core/GlobalEnum.h"
#include "core/Tools.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Delegate.h"
#include "engine/render/Sprite.h"

namespace dravo {

namespace detail {
template <typename T>
struct IsDelegate : std::false_type {};
template <typename Sig>
struct IsDelegate<engine::Delegate<Sig>> : std::true_type {};
}  // namespace detail

class IResourceMgr {
public:
    virtual ~IResourceMgr() = default;

    // Synchronous load; nothing (and the error path + " load fail!") when it cannot be had.
    template <typename T>
    engine::AssetRef<T> Load(const std::string& path, GlobalEnum::AssetType type) {
        return engine::AssetTraits<T>::From(LoadErased(path, type, engine::AssetTraits<T>::kKind));
    }

    template <typename T>
    void LoadAsync(const std::string& address, engine::Action<engine::AssetRef<T>> onComplete, bool autoUnload,
                   engine::Action<> onFailed) {
        LoadAsyncErased(address, engine::AssetTraits<T>::kKind, Wrap<T>(std::move(onComplete)), autoUnload,
                        std::move(onFailed));
    }

    // The result arrives through onComplete (or onFailed), on the main loop, never inside this call.
    template <typename T>
    void LoadAsset(const std::string& address, engine::Action<engine::AssetRef<T>> onComplete, bool autoUnload,
                   engine::Action<> onFailed = {}) {
        LoadAssetErased(address, engine::AssetTraits<T>::kKind, Wrap<T>(std::move(onComplete)), autoUnload,
                        std::move(onFailed));
    }
    template <typename T, typename F>
        requires(!detail::IsDelegate<std::decay_t<F>>::value && std::invocable<F&, engine::AssetRef<T>>)
    void LoadAsset(const std::string& address, F&& onComplete, bool autoUnload, engine::Action<> onFailed = {}) {
        LoadAsset<T>(address, engine::Action<engine::AssetRef<T>>::FromLambda(std::forward<F>(onComplete)),
                     autoUnload, std::move(onFailed));
    }

    virtual void UnLoadAsset(const std::string& address) = 0;

    using SpriteCallback = engine::Action<std::shared_ptr<engine::Sprite>>;
    virtual void LoadSpriteAsset(const std::string& address, const std::string& spriteName, SpriteCallback callBack) = 0;
    template <typename F>
        requires(!detail::IsDelegate<std::decay_t<F>>::value && std::invocable<F&, std::shared_ptr<engine::Sprite>>)
    void LoadSpriteAsset(const std::string& address, const std::string& spriteName, F&& callBack) {
        LoadSpriteAsset(address, spriteName, SpriteCallback::FromLambda(std::forward<F>(callBack)));
    }

    virtual void UnLoadAllAsset() = 0;

protected:
    using Completion = std::function<void(const engine::AssetPtr&)>;
    virtual engine::AssetPtr LoadErased(const std::string& path, GlobalEnum::AssetType type, engine::AssetKind kind) = 0;
    virtual void LoadAsyncErased(const std::string& address, engine::AssetKind kind, Completion onComplete,
                                 bool autoUnload, engine::Action<> onFailed) = 0;
    virtual void LoadAssetErased(const std::string& address, engine::AssetKind kind, Completion onComplete,
                                 bool autoUnload, engine::Action<> onFailed) = 0;

private:
    template <typename T>
    static Completion Wrap(engine::Action<engine::AssetRef<T>> onComplete) {
        if (!onComplete) return {};
        return [onComplete](const engine::AssetPtr& asset) {
            Tools::Notify(onComplete, engine::AssetTraits<T>::From(asset));
        };
    }
};

}  // namespace dravo
