// The device-music screen opened by name as the game root opens it: the searchable list of the
// library's files, its rows, typing through the field, and the ways the screen closes.
#include <string>
#include <vector>

#include "core/TextCase.h"
#include "LocalMusicSupport.h"
#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "screens/LocalMusicItem.h"
#include "screens/LocalMusicSearchPanel.h"
#include "screens/LocalSearchPanel.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

using localmusic::FileList;

namespace {

// Drives the device-music screen through its public widgets. Receive must run first in a test: it
// loads the library, opens the panel and fills ctrl and list, which the other helpers use without
// a null check. Two views of the result are compared: Listed reads the data the search left, Shown
// reads the rows on screen. The pointers are borrowed from the open panel, so a second Receive
// looks them up again.
class LocalSearchPanelTest : public localmusic::LocalMusicTest {
protected:
    void SetUp() override {
        LocalMusicTest::SetUp();
        dravo::RegisterLocalMusicPanels();
        mgr = dravo::UIManager::Instance();
    }
    // What the game root does when the fetcher answers.
    void Receive(const std::string& json) {
        // The files go in before the panel opens, so the list finds them there when it is first
        // filled.
        dravo::LocalMusicDataMgr::Instance()->OnInit(json);
        // The ASSERT macros need a function that returns void, and a failure leaves just this
        // helper, not the test that called it.
        ASSERT_TRUE(mgr->OpenPanelByName(dravo::UIConst::LocalSearchPanel));
        Frames(3);
        auto panel = mgr->GetOpenPanel<dravo::LocalSearchPanel>();
        ASSERT_NE(panel, nullptr);
        ctrl = panel->GetCtrl<dravo::LocalSearchPanelCtrl>();
        ASSERT_NE(ctrl, nullptr);
        list = ctrl->LocalMusicSearchPanel;
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->m_SearchInputField, nullptr);
    }
    // Full file names, extension included, also for rows scrolled out of view.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const dravo::AudioFile& f : list->data) names.push_back(f.name);
        return names;
    }
    // The names the visible rows show, top to bottom.
    std::vector<std::string> Shown() {
        // A frame runs before the cells are read, so that a change made just before can reach the
        // rows.
        Frames(1);
        std::vector<std::pair<int, std::string>> rows;
        for (engine::ListCell* cell : list->m_SearchScroller->ActiveCells())
            if (auto* item = cell->GetGameObject()->GetComponent<dravo::LocalMusicItem>())
                rows.push_back({cell->DataIndex(), item->m_NameText->m_Text->GetText()});
        // The order of the active cells is not relied on. Sorting the pairs puts the data index
        // first: {2, "my"}, {0, "a"}, {1, "Night Drive"} comes out as a, Night Drive, my.
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> out;
        for (auto& r : rows) out.push_back(r.second);
        return out;
    }
    // Typing as a player does: a tap on the field, then the keys.
    void Type(const std::string& text) {
        // A field that already has the focus is not tapped again. InsertText adds to what the
        // field holds, so a test that wants a fresh search empties the field first.
        if (!list->m_SearchInputField->IsFocused()) Tap(list->m_SearchInputField->GetGameObject());
        ASSERT_TRUE(list->m_SearchInputField->IsFocused());
        list->m_SearchInputField->InsertText(text);
        Frames(1);
    }

    dravo::UIManager* mgr = nullptr;
    dravo::LocalSearchPanelCtrl* ctrl = nullptr;
    dravo::LocalMusicSearchPanel* list = nullptr;
};

}  // namespace

// The data keeps the full name while the row cuts it at the first point, not the last:
// "my.song.mp3" is listed whole and shown as "my". With files present, neither tip may be active.
TEST_F(LocalSearchPanelTest, TheListShowsEveryFileByItsNameBeforeTheFirstPoint) {
    Receive(FileList({"a.b.c.wav", "Night Drive.ogg", "my.song.mp3"}));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.b.c.wav", "Night Drive.ogg", "my.song.mp3"})) << "library order";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "Night Drive", "my"}));
    EXPECT_FALSE(list->m_EmptyTip->ActiveSelf());
    EXPECT_FALSE(list->m_NoMatchTip->ActiveSelf());
}

TEST_F(LocalSearchPanelTest, TypedTextFindsFilesInAnyCaseExtensionIncluded) {
    Receive(FileList({"a.mp3", "B.MP3", "c.wav", "Café Noir.ogg", "ÉTÉ.ogg", "Песня.mp3"}));
    struct Case {
        const char* typed;
        std::vector<std::string> found;
    };
    // The cases share one open screen and run in this order. The one that finds nothing has to
    // stay last, because the tip checks after the loop read the state it leaves.
    const Case cases[] = {
        {"MP3", {"a.mp3", "B.MP3", "Песня.mp3"}},  // the extension is part of the searched name
        {".WAV", {"c.wav"}},
        {"CAFÉ", {"Café Noir.ogg"}},
        {"été", {"ÉTÉ.ogg"}},
        {"ПЕС", {"Песня.mp3"}},
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        // Without this the texts would pile up, and the second case would search for "MP3.WAV".
        list->m_SearchInputField->SetText("");
        Type(c.typed);
        EXPECT_EQ(Listed(), c.found) << c.typed;
    }
    EXPECT_TRUE(list->m_NoMatchTip->ActiveSelf()) << "a search that finds nothing says so";
    EXPECT_FALSE(list->m_EmptyTip->ActiveSelf());
    list->m_SearchInputField->SetText("");
    // One letter longer than the file name "c.wav", so nothing matches until Backspace takes the
    // "s" away.
    Type("c.wavs");
    EXPECT_TRUE(Listed().empty());
    list->m_SearchInputField->Backspace();
    EXPECT_EQ(Listed(), std::vector<std::string>{"c.wav"}) << "a deleted letter searches again";
}

TEST_F(LocalSearchPanelTest, EndingTheEditDropsParkedRowsAndTheClearButtonListsEverything) {
    Receive(FileList({"one.mp3", "two.mp3", "three.mp3"}));
    int iconNotices = 0;
    // Subscribed before the typing, so the count of 1 further down also proves that typing alone
    // sends no notice.
    auto sub = dravo::EventManager::OnLoadMusicIconNotify.Subscribe(engine::Action<>::FromLambda([&] { ++iconNotices; }));
    // "one.mp3" holds no "t", so three rows become two and the spare one is parked for reuse,
    // which the recycled count shows.
    Type("t");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"two.mp3", "three.mp3"}));
    EXPECT_GT(list->m_SearchScroller->RecycledCount(), 0);
    list->m_SearchInputField->Submit();
    EXPECT_EQ(list->m_SearchScroller->RecycledCount(), 0);
    EXPECT_EQ(iconNotices, 1);
    Tap(list->m_ClearInput->GetGameObject());
    EXPECT_EQ(list->m_SearchInputField->GetText(), "");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"one", "two", "three"}));
    // The event is static and outlives the test, while its handler writes to a local counter by
    // reference, so the subscription must end here.
    sub->Release();
}

TEST_F(LocalSearchPanelTest, AnEmptyAnswerListsNothingAndSaysTheDeviceHasNoSongs) {
    Receive("[]");
    EXPECT_TRUE(list->data.empty());
    EXPECT_EQ(list->m_SearchScroller->CellCount(), 0);
    // ActiveInHierarchy asks more than ActiveSelf: the tip's parents must be active too, so it can
    // really be seen.
    EXPECT_TRUE(list->m_EmptyTip->ActiveInHierarchy());
    EXPECT_FALSE(list->m_NoMatchTip->ActiveSelf());
}

TEST_F(LocalSearchPanelTest, ChoosingAFileStartsItsRunAndClosesTheScreen) {
    Receive(FileList({"first.ogg", "road.trip.final.mp3"}));
    std::vector<dravo::AudioFile> started;
    auto sub = dravo::EventManager::OnGoToLocalMusicNotify.Subscribe(
        engine::Action<dravo::AudioFile>::FromLambda([&](dravo::AudioFile f) { started.push_back(f); }));
    // Called for the frame it runs; the names it returns are not needed here.
    Shown();
    engine::GameObject* play = nullptr;
    // The row is picked by its data index, since its place among the active cells says nothing
    // certain about which file it holds. If no row matches, play stays null and Tap reports it.
    for (engine::ListCell* cell : list->m_SearchScroller->ActiveCells())
        if (cell->DataIndex() == 1) play = cell->GetGameObject()->GetComponent<dravo::LocalMusicItem>()->m_PlayBtn->GetGameObject();
    Tap(play);
    ASSERT_EQ(started.size(), 1u);
    // The row shows just "road", but the event must carry the whole name and the path, or the
    // chosen file could not be found.
    EXPECT_EQ(started[0].name, "road.trip.final.mp3");
    EXPECT_EQ(started[0].path, "/music/road.trip.final.mp3");
    EXPECT_EQ(mgr->GetOpenPanel<dravo::LocalSearchPanel>(), nullptr);
    sub->Release();
}

TEST_F(LocalSearchPanelTest, TheCloseButtonClosesAndANewFetchIsListedWhenTheScreenOpensAgain) {
    Receive(FileList({"old.mp3"}));
    // Leaves text in the field, so the check after the second opening has something to disprove.
    Type("old");
    Tap(ctrl->CloseBtn->GetGameObject());
    EXPECT_EQ(mgr->GetOpenPanel<dravo::LocalSearchPanel>(), nullptr);
    EXPECT_EQ(list->m_SearchScroller->ActiveCells().size(), 0u) << "a closed list keeps no rows";

    Receive(FileList({"new.mp3", "newer.mp3"}));
    EXPECT_EQ(list->m_SearchInputField->GetText(), "") << "the field starts empty again";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"new", "newer"}));
    // Still one handler per button: one tap, one close.
    Tap(ctrl->CloseBtn->GetGameObject());
    EXPECT_EQ(mgr->GetOpenPanel<dravo::LocalSearchPanel>(), nullptr);
}

TEST_F(LocalSearchPanelTest, ThousandsOfFilesScrollOnAFewRecycledRows) {
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) names.push_back("track " + std::to_string(i) + ".mp3");
    Receive(FileList(names));
    EXPECT_EQ(list->m_SearchScroller->CellCount(), 5000);
    const size_t visible = list->m_SearchScroller->ActiveCells().size();
    EXPECT_GT(visible, 5u);
    EXPECT_LT(visible, 14u) << "rows only for what is in view";
    // Rows are 202 units tall, so 202 x 4000 = 808,000 units brings row 4000 to the top.
    // Shown().front() is the lowest active index, so a row left active above it would fail the
    // next check.
    list->m_SearchScroller->SetScrollPosition(202.0f * 4000);
    EXPECT_EQ(Shown().front(), "track 4000");
    // One row more than at the start is allowed, for a view that cuts through a row at both ends.
    EXPECT_LE(list->m_SearchScroller->ActiveCells().size(), visible + 1);
    // Among the numbers 0 to 4999 one name holds "4999". The list shrinks from 5000 rows to one
    // while scrolled far down, and that row must still come into view.
    Type("4999");
    EXPECT_EQ(Shown(), std::vector<std::string>{"track 4999"});
}

TEST_F(LocalSearchPanelTest, UnusualNamesAndSearchTextsAreShownAndSearchedWithoutHarm) {
    const std::vector<std::string> names = {"🎵 Summer 🌴.mp3", "أغنية الصيف.ogg", "שיר.wav", "<b>bold</b>.mp3",
                                            std::string(3000, 'x') + ".mp3", ".hidden.ogg"};
    Receive(FileList(names));
    // Markup stays as plain characters, and ".hidden.ogg" has nothing before its first point, so
    // its row shows an empty name.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"🎵 Summer 🌴", "أغنية الصيف", "שיר", "<b>bold</b>",
                                                 std::string(3000, 'x'), ""}));
    // A name that is not UTF-8 (what a raw folder entry can be) in a row.
    dravo::AudioFile broken;
    // Given to the row directly, because FileList replaces invalid bytes when it writes the JSON
    // and they would not survive the trip.
    broken.name = std::string("bad\xff\xfe name\xc3.mp3");
    auto* item = list->m_SearchScroller->ActiveCells().front()->GetGameObject()->GetComponent<dravo::LocalMusicItem>();
    item->OnInit(broken);
    EXPECT_EQ(item->m_NameText->m_Text->GetText(), std::string("bad\xff\xfe name\xc3"));
    // The first three texts have to be got through without trouble; the result is checked for the
    // last one alone, whose 10,000 letters exceed the longest name's run of 3,000.
    for (const std::string& typed : {std::string("🌴"), std::string("الصيف"), std::string("\xff\xc3"), std::string(10000, 'x')}) {
        list->m_SearchInputField->SetText(typed);
        Frames(1);
    }
    EXPECT_TRUE(list->data.empty()) << "10,000 characters are in no name";
    list->m_SearchInputField->SetText("🌴");
    EXPECT_EQ(Listed(), std::vector<std::string>{"🎵 Summer 🌴.mp3"});
    list->m_SearchInputField->SetText("الصيف");
    EXPECT_EQ(Listed(), std::vector<std::string>{"أغنية الصيف.ogg"});
}

TEST(LocalMusicSearchText, LowerCaseKeepsWhatItDoesNotKnow) {
    using P = dravo::LocalMusicSearchPanel;
    EXPECT_EQ(dravo::ToLowerText("ABC.MP3"), "abc.mp3");
    // Ÿ does not sit at the fixed distance of 32 from its small letter that À and Õ have, so it
    // needs a mapping of its own.
    EXPECT_EQ(dravo::ToLowerText("ÀÉÎÕÜ ÆØ Ÿ"), "àéîõü æø ÿ");
    EXPECT_EQ(dravo::ToLowerText("ŁÓDŹ İ"), "łódź i");
    EXPECT_EQ(dravo::ToLowerText("ΑΒΓ ПРИВЕТ ЁЖ"), "αβγ привет ёж");
    // × lies among the accented capitals, exactly 32 code points below ÷. A plain shift by 32
    // would turn one sign into the other, and ß into ÿ.
    EXPECT_EQ(dravo::ToLowerText("×÷ß"), "×÷ß") << "signs and letters without a capital stay";
    // \xc3 opens a two-byte character that has no second byte here; it must come back unchanged,
    // with no read past the end.
    EXPECT_EQ(dravo::ToLowerText("日本 🎵 \xff\xc3"), "日本 🎵 \xff\xc3");
}

TEST(LocalMusicItemText, NamesAndLengthsAsARowShowsThem) {
    using I = dravo::LocalMusicItem;
    EXPECT_EQ(I::ShownName("a.b.c.wav"), "a");
    EXPECT_EQ(I::ShownName("noext"), "noext");
    EXPECT_EQ(I::DurationText(185000), "3:05");
    EXPECT_EQ(I::DurationText(3723000), "1:02:03");
    EXPECT_EQ(I::DurationText(0), "");
}
