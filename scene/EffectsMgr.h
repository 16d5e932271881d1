#pragma once
// Screen effects of the reward screens: coins and diamonds that fly to their counters, and the fixed
// particle effects of the card draw, the song package and the reward song.
//
// The effects play over panels, so they are drawn by canvases (the template's root is one): each fixed
// effect under a canvas of its own and the flying items under another, and a sorting order given to an
// effect goes to the canvas that draws it. Positions are world positions, as the panels' rectangles
// give them; the effects' own lengths (particle sizes, the flight's scatter) are in the effect space
// of the template, where one unit is a hundred canvas units.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "core/GlobalEnum.h"
#include "core/Singleton.h"
#include "engine/anim/ParticleSystem.h"

namespace dravo {

class EffectsMgr : public Singleton<EffectsMgr> {
public:
    using EffectsType = GlobalEnum::EffectsType;

    static constexpr int kFlyPoolSize = 10;
    static constexpr float kFlyStagger = 0.1f;   // between two items of one burst
    static constexpr float kFlyScatter = 0.5f;   // items start up to this far from the source, in x and y
    static constexpr float kFlyTime = 1.0f;
    static constexpr float kFadeTime = 0.2f;

    engine::GameObject* FxDrawCard = nullptr;
    std::vector<engine::ParticleSystem*> FxDrawCardList;
    engine::GameObject* FxSongPackage = nullptr;
    std::vector<engine::ParticleSystem*> FxSongPackageList;
    engine::GameObject* FxRewardSong = nullptr;
    std::vector<engine::ParticleSystem*> FxRewardSongList;
    engine::GameObject* m_GoldObj = nullptr;
    glm::vec3 GoldTargetPso{-4.337f, 8.122222f, 0.0f};
    engine::GameObject* m_DiamondObj = nullptr;
    glm::vec3 DinmondTargetPso{-1.44f, 8.125222f, 0.0f};

    // The pool keys: the names of the two templates.
    std::string m_GoldName() const;
    std::string m_DiamondName() const;

    // isLoop has no effect.
    void PlayEffects(EffectsType type, int orderLayer, const glm::vec3& pos, bool isLoop, int num);
    void StopEffects(EffectsType type);
    void OnChangeFxPos(EffectsType type, const glm::vec3& pos);
    void OnGoldAndDiamondPosNotity(glm::vec3 goldTarget, glm::vec3 diamondTarget);
    void PlayFlyAnim(const std::string& name, const glm::vec3& target, const glm::vec3& source, int orderLayer, int num);

    // Puts a fixed effect in place (the template does it by path); its particle systems are listed.
    void SetFixedEffect(EffectsType type, engine::GameObject* effect);

    // Where flying items are while they fly: the effect space of the template (the manager's own
    // object when the template names none).
    engine::Transform* FlySpace() const;

    // "FxDrawCard", "FxSongPackage", "FxRewardSong", "m_GoldObj", "m_DiamondObj", "m_FlySpace": paths
    // of child nodes; "GoldTargetPso", "DinmondTargetPso": [x, y, z].
    void Deserialize(const nlohmann::json& fields);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::GameObject* FixedEffect(EffectsType type) const;
    std::vector<engine::ParticleSystem*>* FixedEffectList(EffectsType type);
    engine::GameObject* FindChild(const std::string& path) const;

    engine::Transform* m_FlySpace = nullptr;
    std::string m_Paths[6];  // by the order of the field names above
};

}  // namespace dravo
