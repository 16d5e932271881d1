#pragma once
// Base of everything the asset loader hands out: a named, shared piece of content.
#include <memory>
#include <string>
#include <utility>

namespace engine {

// What an address is loaded as; each kind has its own folder under the assets root (see AssetLoader.h).
enum class AssetKind {
    Text,         // TextAsset
    Template,     // Template (parsed node tree)
    Prefab,       // a template built once into an inactive scene object, copied with Instantiate
    AudioClip,    // AudioClip (PCM frames)
    Texture,      // Texture (RGBA8)
    Sprite,       // Sprite covering a whole texture
    SpriteAtlas,  // SpriteAtlas (named rectangles of one texture)
    Material,     // Material (a shader name and property values)
};

const char* ToString(AssetKind kind);

class Asset {
public:
    Asset() = default;
    explicit Asset(std::string name) : m_Name(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    // Called when the loader drops its last reference (assets that own scene objects free them here).
    virtual void OnUnload() {}

private:
    std::string m_Name;
};

using AssetPtr = std::shared_ptr<Asset>;

// The whole text of a table or any other text file.
class TextAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Text;
    TextAsset() = default;
    TextAsset(std::string name, std::string text) : Asset(std::move(name)), m_Text(std::move(text)) {}
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};

}  // namespace engine
