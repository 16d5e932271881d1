#pragma once
// The skin icons, by skin id in decimal: filled by start-up loading, read by the store rows.
#include <map>
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/render/Sprite.h"

namespace dravo {

class ActorSpriteMgr : public Singleton<ActorSpriteMgr> {
public:
    // Adds the pair unless the id is there already.
    void OnSetSpriteToDic(const std::string& id, std::shared_ptr<engine::Sprite> sprite) {
        m_SpriteList.emplace(id, std::move(sprite));
    }
    std::shared_ptr<engine::Sprite> OnGetSpriteByDic(const std::string& id) const {
        auto it = m_SpriteList.find(id);
        return it == m_SpriteList.end() ? nullptr : it->second;
    }
    size_t Count() const { return m_SpriteList.size(); }

private:
    std::map<std::string, std::shared_ptr<engine::Sprite>> m_SpriteList;
};

}  // namespace dravo
