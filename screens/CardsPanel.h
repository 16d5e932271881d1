#pragma once
// The card drawn when the note meter is full. The draws come in a cycle of three: a diamond card
// (200 diamonds at once, 1000 more for a rewarded advert), a song card (one song to preview and
// play) and a song package (five songs, one of them started at random). Opening the panel is the
// draw: the cycle advances, the reward songs get their records, 200 notes are spent and the diamond
// card's first diamonds are granted, whether or not the player uses the card.
#include <memory>
#include <vector>

#include "core/GlobalEnum.h"
#include "data/MusicData.h"
#include "engine/core/Delegate.h"
#include "engine/media/AudioClip.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Sprite.h"
#include "screens/CardsPanelCtrl.h"
#include "ui/UIBasePanel.h"
#include "ui/UIOpenParameterBase.h"

namespace dravo {

class CardsPanelParam : public UIOpenParameterBase {
public:
    // Runs when the panel has closed.
    engine::Action<> CloseAction;
};

class CardsPanel : public UIBasePanel {
public:
    static constexpr const char* AdPlacement = "card_diamond";
    static constexpr int kFirstDiamonds = 200;
    static constexpr int kAdDiamonds = 1000;
    static constexpr int kPackageSize = 5;
    static constexpr float kFirstGrantDelay = 0.1f;  // from the open to the first diamonds' flight
    static constexpr float kGrantDelay = 1.0f;       // from a flight's start to the diamonds in the save
    static constexpr float kDecorTime = 2.0f;        // the decoration shows this long after a grant
    static constexpr int kEffectCount = 5;

    explicit CardsPanel(UIOpenParameterPtr param);
    static void RegisterTypes();

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    GlobalEnum::CardType CardType() const { return m_CardType; }
    const std::vector<MusicData>& RewardDatas() const { return m_RewardDatas; }

    // Diamonds from a world position: the flight at once, the save a second later.
    void OnRewardDiamond(int num, const glm::vec3& position);
    void OnShowDiamond();

    void OnAdOpenBtn(engine::PointerEventData&);
    void OnAdGrant();
    void OnPlayMusicBtn(engine::PointerEventData&);
    void OnStartBtn(engine::PointerEventData&);
    void OnOpenBtn(engine::PointerEventData&);
    void OnCloseBtn(engine::PointerEventData&);

private:
    void OnFirstDiamonds();
    void ShowCardParts();
    void FillTexts();
    void OnSongIcon(std::shared_ptr<engine::Sprite> sprite);
    void OnPreviewClip(engine::AudioClipPtr clip);
    void StartSong(int id, int rewardType);
    void Bind(bool attach);
    void OnClosed();
    bool IsShown() const;
    glm::vec3 CardPosition() const;

    CardsPanelCtrl* m_Ctrl = nullptr;
    std::shared_ptr<CardsPanelParam> m_Param;
    GlobalEnum::CardType m_CardType = GlobalEnum::CardType::Diamonds;
    std::vector<MusicData> m_RewardDatas;
    engine::SpritePtr m_SourceIcon;
    bool m_AdGranted = false;
    bool m_Bound = false;
    // Gone with the panel, so a late timer or fetch finds it missing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// Makes the card panel known by name and the note meter known to templates.
void RegisterCardsPanels();

}  // namespace dravo
