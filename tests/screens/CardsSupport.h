#pragma once
// The card panel and the note meter over their real templates, on the home screen's fixture (eight
// catalogue songs, each with a record in the save), with the meter's total and the draw cycle set.
#include <set>
#include <string>
#include <vector>

#include "MainPanelSupport.h"
#include "bridge/NoAdvertisingTipsPanel.h"
#include "core/TimeMgr.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDriver.h"
#include "screens/CardsPanel.h"
#include "screens/DrawCardItem.h"

namespace screentest {

class CardsTest : public MainPanelTest {
protected:
    void SetUp() override {
        MainPanelTest::SetUp();
        dravo::DrawCardItem::RegisterType();
    }
    static dravo::PlayerData& SaveData() { return dravo::PlayerDataMgr::Instance()->GetPlayerData(); }
    static dravo::PlayerDataMgr& Save() { return *dravo::PlayerDataMgr::Instance(); }

    // A draw: the panel opened at a full meter from the given place in the cycle.
    std::shared_ptr<dravo::CardsPanel> Draw(int drawCardNum) {
        SaveData().totalNoteNum = 200;
        SaveData().drawCardNum = drawCardNum;
        auto param = std::make_shared<dravo::CardsPanelParam>();
        param->CloseAction = engine::Action<>::FromClosure(this, &closes, [this] { ++closes; });
        auto panel = Open<dravo::CardsPanel>(param);
        cards = panel->GetCtrl<dravo::CardsPanelCtrl>();
        return panel;
    }
    std::vector<std::string> EventsNamed(const std::string& name) const { return analytics->ParamsOf(name); }
    static std::set<int> Ids(const std::vector<dravo::MusicData>& songs) {
        std::set<int> ids;
        for (const auto& s : songs) ids.insert(s.id);
        return ids;
    }
    static bool Active(const engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
    bool IsOpen(const dravo::UIBasePanel& p) const { return mgr->IsOpen(&p); }

    dravo::CardsPanelCtrl* cards = nullptr;
    int closes = 0;
};

}  // namespace screentest
