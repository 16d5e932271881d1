#pragma once
// The asynchronous asset loader: an address (a plain name such as "ScenesTable" or "ShortNote") and a kind
// name a file under the assets root:
//
//   Text         tables/<address>.json | .txt          TextAsset (the whole text, without a byte-order mark)
//   Template     templates/<address>.json              Template (see Template.h)
//   Prefab       templates/<address>.json              a GameObject built once from the template, kept
//                                                       inactive under the loader's "[Assets]" object
//   AudioClip    sounds/<address>.wav | .ogg | .flac | .mp3
//   Texture      textures/<address>.png | .jpg
//   Sprite       textures/<address>.png | .jpg         a sprite covering the whole texture
//   SpriteAtlas  atlases/<address>.json                SpriteAtlas (see Sprite.h)
//   Material     materials/<address>.json              Material (see engine/render/Material.h)
//
// The first existing candidate wins; an address may name a subfolder ("UI/MainPanel"), never leave the
// root. Assets registered in memory (tests, generated content) come before files.
//
// LoadAsync never completes inside the call: the request is read and completed on the main loop, in the
// world's frame hook of a later frame, in request order. A missing or unreadable asset completes as a
// failure. Loaded assets are shared by address and counted per handle; Release drops a handle's count
// and the last release forgets the asset (the next request reads it again). LoadSync reads at once.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "engine/scene/GameObject.h"

namespace engine {

enum class AssetStatus { None, Loading, Succeeded, Failed };

// A template built into a scene object that stays parked (inactive) while the asset is loaded.
// Copies are made with Instantiate; the object is destroyed when the asset is unloaded.
class PrefabAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Prefab;
    PrefabAsset(std::string name, std::shared_ptr<const Template> source, GameObject* root)
        : Asset(std::move(name)), m_Source(std::move(source)), m_Root(root) {}
    GameObject* Root() const { return m_Root; }
    const std::shared_ptr<const Template>& Source() const { return m_Source; }
    void OnUnload() override;
    void Forget() { m_Root = nullptr; }  // the world that held the object is gone

private:
    std::shared_ptr<const Template> m_Source;
    GameObject* m_Root;
};

// How a requested C++ type maps to a kind and to what callers receive.
template <typename T>
struct AssetTraits {
    static constexpr AssetKind kKind = T::kKind;
    using Ref = std::shared_ptr<T>;
    static Ref From(const AssetPtr& a) { return std::dynamic_pointer_cast<T>(a); }
};
template <>
struct AssetTraits<GameObject> {
    static constexpr AssetKind kKind = AssetKind::Prefab;
    using Ref = GameObject*;
    static Ref From(const AssetPtr& a) {
        auto p = std::dynamic_pointer_cast<PrefabAsset>(a);
        return p ? p->Root() : nullptr;
    }
};
template <typename T>
using AssetRef = typename AssetTraits<T>::Ref;

namespace detail {
struct AssetCacheEntry;
struct AssetRequest;
}  // namespace detail

// One asynchronous request. Copies share the request; an empty handle is not valid.
class AssetHandle {
public:
    AssetHandle() = default;
    bool IsValid() const { return m_Request != nullptr; }
    AssetStatus Status() const;
    bool IsDone() const { return Status() == AssetStatus::Succeeded || Status() == AssetStatus::Failed; }
    bool Succeeded() const { return Status() == AssetStatus::Succeeded; }
    AssetKind Kind() const;
    const std::string& Address() const;
    AssetPtr Result() const;  // nothing until it succeeded
    template <typename T>
    AssetRef<T> Get() const {
        return AssetTraits<T>::From(Result());
    }
    // Called once with this handle when the request completes, on the main loop. Added to a request that
    // is already done, it is called on the next frame.
    void OnCompleted(std::function<void(const AssetHandle&)> callback) const;

    friend bool operator==(const AssetHandle& a, const AssetHandle& b) { return a.m_Request == b.m_Request; }

private:
    friend class AssetLoader;
    explicit AssetHandle(std::shared_ptr<detail::AssetRequest> r) : m_Request(std::move(r)) {}
    std::shared_ptr<detail::AssetRequest> m_Request;
};

class AssetLoader {
public:
    static AssetLoader& Instance();

    // The folder the addresses are under. By default the "assets" folder beside the executable (or one
    // level up, as in the build tree's tests folder, or share/dravo/assets of an installed prefix).
    void SetRoot(std::string folder) { m_Root = std::move(folder); }
    // Further folders searched after the root, in order (content generated at build time).
    void AddRoot(std::string folder) { m_ExtraRoots.push_back(std::move(folder)); }
    void ClearExtraRoots() { m_ExtraRoots.clear(); }
    const std::string& Root() const { return m_Root; }
    static std::string DefaultRoot();

    // The file an address of a kind stands for under the root; empty when there is none.
    std::string Resolve(AssetKind kind, const std::string& address) const;

    // In-memory assets, found before files. A registered Template serves Prefab requests too.
    void Register(AssetKind kind, const std::string& address, AssetPtr asset);
    void RegisterText(const std::string& address, std::string text);
    bool RegisterTemplate(const std::string& address, const std::string& json);
    void Unregister(AssetKind kind, const std::string& address);

    AssetHandle LoadAsync(AssetKind kind, const std::string& address);
    template <typename T>
    AssetHandle LoadAsync(const std::string& address) {
        return LoadAsync(AssetTraits<T>::kKind, address);
    }
    // Drops the handle's count; releasing a handle again does nothing. A handle released before its
    // request completed still completes, and its count is dropped right after.
    void Release(const AssetHandle& handle);

    // Reads at once (the game's built-in resources path); an asset already loaded is shared. Prefab is
    // not a synchronous kind (instantiate a synchronously loaded Template instead).
    AssetPtr LoadSync(AssetKind kind, const std::string& address);
    template <typename T>
    AssetRef<T> LoadSync(const std::string& address) {
        return AssetTraits<T>::From(LoadSync(AssetTraits<T>::kKind, address));
    }

    bool IsLoaded(AssetKind kind, const std::string& address) const;
    int RefCount(AssetKind kind, const std::string& address) const;
    size_t PendingCount() const { return m_Pending.size(); }

    // Forgets requests, loaded and registered assets (tests); the root stays.
    void Reset();

private:
    AssetLoader();
    using Key = std::pair<AssetKind, std::string>;
    void CheckWorld();
    void DropWorldState();
    void Pump();
    void Complete(const std::shared_ptr<detail::AssetRequest>& req);
    void DropRef(detail::AssetRequest& req);
    AssetPtr Decode(AssetKind kind, const std::string& address, std::string& error);
    GameObject* ParkingRoot();

    std::string m_Root;
    std::vector<std::string> m_ExtraRoots;
    std::map<Key, AssetPtr> m_Registered;
    std::map<Key, std::shared_ptr<detail::AssetCacheEntry>> m_Cache;
    std::vector<std::shared_ptr<detail::AssetRequest>> m_Pending;
    struct LateCallback {
        AssetHandle handle;
        std::function<void(const AssetHandle&)> fn;
        int64_t frame;
    };
    std::vector<LateCallback> m_Late;
    std::weak_ptr<int> m_HookAlive;  // expires when the world drops its frame hooks (a world reset)
    bool m_HookRegistered = false;
    GameObject* m_Parking = nullptr;

    friend class AssetHandle;
};

}  // namespace engine
