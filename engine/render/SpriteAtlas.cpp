/*
 * Finds sprites by name in one atlas and reads the JSON that lays an atlas out. Parsing yields
 * only a texture path and sprites without a texture; building the atlas from them fills the
 * texture in. Lookups hand out renamed copies, so the stored sprites keep their names.
 */
#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"

namespace engine {

SpriteAtlas::SpriteAtlas(std::string name, std::shared_ptr<const Texture> texture, std::vector<Sprite> sprites)
    : Asset(std::move(name)), m_Texture(std::move(texture)), m_Sprites(std::move(sprites)) {
    // Sprites from ParseLayout carry a null texture and are rebuilt around the atlas's; one that
    // has its own keeps it.
    for (Sprite& s : m_Sprites)
        if (!s.GetTexture()) s = Sprite(s.Name(), m_Texture, s.Rect(), s.Pivot());
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    for (const Sprite& s : m_Sprites) {
        if (s.Name() != name) continue;
        // The first match wins. Renaming the copy, "a" to "a(Clone)", leaves "a" findable next
        // time.
        auto copy = std::make_shared<Sprite>(s);
        copy->SetName(name + "(Clone)");
        ++m_CutCount;
        return copy;
    }
    return nullptr;
}

bool SpriteAtlas::ParseLayout(const std::string& json, std::string& texturePathOut, std::vector<Sprite>& spritesOut,
                              std::string* error) {
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    // Both outputs are still untouched on this return; later failures can leave them partly
    // filled.
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    spritesOut.clear();
    texturePathOut.clear();
    if (auto t = doc.find("texture"); t != doc.end()) {
        if (!t->is_string()) {
            if (error) *error = "\"texture\" is not a text";
            return false;
        }
        texturePathOut = t->get<std::string>();
    }
    const auto it = doc.find("sprites");
    if (it == doc.end() || !it->is_array()) return true;
    // A missing field takes its default, but one of the wrong type, such as "x": "5", throws and
    // fails the whole layout.
    try {
        for (const auto& s : *it) {
            if (!s.is_object()) continue;
            SpriteRect r{s.value("x", 0.0f), s.value("y", 0.0f), s.value("width", 0.0f), s.value("height", 0.0f)};
            glm::vec2 pivot{0.5f, 0.5f};
            if (auto p = s.find("pivot"); p != s.end() && p->is_array() && p->size() == 2)
                pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
            spritesOut.emplace_back(s.value("name", std::string()), nullptr, r, pivot);
        }
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

}  // namespace engine
