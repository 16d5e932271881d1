/*
 * Turns an address and an asset kind into a decoded asset, shared through a reference-counted
 * cache. LoadAsync only queues a request; Pump, run from a late-frame hook of the world, completes
 * it in a later frame through Complete, which takes a cached entry or calls Decode. Decode looks
 * at registered assets first, then at files found by Resolve. Release gives a request's count
 * back, and the last one unloads the asset. CheckWorld has to run before the cache or queues are
 * changed from outside, because it drops what belonged to a world that was reset.
 */
#include "engine/assets/AssetLoader.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {

namespace fs = std::filesystem;

const char* ToString(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text: return "Text";
        case AssetKind::Template: return "Template";
        case AssetKind::Prefab: return "Prefab";
        case AssetKind::AudioClip: return "AudioClip";
        case AssetKind::Texture: return "Texture";
        case AssetKind::Sprite: return "Sprite";
        case AssetKind::SpriteAtlas: return "SpriteAtlas";
        case AssetKind::Material: return "Material";
    }
    // Reached only by a value outside the enumerators, since each of them has its own case.
    return "";
}

namespace detail {

// Shared between the cache and the requests that succeeded from it, so it can outlive its place in
// the cache. The count is of unreleased successful requests, not of handle copies.
struct AssetCacheEntry {
    AssetPtr asset;
    int refs = 0;
    bool live = true;  // false once the world it belonged to was reset
};

struct AssetRequest {
    AssetKind kind;
    std::string address;
    int64_t frame = 0;  // the frame it was made in; it completes in a later one
    AssetStatus status = AssetStatus::Loading;
    AssetPtr result;
    std::shared_ptr<AssetCacheEntry> entry;  // the count this request holds
    // Set once by Release. On a request that is still loading it only marks it, and Complete gives
    // the count back after the callbacks.
    bool released = false;
    std::vector<std::function<void(const AssetHandle&)>> callbacks;
};

}  // namespace detail

namespace {

// The order of the extensions is the order of preference when several files share a name.
struct KindFiles {
    const char* folder;
    std::vector<const char*> extensions;
};

KindFiles FilesOf(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text: return {"tables", {".json", ".txt"}};
        case AssetKind::Template:
        case AssetKind::Prefab: return {"templates", {".json"}};
        case AssetKind::AudioClip: return {"sounds", {".wav", ".ogg", ".flac", ".mp3"}};
        case AssetKind::Texture:
        case AssetKind::Sprite: return {"textures", {".png", ".jpg"}};
        case AssetKind::SpriteAtlas: return {"atlases", {".json"}};
        case AssetKind::Material: return {"materials", {".json"}};
    }
    return {"", {}};
}

// Addresses are names inside the root, never a way out of it.
bool SafeAddress(const std::string& address) {
    if (address.empty() || address.front() == '/' || address.find('\\') != std::string::npos) return false;
    // Whole path parts are compared, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : fs::path(address))
        if (part == "..") return false;
    return true;
}

// False only when the file cannot be opened; an empty file gives true and empty text.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    // Strips a UTF-8 byte order mark, so that parsers see the first real character.
    if (out.size() >= 3 && static_cast<unsigned char>(out[0]) == 0xEF && static_cast<unsigned char>(out[1]) == 0xBB &&
        static_cast<unsigned char>(out[2]) == 0xBF)
        out.erase(0, 3);
    return true;
}

// "ui/icons/coin" gives "coin"; an address without a slash comes back whole.
std::string LastSegment(const std::string& address) {
    size_t cut = address.rfind('/');
    return cut == std::string::npos ? address : address.substr(cut + 1);
}

}  // namespace

// ---- PrefabAsset ----

void PrefabAsset::OnUnload() {
    // The root may have been destroyed before the unload, so it is checked first. Clearing the
    // pointer makes a second call do nothing.
    if (m_Root && !m_Root->IsDestroyed()) GameObject::Destroy(m_Root);
    m_Root = nullptr;
}

// ---- AssetHandle ----

AssetStatus AssetHandle::Status() const { return m_Request ? m_Request->status : AssetStatus::None; }

// An empty handle also reports Text, so tell it apart by its status, None.
AssetKind AssetHandle::Kind() const { return m_Request ? m_Request->kind : AssetKind::Text; }

const std::string& AssetHandle::Address() const {
    static const std::string none;
    return m_Request ? m_Request->address : none;
}

AssetPtr AssetHandle::Result() const {
    return m_Request && m_Request->status == AssetStatus::Succeeded ? m_Request->result : nullptr;
}

// The callback never runs inside this call. While loading it joins the request's own list; on a
// finished request it waits in m_Late for a Pump of a later frame.
void AssetHandle::OnCompleted(std::function<void(const AssetHandle&)> callback) const {
    if (!m_Request || !callback) return;
    if (m_Request->status == AssetStatus::Loading) {
        m_Request->callbacks.push_back(std::move(callback));
        return;
    }
    AssetLoader& loader = AssetLoader::Instance();
    // Must come before the push: a world reset noticed afterwards would clear m_Late and this
    // callback with it.
    loader.CheckWorld();
    loader.m_Late.push_back({*this, std::move(callback), Time::FrameCount()});
}

// ---- AssetLoader ----

AssetLoader& AssetLoader::Instance() {
    static AssetLoader loader;
    return loader;
}

AssetLoader::AssetLoader() : m_Root(DefaultRoot()) {}

// For an executable at /opt/game/bin/run this tries /opt/game/bin/assets, then /opt/game/assets,
// then the share folder under /opt/game. If none exists the first is returned anyway; if the link
// cannot be read, the root is relative to the working directory.
std::string AssetLoader::DefaultRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    fs::path dir = exe.parent_path();
    for (const fs::path& candidate :
         {dir / "assets", dir.parent_path() / "assets", dir.parent_path() / "share" / "dravo" / "assets"})
        if (fs::is_directory(candidate, ec)) return candidate.string();
    return (dir / "assets").string();
}

// An empty result means the address was refused or no file matched.
std::string AssetLoader::Resolve(AssetKind kind, const std::string& address) const {
    if (!SafeAddress(address)) return {};
    KindFiles files = FilesOf(kind);
    std::error_code ec;
    // The packaged root first, then content generated at build time.
    std::vector<std::string> roots{m_Root};
    roots.insert(roots.end(), m_ExtraRoots.begin(), m_ExtraRoots.end());
    // One root is searched completely before the next, so a .txt table in the first root wins over
    // a .json table of the same name in an extra root.
    for (const std::string& root : roots) {
        fs::path base = fs::path(root) / files.folder;
        for (const char* ext : files.extensions) {
            // The extension is appended, not swapped: "ui/v1.2" is looked up as "ui/v1.2.json".
            fs::path p = base / (address + ext);
            if (fs::is_regular_file(p, ec)) return p.string();
        }
        // An address that carries its own extension.
        fs::path p = base / address;
        // The address's own extension is not compared with the kind's list; any regular file of
        // that name is taken.
        if (p.has_extension() && fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

// Replaces an earlier registration of the same key. An entry already in the cache is left alone
// and keeps being handed out until it is unloaded.
void AssetLoader::Register(AssetKind kind, const std::string& address, AssetPtr asset) {
    m_Registered[{kind, address}] = std::move(asset);
}

void AssetLoader::RegisterText(const std::string& address, std::string text) {
    Register(AssetKind::Text, address, std::make_shared<TextAsset>(LastSegment(address), std::move(text)));
}

// Parsed here rather than on load, so bad text is reported at once and an earlier registration
// stays in place.
bool AssetLoader::RegisterTemplate(const std::string& address, const std::string& json) {
    std::string error;
    auto t = Template::Parse(json, LastSegment(address), &error);
    if (!t) {
        Log::Error("Template " + address + " cannot be read: " + error);
        return false;
    }
    Register(AssetKind::Template, address, std::move(t));
    return true;
}

void AssetLoader::Unregister(AssetKind kind, const std::string& address) { m_Registered.erase({kind, address}); }

// The hook's closure owns the token that m_HookAlive watches, so an expired token means the world
// has dropped its hooks. The next LoadAsync then registers a new one.
void AssetLoader::CheckWorld() {
    if (m_HookRegistered && m_HookAlive.expired()) {
        m_HookRegistered = false;
        DropWorldState();
    }
}

void AssetLoader::DropWorldState() {
    // The scene objects of the old world are gone and its callbacks' receivers with them.
    for (auto& [key, entry] : m_Cache) {
        // Requests may still hold this entry. With live off, a later Release returns in DropRef
        // before it touches the cache or unloads anything.
        entry->live = false;
        if (auto p = std::dynamic_pointer_cast<PrefabAsset>(entry->asset)) p->Forget();
    }
    m_Cache.clear();
    m_Pending.clear();
    m_Late.clear();
    m_Parking = nullptr;
}

// Always returns a handle in the Loading state; a bad address shows up as Failed only once
// Complete has run. Requests for the same address are not merged, so each needs its own Release.
AssetHandle AssetLoader::LoadAsync(AssetKind kind, const std::string& address) {
    CheckWorld();
    if (!m_HookRegistered) {
        auto alive = std::make_shared<int>(0);
        m_HookAlive = alive;
        World::Instance().AddLateFrameHook([alive](float) { AssetLoader::Instance().Pump(); });
        m_HookRegistered = true;
    }
    auto req = std::make_shared<detail::AssetRequest>();
    req->kind = kind;
    req->address = address;
    req->frame = Time::FrameCount();
    m_Pending.push_back(req);
    return AssetHandle(req);
}

void AssetLoader::Pump() {
    int64_t now = Time::FrameCount();
    std::vector<std::shared_ptr<detail::AssetRequest>> due;
    std::vector<std::shared_ptr<detail::AssetRequest>> later;
    // A request made in frame 10 is kept by a Pump in frame 10 (10 < 10 is false) and completed by
    // one in frame 11. Splitting into local lists first lets callbacks queue more work without
    // disturbing the loops below.
    for (auto& r : m_Pending) (r->frame < now ? due : later).push_back(r);
    m_Pending = std::move(later);
    std::vector<LateCallback> lateDue;
    std::vector<LateCallback> lateLater;
    for (auto& c : m_Late) (c.frame < now ? lateDue : lateLater).push_back(std::move(c));
    m_Late = std::move(lateLater);

    for (auto& r : due) Complete(r);
    for (auto& c : lateDue) {
        // Caught per callback, so one that throws does not keep the others from running.
        try {
            c.fn(c.handle);
        } catch (const std::exception& e) {
            Log::Error(std::string("Asset completion of ") + c.handle.Address() + " failed: " + e.what());
        }
    }
}

void AssetLoader::Complete(const std::shared_ptr<detail::AssetRequest>& req) {
    Key key{req->kind, req->address};
    auto it = m_Cache.find(key);
    // Two requests for one address in the same Pump decode once: the second finds the entry the
    // first has just stored. The count is then 2, and the asset unloads after both are released.
    if (it != m_Cache.end() && it->second->live) {
        req->entry = it->second;
    } else {
        std::string error;
        AssetPtr asset = Decode(req->kind, req->address, error);
        if (asset) {
            req->entry = std::make_shared<detail::AssetCacheEntry>();
            req->entry->asset = std::move(asset);
            m_Cache[key] = req->entry;
        } else {
            Log::Warning(std::string("Asset ") + req->address + " (" + ToString(req->kind) + "): " + error);
        }
    }
    if (req->entry) {
        ++req->entry->refs;
        req->result = req->entry->asset;
        req->status = AssetStatus::Succeeded;
    } else {
        req->status = AssetStatus::Failed;
    }
    AssetHandle handle(req);
    // The status is already final here, so a callback that calls OnCompleted again goes to m_Late
    // and not into the list being walked.
    auto callbacks = std::move(req->callbacks);
    req->callbacks.clear();
    for (auto& cb : callbacks) {
        try {
            cb(handle);
        } catch (const std::exception& e) {
            Log::Error(std::string("Asset completion of ") + req->address + " failed: " + e.what());
        }
    }
    // Covers a release made while the request was loading. If a callback released it instead, the
    // entry has already been moved out and this call does nothing.
    if (req->released) DropRef(*req);
}

// Copies of a handle share one request, so releasing any of them releases it for all, and repeats
// are ignored. A failed request holds no count to give back.
void AssetLoader::Release(const AssetHandle& handle) {
    CheckWorld();
    detail::AssetRequest* req = handle.m_Request.get();
    if (!req || req->released) return;
    req->released = true;
    if (req->status == AssetStatus::Succeeded) DropRef(*req);
}

void AssetLoader::DropRef(detail::AssetRequest& req) {
    // Moving the entry out means a request can give its count back only once. The request's result
    // pointer stays set.
    auto entry = std::move(req.entry);
    req.entry.reset();
    if (!entry || --entry->refs > 0 || !entry->live) return;
    for (auto it = m_Cache.begin(); it != m_Cache.end(); ++it) {
        // Compared by entry, not by key, so a newer entry under the same address is not removed by
        // mistake.
        if (it->second == entry) {
            m_Cache.erase(it);
            break;
        }
    }
    entry->asset->OnUnload();
}

// Takes no count and stores nothing in the cache: two calls for an uncached file decode it twice.
// An asset taken from the cache is still unloaded when its last request is released.
AssetPtr AssetLoader::LoadSync(AssetKind kind, const std::string& address) {
    CheckWorld();
    if (kind == AssetKind::Prefab) {
        Log::Warning("Prefab " + address + " cannot be loaded synchronously; load its Template");
        return nullptr;
    }
    auto it = m_Cache.find({kind, address});
    if (it != m_Cache.end()) return it->second->asset;
    std::string error;
    AssetPtr asset = Decode(kind, address, error);
    if (!asset) Log::Warning(std::string("Asset ") + address + " (" + ToString(kind) + "): " + error);
    return asset;
}

bool AssetLoader::IsLoaded(AssetKind kind, const std::string& address) const {
    auto it = m_Cache.find({kind, address});
    return it != m_Cache.end() && it->second->live;
}

int AssetLoader::RefCount(AssetKind kind, const std::string& address) const {
    auto it = m_Cache.find({kind, address});
    return it != m_Cache.end() && it->second->live ? it->second->refs : 0;
}

void AssetLoader::Reset() {
    CheckWorld();
    // Unloading comes first, while the entries still have their scene objects; DropWorldState then
    // forgets the pointers and marks the entries dead for handles that remain.
    for (auto& [key, entry] : m_Cache) entry->asset->OnUnload();
    if (m_Parking && !m_Parking->IsDestroyed()) GameObject::Destroy(m_Parking);
    DropWorldState();
    m_Registered.clear();
}

GameObject* AssetLoader::ParkingRoot() {
    if (!m_Parking || m_Parking->IsDestroyed()) {
        // Inactive, so parked templates never wake; kept across scene loads like any loaded asset.
        m_Parking = GameObject::Create("[Assets]");
        m_Parking->SetActive(false);
        World::Instance().DontDestroyOnLoad(m_Parking);
    }
    return m_Parking;
}

// Returns null with the reason in error. A registered asset is returned as the shared object
// itself, not as a copy.
AssetPtr AssetLoader::Decode(AssetKind kind, const std::string& address, std::string& error) {
    if (auto it = m_Registered.find({kind, address}); it != m_Registered.end()) return it->second;
    const std::string name = LastSegment(address);

    if (kind == AssetKind::Prefab) {
        std::shared_ptr<Template> source;
        if (auto it = m_Registered.find({AssetKind::Template, address}); it != m_Registered.end())
            source = std::dynamic_pointer_cast<Template>(it->second);
        if (!source) source = std::dynamic_pointer_cast<Template>(Decode(AssetKind::Template, address, error));
        if (!source) return nullptr;
        // Built under the inactive parking root. The prefab takes the name of the template's root
        // node, not the last part of the address.
        GameObject* root = source->Build(&ParkingRoot()->GetTransform(), source->Root().name);
        return std::make_shared<PrefabAsset>(source->Root().name, source, root);
    }

    std::string path = Resolve(kind, address);
    if (path.empty()) {
        error = "not found under " + m_Root;
        return nullptr;
    }
    std::string text;
    // Every reader's reads stay inside this: a packaged file that does not hold what it should is a
    // failed load, never an abort.
    try {
        switch (kind) {
            case AssetKind::Text:
                // Leaving the switch leads to the general "cannot be read" error at the end.
                if (!ReadFile(path, text)) break;
                return std::make_shared<TextAsset>(name, std::move(text));
            case AssetKind::Template: {
                if (!ReadFile(path, text)) break;
                auto t = Template::Parse(text, name, &error);
                if (!t) error = path + ": " + error;
                return t;
            }
            case AssetKind::AudioClip: {
                auto clip = DecodeAudioFile(path, name, &error);
                if (!clip) error = path + ": " + error;
                return clip;
            }
            case AssetKind::Texture:
            case AssetKind::Sprite: {
                auto tex = DecodeImageFile(path, name, &error);
                if (!tex) {
                    error = path + ": " + error;
                    return nullptr;
                }
                if (kind == AssetKind::Texture) return tex;
                // A 64 by 32 texture gives the rectangle 0, 0, 64, 32. The sprite holds a texture
                // decoded for it alone, not the cached Texture entry of the same address.
                SpriteRect full{0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())};
                return std::make_shared<Sprite>(name, tex, full);
            }
            case AssetKind::SpriteAtlas: {
                if (!ReadFile(path, text)) break;
                if (!JsonNestingWithin(text, kMaxAssetJsonDepth)) {
                    error = path + ": nested too deep";
                    return nullptr;
                }
                std::string texturePath;
                std::vector<Sprite> sprites;
                if (!SpriteAtlas::ParseLayout(text, texturePath, sprites, &error)) {
                    error = path + ": " + error;
                    return nullptr;
                }
                fs::path texFile = fs::path(path).parent_path() / texturePath;
                // The texture path is relative to the atlas file's folder and is held to the same
                // rules as an address before anything is opened.
                if (texturePath.empty() || !SafeAddress(texturePath)) {
                    error = path + ": the atlas names no texture inside its folder";
                    return nullptr;
                }
                auto tex = DecodeImageFile(texFile.string(), fs::path(texturePath).stem().string(), &error);
                if (!tex) {
                    error = texFile.string() + ": " + error;
                    return nullptr;
                }
                return std::make_shared<SpriteAtlas>(name, tex, std::move(sprites));
            }
            case AssetKind::Material: {
                if (!ReadFile(path, text)) break;
                if (!JsonNestingWithin(text, kMaxAssetJsonDepth)) {
                    error = path + ": nested too deep";
                    return nullptr;
                }
                // Parsing without exceptions gives a discarded value for bad text, which the
                // message below reports as "not JSON".
                auto j = nlohmann::json::parse(text, nullptr, false);
                // Goes through Decode, so registered textures are found too, but the result is
                // neither cached nor counted. A texture that fails to load is passed on as null
                // and its error dropped.
                auto textures = [this](const std::string& texName) -> std::shared_ptr<const Texture> {
                    std::string ignored;
                    return std::dynamic_pointer_cast<Texture>(Decode(AssetKind::Texture, texName, ignored));
                };
                auto m = Material::FromJson(j, name, textures, &error);
                if (!m) error = path + ": " + (j.is_discarded() ? std::string("not JSON") : error);
                return m;
            }
            case AssetKind::Prefab: break;
        }
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return nullptr;
    }
    // Keeps a more exact reason when one was already set.
    if (error.empty()) error = path + ": cannot be read";
    return nullptr;
}

}  // namespace engine
