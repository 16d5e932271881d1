#pragma once
// Screens drawn offscreen with real fonts and the packaged language table, and where a label's text
// lands: ink flags over its box, for checks of which script a language draws (not golden pictures).
#include <algorithm>
#include <memory>
#include <vector>

#include "data/LanguageDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/gl/PortraitRenderSupport.h"
#include "engine/text/ShapingTextMeasurer.h"
#include "engine/ui/Text.h"
#include "ui/UIComponentTypes.h"

// The fixture: a fixture's own component types are registered after this SetUp.
class LabelRenderTest : public PortraitRenderTest {
protected:
    void SetUp() override {
        PortraitRenderTest::SetUp();
        if (!platform) return;
        engine::Text::SetMeasurer(std::make_shared<engine::ShapingTextMeasurer>());
        auto& loader = engine::AssetLoader::Instance();
        loader.SetRoot(DRAVO_TEST_ASSETS);
        dravo::RegisterUIComponentTypes();
        if (auto lang = loader.LoadSync<engine::TextAsset>("Lang")) dravo::LanguageDataMgr::Instance()->OnInit(lang->Text());
    }
    void TearDown() override {
        engine::Text::SetMeasurer(nullptr);
        PortraitRenderTest::TearDown();
    }
};

// Where text is drawn in a label's box, one flag per 2 x 2 canvas units.
struct LabelInk {
    std::vector<bool> on;
    int columns = 0, rows = 0;
    int Count() const { return static_cast<int>(std::count(on.begin(), on.end(), true)); }
    // The first row with ink, in canvas units below the box's top; -1 for none.
    int TopRow() const {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                if (on[static_cast<size_t>(y * columns + x)]) return 2 * y;
        return -1;
    }
    // The longest run of ink along one row, in canvas units.
    int LongestRun() const {
        int best = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0, run = 0; x < columns; ++x) {
                run = on[static_cast<size_t>(y * columns + x)] ? run + 1 : 0;
                best = std::max(best, run * 2);
            }
        return best;
    }
    int Differing(const LabelInk& o) const {
        int n = 0;
        for (size_t i = 0; i < on.size() && i < o.on.size(); ++i) n += on[i] != o.on[i];
        return n;
    }
};
