/*
 * Writes DravoSettings.json by hand, lets DravoSettings load it, and checks both the values the
 * getters give and the JSON that Save leaves behind. Values set for this start lie over the stored
 * ones: the getters show them, Save leaves them out, and passing nullopt uncovers the stored value
 * again. Once the instance exists, a changed file is picked up through Reload.
 */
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
        // Drops a leading UTF-8 byte order mark; rfind with position 0 can match only at the start
        // of the text.
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        // With exceptions off, a text that does not parse gives a discarded value instead of
        // throwing.
        return nlohmann::json::parse(text, nullptr, false);
    }
};

}  // namespace

TEST_F(DravoSettingsTest, ClassicUntilChosenAndOtherKeysSurvive) {
    EXPECT_EQ(DravoSettings::Instance()->BeatDetector(), BeatDetectorKind::Classic) << "no file: the default";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Reload opens the file.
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
    // The file is in place before this test first asks for the instance, so it is read without a
    // Reload; the last check relies on that.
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
    // The first text is cut off before its closing brace; the second is valid JSON but a list, not
    // an object. Both count as unusable.
    for (const char* text : {"{\"beatDetector\": \"precise\"", "[1, 2]"}) {
        SCOPED_TRACE(text);
        // Empties the folder each round, so the count below sees only the file set aside for this
        // text.
        for (const auto& e : std::filesystem::directory_iterator(m_Folder)) std::filesystem::remove(e.path());
        std::ofstream(Path()) << text;
        DravoSettings::Instance()->Reload();
        EXPECT_EQ(DravoSettings::Instance()->BeatDetector(), BeatDetectorKind::Classic);
        int aside = 0;
        for (const auto& e : std::filesystem::directory_iterator(m_Folder))
            if (e.path().filename().string().rfind("DravoSettings.json.corrupt-", 0) == 0) ++aside;
        EXPECT_EQ(aside, 1);
    }
    // This file parses, and only the value is unknown, so just that setting falls to its default.
    std::ofstream(Path()) << R"({"beatDetector": "loud"})";
    DravoSettings::Instance()->Reload();
    EXPECT_EQ(DravoSettings::Instance()->BeatDetector(), BeatDetectorKind::Classic) << "an unknown detector";
}

TEST_F(DravoSettingsTest, AudioOffsetWindowAndVSyncReadBackOrFallToDefaults) {
    struct Case {
        const char* file;
        int offset;
        bool hasSize;
        bool full;
        bool vsync;
    };
    // The first row sets everything, so the later rows also show that Reload drops values the new
    // file lacks. Offsets round to the nearest whole number: -17.6 gives -18, where cutting off
    // the fraction would give -17. Values of the wrong type give the default: neither "yes" nor 1
    // counts as true, and one bad dimension discards the whole size.
    const Case cases[] = {
        {R"({"audioOffsetMs": 42, "windowWidth": 800, "windowHeight": 1200, "fullScreen": true, "verticalSync": true})",
         42, true, true, true},
        {R"({"audioOffsetMs": -17.6})", -18, false, false, false},
        {R"({"audioOffsetMs": 10000})", 0, false, false, false},   // ten seconds is no speaker's delay
        {R"({"audioOffsetMs": -10000})", 0, false, false, false},
        {R"({"audioOffsetMs": "late", "fullScreen": "yes", "verticalSync": 1})", 0, false, false, false},
        {R"({"windowWidth": 1, "windowHeight": 1})", 0, false, false, false},  // not a size to come back to
        {R"({"windowWidth": "wide", "windowHeight": 900})", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(Path()) << c.file;
        DravoSettings* s = DravoSettings::Instance();
        s->Reload();
        EXPECT_EQ(s->AudioOffsetMs(), c.offset);
        EXPECT_EQ(s->WindowSize().has_value(), c.hasSize);
        EXPECT_EQ(s->FullScreen(), c.full);
        EXPECT_EQ(s->VSync(), c.vsync);
    }
}

TEST_F(DravoSettingsTest, AnOffsetForThisStartIsNotWrittenAndSetValuesAreClamped) {
    std::ofstream(Path()) << R"({"audioOffsetMs": 30, "beatDetector": "precise"})";
    DravoSettings* s = DravoSettings::Instance();
    s->Reload();
    s->SetAudioOffsetForThisStart(-5);
    EXPECT_EQ(s->AudioOffsetMs(), -5);
    // Of these three calls only 700 by 1100 is kept; the 10 by 10 that follows is too small and
    // does not replace it.
    s->SetWindowSize(0, 0);  // minimised: the remembered size stays
    s->SetWindowSize(700, 1100);
    s->SetWindowSize(10, 10);
    ASSERT_TRUE(s->Save());
    nlohmann::json stored = Stored();
    EXPECT_EQ(stored.value("audioOffsetMs", 0), 30);
    EXPECT_EQ(stored.value("windowWidth", 0), 700);
    EXPECT_EQ(stored.value("windowHeight", 0), 1100);
    EXPECT_EQ(stored.value("beatDetector", ""), "precise") << "the detector's key is kept";
    // The value for this start would hide the stored one, so it is cleared before the clamp is
    // checked: 5000 comes back as kMaxAudioOffsetMs.
    s->SetAudioOffsetForThisStart(std::nullopt);
    s->SetAudioOffsetMs(5000);
    EXPECT_EQ(s->AudioOffsetMs(), DravoSettings::kMaxAudioOffsetMs);
}
