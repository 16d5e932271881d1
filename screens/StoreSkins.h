#pragma once
// What the skin store and the ready screen's skin strip share: the order the skins are shown in,
// the bonus summary texts of the selected skin, and the look of one skin (picture, grade marks,
// holiday background, bonus icon and figure, lock).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ActorData.h"
#include "engine/render/Color.h"
#include "engine/render/RenderTexture.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace dravo {

namespace StoreSkins {

// The skin that always leads the order when it is a holiday skin.
constexpr int kFrontHolidaySkin = 10014;

bool IsHoliday(const ActorTable& skin);
// Sorts the skin list in place by grade, highest first, then builds the shown order from it:
// holiday skins first (10014 at the very front), every other skin after them by grade.
std::vector<ActorTable> Order(std::vector<ActorTable>& skins);
// ": 100%" for no bonus, else ": 100% <color=green>(+N%)</color><sprite=0>".
std::string BonusSummary(int bonus);
// Position of the skin in the order, or -1.
int IndexOf(const std::vector<ActorTable>& order, int id);
// Whether the skin is the one the store or strip has selected, and the one the character wears.
bool IsSelected(const ActorTable& skin);
bool IsInUse(const ActorTable& skin);
// The preview picture the actor controller draws the selected skin into, when the scene has one.
std::shared_ptr<engine::RenderTexture> PreviewTarget();

}  // namespace StoreSkins

// The parts of one skin's look, found by their names under the item's root.
class SkinLook {
public:
    // imageKey names the picture field ("ActorImage" in the grid, "m_ActorImage" in the strip).
    void Resolve(engine::GameObject* root, const nlohmann::json& fields, const std::string& imageKey);

    // Picture, grade marks and backgrounds, bonus icon and figure, lock hidden.
    void Show(const ActorTable& skin);
    void ShowPicture(const ActorTable& skin);
    void ShowGrade(const ActorTable& skin);
    void ShowBonus(const ActorTable& skin);
    void HideLock();
    void ShowSelected(bool selected);

    engine::Image* ActorImage = nullptr;
    engine::GameObject* LockObj = nullptr;
    engine::GameObject* m_SelectedRect = nullptr;
    engine::GameObject* m_HolidaySkinBg = nullptr;
    engine::GameObject* m_S_Level = nullptr;
    engine::GameObject* m_S_Bg = nullptr;
    engine::GameObject* m_A_Level = nullptr;
    engine::GameObject* m_A_Bg = nullptr;
    engine::GameObject* m_B_Level = nullptr;
    engine::GameObject* m_B_Bg = nullptr;
    engine::GameObject* m_None_Bg = nullptr;
    engine::GameObject* m_DiamondBonus = nullptr;
    engine::GameObject* m_ScoreBonus = nullptr;
    engine::GameObject* m_TimeBonus = nullptr;
    engine::Text* AttributeBonusText = nullptr;
    engine::Color m_S_BonusColor{1.0f, 0.36f, 0.62f, 1.0f};
    engine::Color m_A_BonusColor{1.0f, 0.8f, 0.26f, 1.0f};
    engine::Color m_B_BonusColor{0.22f, 0.86f, 0.96f, 1.0f};
};

// Shows or hides a part (nothing when the template lacks it).
void SetShown(engine::GameObject* obj, bool shown);

}  // namespace dravo
