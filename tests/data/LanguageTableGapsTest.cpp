// A language table row that lacks a language, or holds an empty text for it, shows English there.
#include <gtest/gtest.h>

#include "../TestSupport.h"
#include "data/LanguageDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "ui/LocalTextCommon.h"

class LanguageTableGapsTest : public WorldTest {};

TEST_F(LanguageTableGapsTest, AMissingOrEmptyTextShowsTheEnglishOne) {
    // Row 1 has an empty JP and no TH, so both show "Play". The English of row 2 is empty too, so
    // TH shows an empty text there, while DE keeps its own.
    dravo::LanguageDataMgr::Instance()->OnInit(R"([{"id":1,"EN":"Play","DE":"Spielen","JP":""},{"id":2,"EN":"","DE":"Nur Deutsch"}])");
    struct Case {
        int id;
        const char* lang;
        const char* shown;
    } cases[] = {{1, "DE", "Spielen"}, {1, "JP", "Play"}, {1, "TH", "Play"}, {2, "TH", ""}, {2, "DE", "Nur Deutsch"}};
    for (const Case& c : cases) {
        // TextInPlayerLanguage takes no language argument; it follows this player setting, which
        // must be set before the call.
        dravo::PlayerDataMgr::Instance()->GetPlayerData().Lang = std::string(c.lang);
        EXPECT_EQ(dravo::LocalTextCommon::TextInPlayerLanguage(dravo::LocalTextCommon::FindRow(c.id), c.id),
                  std::optional<std::string>(c.shown))
            << c.id << " " << c.lang;
    }
}
