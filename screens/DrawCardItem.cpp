/*
 * Drives the note meter from the save's note total. Awake resolves the nodes, OnEnable subscribes
 * and refreshes, and each score event goes through the same refresh, OnChangeScoreNumNotity. That
 * method sets m_IsPlayAnim when the total is full and switches the glow to match. m_IsPlayAnim
 * decides whether a tap opens the card panel and whether another pulse is scheduled, while
 * m_Glowing holds back effect calls that arrive after the glow has ended. OnDisable undoes all of
 * it: listeners, bobbing, timer tasks, particles and the pulse.
 */
#include "screens/DrawCardItem.h"

#include <algorithm>
#include <memory>

#include "bridge/BrovikADManager.h"
#include "core/GameConfig.h"
#include "core/GlobalEnum.h"
#include "core/TimeMgr.h"
#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "data/LangIds.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/EffectsMgr.h"
#include "screens/CardsPanel.h"
#include "ui/LocalTextCommon.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"
#include "ui/UINodeRef.h"

namespace dravo {

namespace {

// A vertical yoyo of a rect between its rest and `rise` above it, for ever.
engine::Sequence Bob(engine::RectTransform* rect, glm::vec2 rest, float rise, float time) {
    // Without a rect the sequence goes back with no tween in it, so StartBobbing can store it like
    // the other.
    engine::Sequence seq = engine::Tweens::CreateSequence();
    if (!rect) return seq;
    // The tween is given only its end value and reads its current y through the getter, so a rect
    // left halfway by a killed bob must first return to rest.
    rect->SetAnchoredPosition(rest);
    // Only y is driven; x is read again at each step. The card icon, resting at -4.2 with a rise
    // of 10, moves between -4.2 and 5.8.
    seq.Append(engine::Tweens::To([rect] { return rect->AnchoredPosition().y; },
                                  [rect](float y) { rect->SetAnchoredPosition({rect->AnchoredPosition().x, y}); },
                                  rest.y + rise, time)
                   .SetEase(engine::Ease::Linear));
    seq.SetLoops(-1, engine::LoopType::Yoyo).SetTarget(rect);
    return seq;
}

}  // namespace

void DrawCardItem::RegisterType() {
    engine::ComponentRegistry::RegisterOnce<DrawCardItem>("DrawCardItem");
}

void DrawCardItem::Awake() {
    engine::GameObject* root = GetGameObject();
    m_ShowCardsBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_ShowCardsBtn");
    m_FragmentIconRect = UINodeRef::Resolve<engine::RectTransform>(root, m_Fields, "m_FragmentIconRect");
    m_FragmentNumBgRect = UINodeRef::Resolve<engine::RectTransform>(root, m_Fields, "m_FragmentNumBgRect");
    m_FragmentNumRect = UINodeRef::Resolve<engine::RectTransform>(root, m_Fields, "m_FragmentNumRect");
    m_FragmentNumText = UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_FragmentNumText");
    m_CardEffectLightRect = UINodeRef::Resolve<engine::RectTransform>(root, m_Fields, "m_CardEffectLightRect");
    m_CardIconRect = UINodeRef::Resolve<engine::RectTransform>(root, m_Fields, "m_CardIconRect");
    m_HintText = UINodeRef::Resolve<LocalTextCommon>(root, m_Fields, "m_HintText");
    // Cleared first so that resolving again cannot list a ring twice. Child order matters: a
    // ring's index sets its delay and duration in BeginCardAnim, and children without an Image
    // take no index.
    m_CardEffectImages.clear();
    if (auto* rings = UINodeRef::Resolve<engine::Transform>(root, m_Fields, "m_CardEffectImages"))
        for (engine::Transform* child : rings->Children())
            if (auto* image = child->GetGameObject()->GetComponent<engine::Image>()) m_CardEffectImages.push_back(image);
}

void DrawCardItem::OnEnable() {
    Listen(true);
    StartBobbing();
    // Score events are not heard while the item is disabled, so the meter catches up with the save
    // here.
    OnChangeScoreNumNotity();
}

void DrawCardItem::OnDisable() {
    Listen(false);
    StopBobbing();
    m_IsPlayAnim = false;
    GlowOff();
}

// After an earlier OnDisable this finds Listen already off and only repeats the stops and hides.
void DrawCardItem::OnDestroy() { OnDisable(); }

// The m_Listening check keeps each handler registered at most once. The actions are built anew on
// each call, so removal relies on one made from the same method and object matching the one that
// was added.
void DrawCardItem::Listen(bool attach) {
    if (attach == m_Listening) return;
    m_Listening = attach;
    const auto click = engine::MakeAction<&DrawCardItem::OnShowCardsBtn>(this);
    const auto notes = engine::MakeAction<&DrawCardItem::OnChangeScoreNumNotity>(this);
    const auto scrolled = engine::MakeAction<&DrawCardItem::OnMusicListScrolled>(this);
    if (attach) {
        UIEvent::AddListener(m_ShowCardsBtn, EventTriggerType::PointerClick, click);
        EventManager::OnChangeScoreNumNotity.AddEventHandler(notes);
        EventManager::OnMusicListScrolled.AddEventHandler(scrolled);
    } else {
        UIEvent::RemoveListener(m_ShowCardsBtn, EventTriggerType::PointerClick, click);
        EventManager::OnChangeScoreNumNotity.RemoveEventHandler(notes);
        EventManager::OnMusicListScrolled.RemoveEventHandler(scrolled);
    }
}

void DrawCardItem::StartBobbing() {
    // A bob still running would otherwise move the same rect as the new one.
    StopBobbing();
    m_FragmentIconSeq = Bob(m_FragmentIconRect, m_FragmentIconPosition, kFragmentBob, kBobTime);
    m_CardIconSeq = Bob(m_CardIconRect, m_CardIconPosition, kCardBob, kBobTime);
}

void DrawCardItem::StopBobbing() {
    m_FragmentIconSeq.Kill();
    m_CardIconSeq.Kill();
}

void DrawCardItem::OnChangeScoreNumNotity() {
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    // The save reader keeps the total in range; a total changed in memory is held to it here too.
    const int n = std::clamp(save ? save->TotalNoteNum() : 0, 0, GameConfig::MaxTotalNoteNum);
    if (m_FragmentNumBgRect && m_FragmentNumRect) {
        // The fill is the bar's width times n over the maximum: with a maximum of 200, 50 notes on
        // a 400-unit bar give 100 units. The float product comes before the division, so nothing
        // is cut to a whole number.
        const glm::vec2 bar = m_FragmentNumBgRect->Rect().Size();
        m_FragmentNumRect->SetSizeDelta({bar.x * static_cast<float>(n) / GameConfig::MaxTotalNoteNum, bar.y});
    }
    if (m_FragmentNumText) m_FragmentNumText->SetText(std::to_string(n) + "/" + std::to_string(GameConfig::MaxTotalNoteNum));
    // Set before GlowOn, because the first BeginCardAnim reads it to decide whether to schedule
    // the next pulse.
    m_IsPlayAnim = n >= GameConfig::MaxTotalNoteNum;
    if (m_HintText) m_HintText->OnInit(m_IsPlayAnim ? kLangDrawCard : kLangCollectNotesHint);
    if (m_IsPlayAnim)
        GlowOn();
    else
        GlowOff();
}

glm::vec3 DrawCardItem::CardButtonPosition() const {
    return m_ShowCardsBtn ? m_ShowCardsBtn->GetTransform().Position() : GetTransform().Position();
}

int DrawCardItem::EffectSortingOrder() const {
    // One above the canvas that draws the count.
    for (engine::Transform* t = m_FragmentNumText ? &m_FragmentNumText->GetTransform() : nullptr; t; t = t->GetParent())
        if (auto* canvas = t->GetGameObject()->GetComponent<engine::Canvas>()) return canvas->SortingOrder() + 1;
    // With no text or no canvas above it, the order is the same as over a canvas of order 0.
    return 1;
}

void DrawCardItem::GlowOn() {
    // Score events can repeat while the meter is full; going on would add a second particle task
    // and restart the pulse.
    if (m_Glowing) return;
    // Must be set before BeginCardAnim, which returns at once when the glow is off.
    m_Glowing = true;
    if (m_CardEffectLightRect) m_CardEffectLightRect->GetGameObject()->SetActive(true);
    for (engine::Image* ring : m_CardEffectImages) ring->GetGameObject()->SetActive(true);
    if (TimeMgr* timers = TimeMgr::Instance()) timers->AddTask(kEffectDelay, false, engine::MakeAction<&DrawCardItem::PlayCardEffect>(this));
    BeginCardAnim();
}

// Has no early return for a glow that is already off, so the first refresh below the maximum also
// hides a light and rings that the template left active.
void DrawCardItem::GlowOff() {
    m_Glowing = false;
    if (m_CardEffectLightRect) m_CardEffectLightRect->GetGameObject()->SetActive(false);
    for (engine::Image* ring : m_CardEffectImages) ring->GetGameObject()->SetActive(false);
    if (TimeMgr* timers = TimeMgr::Instance()) {
        // Both pending tasks go. One left behind would pass the m_Glowing check if the glow came
        // back before it fired, and a leftover BeginCardAnim could start a second chain of pulses.
        timers->RemoveTask(engine::MakeAction<&DrawCardItem::PlayCardEffect>(this));
        timers->RemoveTask(engine::MakeAction<&DrawCardItem::BeginCardAnim>(this));
    }
    // Checked before Instance() because this also runs from OnDestroy, when the effects manager
    // may already be gone.
    if (!EffectsMgr::IsDestroyed())
        if (EffectsMgr* fx = EffectsMgr::Instance()) fx->StopEffects(GlobalEnum::EffectsType::DrawCard);
    m_EffectSeq.Kill();
}

void DrawCardItem::PlayCardEffect() {
    if (!m_Glowing || EffectsMgr::IsDestroyed()) return;
    if (EffectsMgr* fx = EffectsMgr::Instance())
        fx->PlayEffects(GlobalEnum::EffectsType::DrawCard, EffectSortingOrder(), CardButtonPosition(), true, kEffectCount);
}

void DrawCardItem::ResetRings() {
    for (engine::Image* ring : m_CardEffectImages) {
        // White also brings back the full alpha that the last pulse faded away.
        ring->SetColor(engine::Color::White());
        if (auto* r = engine::RectTransform::Of(ring->GetGameObject())) r->SetSizeDelta(glm::vec2(kRingStartSize));
    }
}

// Plays one pulse and, while the meter is full, books the next, so the glow is a chain of single
// tasks that ends when m_Glowing is cleared or the task is removed.
void DrawCardItem::BeginCardAnim() {
    if (!m_Glowing) return;
    // A pulse that is still running gives way to the next one.
    m_EffectSeq.Kill();
    ResetRings();
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetEase(engine::Ease::Linear).SetAutoKill(true).SetTarget(this);
    // The turn takes 4 s but the next pulse kills it at 3.5 s, after 315 degrees. Being relative,
    // and with the light's angle never reset, the next turn carries on from there.
    if (m_CardEffectLightRect)
        seq.Insert(0.0f, engine::DoLocalRotate(m_CardEffectLightRect->GetTransform(), {0.0f, 0.0f, -360.0f}, kLightTurnTime)
                             .SetRelative(true)
                             .SetEase(engine::Ease::Linear));
    for (size_t i = 0; i < m_CardEffectImages.size(); ++i) {
        engine::Image* ring = m_CardEffectImages[i];
        auto* r = engine::RectTransform::Of(ring->GetGameObject());
        // Ring 0 runs from 0 to 1.3 s, ring 1 from 0.5 to 2.3 s and ring 2 from 1.0 to 3.3 s,
        // since the stagger counts in both start and duration. A fourth ring would need until 4.3
        // s and be cut off by the next pulse at 3.5 s.
        const float start = static_cast<float>(i) * kRingStagger;
        const float time = start + kRingGrowTime;
        if (r)
            seq.Insert(start, engine::Tweens::To([r] { return r->SizeDelta(); }, [r](const glm::vec2& s) { r->SetSizeDelta(s); },
                                                 glm::vec2(kRingEndSize), time)
                                  .SetEase(engine::Ease::Linear));
        seq.Insert(start, engine::Tweens::DoFade([ring] { return ring->Alpha(); }, [ring](float a) { ring->SetAlpha(a); }, 0.0f, time)
                              .SetEase(engine::Ease::Linear));
    }
    m_EffectSeq = seq;
    // While the meter stays full the glow pulses again, 3.5 s after this pulse began.
    if (m_IsPlayAnim)
        if (TimeMgr* timers = TimeMgr::Instance())
            timers->AddTask(kPulsePeriod, false, engine::MakeAction<&DrawCardItem::BeginCardAnim>(this));
}

// The particles get their position when they are played, so a scroll that moves the button has to
// pass on the new one. Before they start nothing is lost, as PlayCardEffect reads the position
// itself.
void DrawCardItem::OnMusicListScrolled() {
    if (!m_Glowing || EffectsMgr::IsDestroyed()) return;
    if (EffectsMgr* fx = EffectsMgr::Instance()) fx->OnChangeFxPos(GlobalEnum::EffectsType::DrawCard, CardButtonPosition());
}

void DrawCardItem::OnShowCardsBtn(engine::PointerEventData&) {
    if (!m_IsPlayAnim) return;
    UIManager* mgr = UIManager::Instance();
    if (!mgr) return;
    auto param = std::make_shared<CardsPanelParam>();
    // The lambda captures nothing and calls a static method, so the panel may close after this
    // item is gone.
    param->CloseAction = engine::Action<>::FromLambda([] { OnCardsPanelClosed(); });
    mgr->OpenPanel<CardsPanel>(param);
}

void DrawCardItem::OnCardsPanelClosed() {
    // The settlement shows the banner; the card panel hid it while it was up.
    UIManager* mgr = UIManager::Instance();
    // When the panel was opened from elsewhere the settlement is not open, and no banner is
    // requested.
    if (mgr && mgr->IsOpenByName(UIConst::SettlementPanel))
        if (BrovikADManager* ads = BrovikADManager::instance) ads->ShowBannerView();
}

}  // namespace dravo
