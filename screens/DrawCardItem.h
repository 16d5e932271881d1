#pragma once
// The note meter above the song lists (the home screen's song list and the settlement's suggested
// songs): a bobbing note, a bar filled by the save's note total out of 200 with its count, and the
// card button. Once the total is full the button glows (a turning light, rings that pulse every
// 3.5 s, the card-draw particles) and opens the card panel.
//
// Template fields: "m_ShowCardsBtn", "m_FragmentIconRect", "m_FragmentNumBgRect", "m_FragmentNumRect"
// (the fill, anchored at the bar's left edge), "m_FragmentNumText", "m_CardEffectImages" (a node
// whose children are the rings), "m_CardEffectLightRect", "m_CardIconRect", and "m_HintText" (a
// localised caption: collect notes, or draw a card once the meter is full).
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace dravo {

class LocalTextCommon;
class UIButton;

class DrawCardItem : public engine::Component {
public:
    static constexpr glm::vec2 m_FragmentIconPosition{-397.0f, 0.0f};
    static constexpr glm::vec2 m_CardIconPosition{0.0f, -4.2f};
    static constexpr float kBobTime = 1.0f;
    static constexpr float kFragmentBob = 20.0f;
    static constexpr float kCardBob = 10.0f;
    static constexpr float kEffectDelay = 0.5f;     // from the glow's start to the particles
    static constexpr float kPulsePeriod = 3.5f;     // between two ring pulses
    static constexpr float kLightTurnTime = 4.0f;
    static constexpr float kRingStagger = 0.5f;
    static constexpr float kRingGrowTime = 1.3f;    // ring i grows over i x stagger + this
    static constexpr float kRingStartSize = 115.5f;
    static constexpr float kRingEndSize = 277.0f;
    static constexpr int kEffectCount = 5;

    DrawCardItem() = default;
    explicit DrawCardItem(const nlohmann::json& fields) : m_Fields(fields) {}
    // Makes the type known to templates (the song list's and the settlement's).
    static void RegisterType();

    UIButton* m_ShowCardsBtn = nullptr;
    engine::RectTransform* m_FragmentIconRect = nullptr;
    engine::RectTransform* m_FragmentNumBgRect = nullptr;
    engine::RectTransform* m_FragmentNumRect = nullptr;
    engine::Text* m_FragmentNumText = nullptr;
    std::vector<engine::Image*> m_CardEffectImages;
    engine::RectTransform* m_CardEffectLightRect = nullptr;
    engine::RectTransform* m_CardIconRect = nullptr;
    LocalTextCommon* m_HintText = nullptr;
    engine::Sequence m_FragmentIconSeq, m_EffectSeq, m_CardIconSeq;
    bool m_IsPlayAnim = false;

    // The bar, the count and the glow for the save's note total.
    void OnChangeScoreNumNotity();
    void OnMusicListScrolled();
    void OnShowCardsBtn(engine::PointerEventData&);
    bool IsGlowing() const { return m_Glowing; }
    // Where the particles play: the card button, in world space.
    glm::vec3 CardButtonPosition() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Listen(bool attach);
    void StartBobbing();
    void StopBobbing();
    void GlowOn();
    void GlowOff();
    void PlayCardEffect();
    void BeginCardAnim();
    void ResetRings();
    int EffectSortingOrder() const;
    static void OnCardsPanelClosed();

    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_Listening = false;
    bool m_Glowing = false;
};

}  // namespace dravo
