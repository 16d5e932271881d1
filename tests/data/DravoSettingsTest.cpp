#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DataTestSupport.h"
#include "data/DravoSettings.h"

using dravo::BeatDetectorKind;
using dravo::DravoSettings;

namespace {

class DravoSettingsTest : public DataTest {
protected:
    std::string Path() const { return m_Folder + "/DravoSettings.json"; }
    nlohmann::json Stored() const {
        std::string text;
        dravo::SaveFile::ReadAll(Path(), text);
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        return nlohmann::json::parse(text, nullptr, false);
    }
};

}  // namespace

TEST_F(DravoSettingsTest, ClassicUntilChosenAndOtherKeysSurvive) {
    EXPECT_EQ(DravoSettings::Instance()->BeatDetector(), BeatDetectorKind::Classic) << "no file: the default";
    std::ofstream(Path()) << R"({"audioOffset": 35, "window": {"width": 1280}})";
    DravoSettings::Instance()->Reload();
    EXPECT_EQ(DravoSettings::Instance()->BeatDetector(), BeatDetectorKind::Classic);
    DravoSettings::Instance()->SetBeatDetector(BeatDetectorKind::Precise);
    ASSERT_TRUE(DravoSettings::Instance()->Save());
    nlohmann::json stored = Stored();
    EXPECT_EQ(stored.value("beatDetector", ""), "precise");
    EXPECT_EQ(stored.value("audioOffset", 0), 35);
    EXPECT_EQ(stored["window"].value("width", 0), 1280);

    // A returning start reads it back.
    dravo::SingletonRegistry::ResetAll();
    EXPECT_EQ(DravoSettings::Instance()->BeatDetector(), BeatDetectorKind::Precise);
    EXPECT_FALSE(std::filesystem::exists(m_Folder + "/DravoGame.json")) << "the save is not touched";
}

TEST_F(DravoSettingsTest, ThisStartsChoiceWinsAndIsNeverWritten) {
    std::ofstream(Path()) << R"({"beatDetector": "precise"})";
    DravoSettings* s = DravoSettings::Instance();
    s->SetBeatDetectorForThisStart(BeatDetectorKind::Classic);
    EXPECT_EQ(s->BeatDetector(), BeatDetectorKind::Classic);
    ASSERT_TRUE(s->Save());
    EXPECT_EQ(Stored().value("beatDetector", ""), "precise");
    s->SetBeatDetectorForThisStart(std::nullopt);
    EXPECT_EQ(s->BeatDetector(), BeatDetectorKind::Precise);
}

TEST_F(DravoSettingsTest, AFileThatDoesNotParseIsKeptAsideAndDefaultsUsed) {
    for (const char* text : {"{\"beatDetector\": \"precise\"", "[1, 2]"}) {
        SCOPED_TRACE(text);
        for (const auto& e : std::filesystem::directory_iterator(m_Folder)) std::filesystem::remove(e.path());
        std::ofstream(Path()) << text;
        DravoSettings::Instance()->Reload();
        EXPECT_EQ(DravoSettings::Instance()->BeatDetector(), BeatDetectorKind::Classic);
        int aside = 0;
        for (const auto& e : std::filesystem::directory_iterator(m_Folder))
            if (e.path().filename().string().rfind("DravoSettings.json.corrupt-", 0) == 0) ++aside;
        EXPECT_EQ(aside, 1);
    }
    std::ofstream(Path()) << R"({"beatDetector": "loud"})";
    DravoSettings::Instance()->Reload();
    EXPECT_EQ(DravoSettings::Instance()->BeatDetector(), BeatDetectorKind::Classic) << "an unknown detector";
}
