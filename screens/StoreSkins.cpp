/*
 * Holds the store's rules and the drawing of a skin's look. The StoreSkins functions order the
 * list, format bonuses and answer whether a skin is selected or in use by asking the data managers
 * each time, so no copy of that state can go stale here. SkinLook finds its nodes once in Resolve;
 * Show then draws a whole skin, while ShowSelected and HideLock change single parts. Nodes a
 * template lacks are held as null and skipped when drawing.
 */
#include "screens/StoreSkins.h"

#include <algorithm>

#include "core/GlobalEnum.h"
#include "data/ActorDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ActorCtrl.h"
#include "game/ActorSpriteMgr.h"
#include "game/GameRoot.h"
#include "ui/UINodeRef.h"

namespace dravo {

namespace StoreSkins {

bool IsHoliday(const ActorTable& skin) { return skin.dayfree == 1; }

// The caller's list is itself sorted, highest level first; the returned vector holds copies with
// holiday skins moved ahead.
std::vector<ActorTable> Order(std::vector<ActorTable>& skins) {
    // Not stable on purpose: skins of one grade may trade places between showings.
    std::sort(skins.begin(), skins.end(), [](const ActorTable& a, const ActorTable& b) { return a.level > b.level; });
    std::vector<ActorTable> order;
    order.reserve(skins.size());
    // Grows by one with each holiday skin the second branch takes, so the next one lands at a + 1,
    // behind those before it. Sorted input H1, P, H2, with H for ordinary holiday skins, gives H1,
    // then H1 P, then H1 H2 P.
    int a = -1;
    for (const ActorTable& skin : skins) {
        if (IsHoliday(skin) && skin.id == kFrontHolidaySkin) {
            order.insert(order.begin(), skin);
        } else if (IsHoliday(skin)) {
            order.insert(order.begin() + (a + 1), skin);
            ++a;
        } else {
            order.push_back(skin);
        }
    }
    return order;
}

// A bonus of 25 reads as 100% followed by +25% in green and a sprite; zero or less leaves the bare
// 100%.
std::string BonusSummary(int bonus) {
    if (bonus <= 0) return ": 100%";
    return ": 100% <color=green>(+" + std::to_string(bonus) + "%)</color><sprite=0>";
}

// Returns -1 for an id that is not in the list, so callers must not index with the result
// unchecked.
int IndexOf(const std::vector<ActorTable>& order, int id) {
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].id == id) return static_cast<int>(i);
    return -1;
}

bool IsSelected(const ActorTable& skin) {
    const ActorTable* selected = ActorDataMgr::Instance()->CurSelectedActorTable();
    return selected && selected->id == skin.id;
}

bool IsInUse(const ActorTable& skin) { return PlayerDataMgr::Instance()->CurActorId() == skin.id; }

std::shared_ptr<engine::RenderTexture> PreviewTarget() {
    // Looked up, not made: asking for the game root would start a game.
    if (GameRoot* root = engine::World::Instance().FindObjectOfType<GameRoot>(); root && root->ActorRt)
        return root->ActorRt;
    // Without a game root that has a target, the current actor controller is asked; the result can
    // still be null when neither exists.
    if (auto* actors = dynamic_cast<ActorCtrl*>(IActorLocator::Current)) return actors->PreviewTarget();
    return nullptr;
}

}  // namespace StoreSkins

// Accepts null for nodes a template lacks, and skips SetActive when the object's own flag already
// matches. ActiveSelf ignores the parents, so this also works under a hidden parent.
void SetShown(engine::GameObject* obj, bool shown) {
    if (obj && obj->ActiveSelf() != shown) obj->SetActive(shown);
}

namespace {

// Falls back as a whole, never per channel: too few entries or a single non-number rejects the
// array. [1, 0.5, 0] is accepted with alpha 1.
engine::Color ReadColor(const nlohmann::json& fields, const char* key, engine::Color fallback) {
    auto it = fields.find(key);
    if (it == fields.end() || !it->is_array() || it->size() < 3) return fallback;
    for (const auto& v : *it)
        if (!v.is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
            it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
}

}  // namespace

void SkinLook::Resolve(engine::GameObject* root, const nlohmann::json& fields, const std::string& imageKey) {
    auto node = [&](const char* key) { return UINodeRef::Resolve<engine::GameObject>(root, fields, key); };
    ActorImage = UINodeRef::Resolve<engine::Image>(root, fields, imageKey);
    LockObj = node("LockObj");
    m_SelectedRect = node("m_SelectedRect");
    m_HolidaySkinBg = node("m_HolidaySkinBg");
    m_S_Level = node("m_S_Level");
    m_S_Bg = node("m_S_Bg");
    m_A_Level = node("m_A_Level");
    m_A_Bg = node("m_A_Bg");
    m_B_Level = node("m_B_Level");
    m_B_Bg = node("m_B_Bg");
    m_None_Bg = node("m_None_Bg");
    m_DiamondBonus = node("m_DiamondBonus");
    m_ScoreBonus = node("m_ScoreBonus");
    m_TimeBonus = node("m_TimeBonus");
    AttributeBonusText = UINodeRef::Resolve<engine::Text>(root, fields, "AttributeBonusText");
    // The member's present value is passed as the fallback, so a missing or malformed field leaves
    // the colour unchanged.
    m_S_BonusColor = ReadColor(fields, "m_S_BonusColor", m_S_BonusColor);
    m_A_BonusColor = ReadColor(fields, "m_A_BonusColor", m_A_BonusColor);
    m_B_BonusColor = ReadColor(fields, "m_B_BonusColor", m_B_BonusColor);
}

void SkinLook::Show(const ActorTable& skin) {
    ShowPicture(skin);
    ShowGrade(skin);
    ShowBonus(skin);
    HideLock();
}

void SkinLook::ShowPicture(const ActorTable& skin) {
    if (!ActorImage) return;
    std::shared_ptr<engine::Sprite> icon = ActorSpriteMgr::Instance()->OnGetSpriteByDic(std::to_string(skin.id));
    // A skin without an icon keeps the template's blank picture rather than another skin's.
    if (ActorImage->GetSprite() != icon) ActorImage->SetSprite(icon);
    // Both cases set the colour because rows are recycled: an item dimmed to 0.15 alpha for a skin
    // without an icon must return to full when it next shows one that has it.
    ActorImage->SetColor(icon ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0.15f});
}

void SkinLook::ShowGrade(const ActorTable& skin) {
    // Everything is switched off first, since a recycled item may still wear the marks of its
    // previous skin.
    for (engine::GameObject* g : {m_S_Level, m_S_Bg, m_A_Level, m_A_Bg, m_B_Level, m_B_Bg, m_None_Bg, m_HolidaySkinBg})
        SetShown(g, false);
    using L = GlobalEnum::ActorLevel;
    switch (static_cast<L>(skin.level)) {
        case L::None: SetShown(m_None_Bg, true); break;
        case L::B: SetShown(m_B_Level, true), SetShown(m_B_Bg, true); break;
        case L::A: SetShown(m_A_Level, true), SetShown(m_A_Bg, true); break;
        case L::S: SetShown(m_S_Level, true), SetShown(m_S_Bg, true); break;
        default: break;
    }
    // Comes after the switch and adds to it: a holiday skin keeps its grade marks and gains the
    // holiday background.
    if (StoreSkins::IsHoliday(skin)) SetShown(m_HolidaySkinBg, true);
}

// Shows at most one icon. Diamond goes before score, so a skin with diamond 10 and score 5 shows
// only +10%. A holiday skin shows no bonus, just the days, such as 3d, and only while Isovertenday
// returns true.
void SkinLook::ShowBonus(const ActorTable& skin) {
    SetShown(m_DiamondBonus, false);
    SetShown(m_ScoreBonus, false);
    SetShown(m_TimeBonus, false);
    std::string figure;
    if (!StoreSkins::IsHoliday(skin)) {
        if (skin.diamond_bonus > 0) {
            SetShown(m_DiamondBonus, true);
            figure = "+" + std::to_string(skin.diamond_bonus) + "%";
        } else if (skin.score_bonus > 0) {
            SetShown(m_ScoreBonus, true);
            figure = "+" + std::to_string(skin.score_bonus) + "%";
        }
    } else if (PlayerDataMgr* save = PlayerDataMgr::Instance(); save->Isovertenday()) {
        SetShown(m_TimeBonus, true);
        figure = std::to_string(save->Getovertenday()) + "d";
    }
    if (!AttributeBonusText) return;
    // Set even when figure is empty, which clears the text left by the skin shown before.
    AttributeBonusText->SetText(figure);
    using L = GlobalEnum::ActorLevel;
    switch (static_cast<L>(skin.level)) {
        case L::B: AttributeBonusText->SetColor(m_B_BonusColor); break;
        case L::A: AttributeBonusText->SetColor(m_A_BonusColor); break;
        case L::S: AttributeBonusText->SetColor(m_S_BonusColor); break;
        default: break;
    }
}

void SkinLook::HideLock() { SetShown(LockObj, false); }

void SkinLook::ShowSelected(bool selected) { SetShown(m_SelectedRect, selected); }

}  // namespace dravo
