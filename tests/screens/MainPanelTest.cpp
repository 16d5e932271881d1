/*
 * Plays the home screen through a test fixture: a test opens it with OpenHome(), acts on it by
 * taps, broadcast events or direct calls, then reads back the widgets, the list data and what the
 * fixture recorded. The player data, song catalogue and events are reached through singletons and
 * static events shared with the screen, so a test that needs special data puts it in before
 * opening or before the list is rebuilt. Frames are stepped by hand, and checks on cells, sound or
 * closing panels often come after a few of them. The tests run from opening and page choice
 * through the song list, previews, the daily song and the featured card to search, bad input and
 * the right-to-left layout.
 */
#include <chrono>

#include "MainPanelSupport.h"
#include "bridge/NoAdvertisingTipsPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/DailyMusicItem.h"
#include "screens/MusicItem.h"
#include "screens/TitleCtrl.h"

using namespace dravo;
using namespace screentest;

namespace {

// Folds a row's kind and song into one number, so that a whole list compares in one line: the
// device-music entry gives -2, a daily row its negated id and a plain row its id. Daily song 103,
// the device entry and song 101 read as {-103, -2, 101}. A daily song with id 2 would also read as
// -2, so test catalogues must not use that id for it.
std::vector<int> Ids(const std::vector<MusicListScrollerData>& rows) {
    std::vector<int> ids;
    for (const auto& r : rows) ids.push_back(r.DataType == 2 ? -2 : r.DataType == 1 ? -r.musicData.id : r.musicData.id);
    return ids;
}

}  // namespace

// ---------------------------------------------------------------- opening and pages

TEST_F(MainPanelTest, OpeningWithoutParameterShowsTheSongListAndTheChatNotificationOnce) {
    auto panel = OpenHome();
    ASSERT_TRUE(main);
    EXPECT_TRUE(Active(main->MusicListPanel));
    EXPECT_FALSE(Active(main->SearchPanel));
    EXPECT_TRUE(Selected(main->MusicListTransition));
    EXPECT_EQ(chatNotifications, 1);
    int shows = 0;
    // Adds 1 for each matching event, as the comparison yields a bool; one opening must report
    // itself exactly once.
    for (const auto& e : analytics->events) shows += e.name == "Show_Home";
    EXPECT_EQ(shows, 1);
    // A page built into the game has its tab; one whose page is not has none.
    EXPECT_TRUE(Active(main->StoreTransition->GetGameObject()));
    EXPECT_FALSE(Active(main->SettingTransition->GetGameObject()));
    EXPECT_TRUE(Active(main->MusicListTransition->GetGameObject()));
}

// The closure records what it sees at the moment it runs, because checking the page after
// OpenHome() could not tell whether the page was set before or after the action. It may run before
// the fixture's main is filled in, so it also asks the panel manager for the screen.
TEST_F(MainPanelTest, AnOpenActionRunsAfterThePageIsSetAndTakesThePlaceOfTheChatNotification) {
    bool listShownWhenRun = false;
    auto action = engine::Action<>::FromClosure(this, &listShownWhenRun, [this, &listShownWhenRun] {
        listShownWhenRun = Active(main ? main->MusicListPanel : nullptr) ||
                           Active(mgr->GetPanel<UIMainPanel>()->Ctrl()->MusicListPanel);
    });
    OpenHome(std::make_shared<UIMainPanelParam>(GlobalEnum::MainPanelType::MusicList, action));
    EXPECT_TRUE(listShownWhenRun);
    EXPECT_EQ(chatNotifications, 0);
}

// Asking for Settings gives the same result as asking for nothing: the song list and one chat
// notification. Asking for ChatPanel hides the list and sends no notification.
TEST_F(MainPanelTest, OnlyTheChatPageCanBeAskedFor) {
    struct Case {
        GlobalEnum::MainPanelType asked;
        bool listShown;
        int notifications;
    };
    for (Case c : {Case{GlobalEnum::MainPanelType::Settings, true, 1}, Case{GlobalEnum::MainPanelType::ChatPanel, false, 0}}) {
        // The counter adds up over openings, so each case starts it from zero.
        chatNotifications = 0;
        auto panel = OpenHome(std::make_shared<UIMainPanelParam>(c.asked, engine::Action<>{}));
        EXPECT_EQ(Active(main->MusicListPanel), c.listShown) << ToString(c.asked);
        EXPECT_EQ(chatNotifications, c.notifications) << ToString(c.asked);
        panel->Close();
        Step(2);
    }
}

TEST_F(MainPanelTest, TheSearchButtonShowsTheSearchPageWithNoTabSelectedAndItsCloseBringsTheListBack) {
    OpenHome();
    ASSERT_TRUE(Tap(List()->m_SearchBtn));
    EXPECT_TRUE(Active(main->SearchPanel));
    EXPECT_FALSE(Active(main->MusicListPanel));
    // The search page has no tab of its own, so no tab may keep its selected look while it shows.
    for (GlobalEnum::MainPanelType t : UIMainPanelCtrl::TabPages) EXPECT_FALSE(Selected(main->Tab(t))) << ToString(t);
    ASSERT_TRUE(Tap(Search()->m_CloseBtn));
    EXPECT_TRUE(Active(main->MusicListPanel));
    EXPECT_TRUE(Selected(main->MusicListTransition));
}

// Checks both sides of the limit: with 19 singers the dot shows, with 20 it is gone.
TEST_F(MainPanelTest, TheChatDotShowsUntilTheTwentiethSinger) {
    int singers = 0;
    for (auto [count, shown] : {std::pair{19, true}, std::pair{20, false}}) {
        // singers lives outside the case loop, so the second pass adds only "Singer 19" to the 19
        // already there. Each name is different, and the size check below confirms that each one
        // was counted.
        for (; singers < count; ++singers) ChatDataMgr::Instance()->OnSetSingerList("Singer " + std::to_string(singers));
        ASSERT_EQ(ChatDataMgr::Instance()->SingerList().size(), static_cast<size_t>(count));
        auto panel = OpenHome();
        EXPECT_EQ(main->ChatPointObj->ActiveSelf(), shown) << count;
        panel->Close();
        Step(2);
    }
}

TEST_F(MainPanelTest, TheStatusBarPushesThePagesDown) {
    // Stands in for the platform's tools object. It answers the height query with 60 and any other
    // call with itself, so a call chain that first fetches an instance still ends at this object.
    struct Tools : engine::HostObject {
        // Weak on purpose: a shared pointer to itself would keep the object alive for good. It can
        // only be filled in once make_shared has returned.
        std::weak_ptr<Tools> self;
        engine::HostValue Call(const std::string& method, const engine::HostArgs&) override {
            if (method == "BrovikGetStatusBarHeight") return 60.0;
            return std::shared_ptr<engine::HostObject>(self.lock());
        }
    };
    auto tools = std::make_shared<Tools>();
    tools->self = tools;
    // Registered before OpenHome(), so the height can already be asked for while the screen opens.
    engine::Host::RegisterClass("com.kelmar.brovik.BrovikToolsManager", tools);
    OpenHome();
    // The two numbers belong together. With a centred pivot, losing 60 in height while the centre
    // drops by 30 lowers the top edge by 30 + 30 = 60 and leaves the bottom edge where it was.
    EXPECT_FLOAT_EQ(main->ContentRect->SizeDelta().y, -60.0f);
    EXPECT_FLOAT_EQ(main->ContentRect->AnchoredPosition().y, -30.0f);
}

TEST_F(MainPanelTest, StartingASongClosesTheScreenAndEndsThePreview) {
    auto panel = OpenHome();
    // The preview must sound first, or the check at the end that it has stopped would prove
    // nothing.
    ASSERT_TRUE(PreviewSounding(101)) << "the current song's cell starts its preview by itself";
    MusicItem* cell = dynamic_cast<MusicItem*>(CellOf(List()->MusicListScroller, 101));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(Tap(cell->m_PlayBtn));
    EXPECT_EQ(levels, std::vector<int>{101});
    EXPECT_FALSE(IsOpen(*panel));
    EXPECT_FALSE(PreviewSounding(101));
}

TEST_F(MainPanelTest, TheTitleBarFollowsTheDiamondAndStarCounts) {
    OpenHome();
    // Writing the field tells nobody, so the diamond event is broadcast by hand. The star count
    // goes through OnAddStarNum(), with no event sent from here.
    PlayerDataMgr::Instance()->GetPlayerData().diamond = 1234;
    EventManager::OnChangeDiamondNotify.BroadCastEvent();
    PlayerDataMgr::Instance()->OnAddStarNum(7);
    ASSERT_TRUE(main->TitleCtrl);
    EXPECT_EQ(main->TitleCtrl->GoldText->GetText(), "1234");
    // Compared with the live total rather than 7, since the save may hold stars before the
    // addition.
    EXPECT_EQ(main->TitleCtrl->CupText->GetText(), std::to_string(PlayerDataMgr::Instance()->StarNum()));
}

// ---------------------------------------------------------------- the song list

TEST_F(MainPanelTest, RowsForAllAndHot) {
    OpenHome();
    MusicListPanel* list = List();
    // In the full list the daily song moves to the front and is not repeated in its catalogue
    // place: 102 is followed by 104.
    list->ChangeState(GlobalEnum::MusicListPanelTag::All, true);
    // The daily song (third in the catalogue) leads, the device-music entry is second.
    EXPECT_EQ(Ids(list->data), (std::vector<int>{-103, -2, 101, 102, 104, 105, 106, 107, 108}));
    EXPECT_TRUE(Selected(list->m_AllSongsBtn));
    list->ChangeState(GlobalEnum::MusicListPanelTag::Hot, true);
    // The hot list has no daily row, and the device-music entry keeps the second place, after 101.
    EXPECT_EQ(Ids(list->data), (std::vector<int>{101, -2, 104}));
    EXPECT_TRUE(Selected(list->m_HotBtn));
    EXPECT_FALSE(Selected(list->m_AllSongsBtn));
    MusicListDataMgr::Instance()->OnInit(R"([{"id":1,"name":"Calm","hp":3}])");
    // A new catalogue does not by itself stand for new rows here; the state is set again so that
    // the list is built from it.
    list->ChangeState(GlobalEnum::MusicListPanelTag::Hot, true);
    EXPECT_EQ(Ids(list->data), std::vector<int>{-2}) << "no hot songs: only the device-music entry";
}

// Rows are 103, device, 101, 102, 104 at indexes 0 to 4. Song 101 at index 2 gives 1 and song 104
// at index 4 gives 3. Song 103 at index 0 has no row before it and stays at 0, which is also the
// answer for an id that is zero, negative or not in the list.
TEST_F(MainPanelTest, TheJumpTargetIsTheRowBeforeTheSong) {
    std::vector<MusicListScrollerData> rows;
    for (int id : {103, 0, 101, 102, 104}) {
        rows.push_back({id == 0 ? 2 : 0, MusicData{}});
        rows.back().musicData.id = id;
    }
    struct Case {
        int id, target;
    };
    for (Case c : {Case{0, 0}, Case{-5, 0}, Case{103, 0}, Case{101, 1}, Case{104, 3}, Case{999, 0}})
        EXPECT_EQ(MusicListPanel::JumpTarget(rows, c.id), c.target) << c.id;
}

TEST_F(MainPanelTest, TheTitleSticksAtTopPosAndTheMaskFollowsIt) {
    // Enough rows to scroll 900 units.
    std::string big = "[";
    // Builds 30 songs with ids 200 to 229; the comma goes before each one but the first, to keep
    // the JSON valid.
    for (int id = 200; id < 230; ++id) big += std::string(id > 200 ? "," : "") + R"({"id":)" + std::to_string(id) + R"(,"name":"S","hp":3})";
    MusicListDataMgr::Instance()->OnInit(big + "]");
    OpenHome();
    MusicListPanel* list = List();
    // Kept before TopPos is overwritten, because the title's present position was worked out with
    // the old value.
    const int templateTopPos = list->TopPos;
    list->TopPos = 890;
    list->PadTop = 943;
    // The title's height at scroll 0. Its offset follows the scroll only up to TopPos, so that
    // smaller of the two is taken off again.
    const float base =
        list->TitleRect->AnchoredPosition().y - std::min<float>(list->MusicListScroller->ScrollPosition(), templateTopPos);
    list->MusicListScroller->SetScrollPosition(900);
    // Called directly, so the placement is checked for exactly this scroll position without
    // running a frame.
    list->OnPlaceTitle();
    // Scrolled to 900, the title stops at the limit of 890. The mask's padding is then 943 - 890 =
    // 53.
    EXPECT_FLOAT_EQ(list->TitleRect->AnchoredPosition().y, base + 890);
    EXPECT_FLOAT_EQ(list->m_ScrollerMaskPad.w, 53);
    EXPECT_TRUE(Shown(list->m_TopBtn));
    list->MusicListScroller->SetScrollPosition(100);
    list->OnPlaceTitle();
    // Below the limit the title moves with the list one for one, and the button to the top is
    // hidden again.
    EXPECT_FLOAT_EQ(list->TitleRect->AnchoredPosition().y, base + 100);
    EXPECT_FALSE(Shown(list->m_TopBtn));
}

TEST_F(MainPanelTest, OnePreviewAtATime) {
    OpenHome();
    auto* a = dynamic_cast<MusicItem*>(CellOf(List()->MusicListScroller, 102));
    auto* b = dynamic_cast<MusicItem*>(CellOf(List()->MusicListScroller, 101));
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(PreviewSounding(101));
    ASSERT_TRUE(Tap(a->m_HardPlayMusicBtn)) << "song 102 is hard: its listen button is in the hard badge";
    Settle();
    EXPECT_TRUE(PreviewSounding(102));
    EXPECT_FALSE(PreviewSounding(101));
    EXPECT_TRUE(Selected(a->m_HardPlayMusicBtn));
    EXPECT_FALSE(Selected(b->m_EasyPlayMusicBtn));
    // The playing look stops it again; the preview song stays the one chosen.
    ASSERT_TRUE(Tap(a->m_HardPlayMusicBtn));
    EXPECT_FALSE(PreviewSounding(102));
    EXPECT_FALSE(Selected(a->m_HardPlayMusicBtn));
    // Stopping silences the preview but does not clear the choice.
    EXPECT_EQ(MusicListDataMgr::Instance()->ListPanelPlayMusicId(), 102);
    // Song 101 started by itself, then one tap started 102 and one stopped it; together they give
    // a single listen report.
    int listens = 0;
    for (const auto& e : analytics->events) listens += e.name == "Click_Listen";
    EXPECT_EQ(listens, 1);
}

TEST_F(MainPanelTest, WithSoundOffNothingIsHeardAndTheTwoCellsShowItDifferently) {
    // Set before opening, because the current song's cell tries its preview as the screen comes
    // up.
    PlayerDataMgr::Instance()->GetPlayerData().openSound = 0;
    OpenHome();
    auto* song = dynamic_cast<MusicItem*>(CellOf(List()->MusicListScroller, 101));
    ASSERT_TRUE(song);
    EXPECT_TRUE(Selected(song->m_EasyPlayMusicBtn)) << "the song cell shows the playing look";
    EXPECT_FALSE(PreviewSounding(101));
    // The chosen id is stored before the event goes out, so a listener that looks it up finds 103
    // and not the former song.
    MusicListDataMgr::Instance()->OnChangePanelPlayMusicId(103);
    EventManager::OnSwitchSongsToPlay.BroadCastEvent(103);
    auto* daily = dynamic_cast<DailyMusicItem*>(CellOf(List()->MusicListScroller, 103));
    ASSERT_TRUE(daily);
    EXPECT_FALSE(Selected(daily->m_PlayMusicBtn)) << "the daily cell shows the stopped look";
    EXPECT_FALSE(PreviewSounding(103));
}

TEST_F(MainPanelTest, TheDailyCountdownRoundsToTheNearestSecond) {
    using namespace std::chrono;
    // Midnight of the current day; the cases are offsets from it, so the expected texts do not
    // depend on when the test runs.
    const auto day = floor<days>(Tools::Now());
    struct Case {
        DateTime at;
        const char* text;
    };
    // The text is the time left until the next midnight. At 23:59:59.6 there is 0.4 s left, which
    // rounds to zero; at 18:56:51 there is 05:03:09 left. Midnight itself shows the full 24:00:00
    // and not zero.
    for (Case c : {Case{day + hours(23) + minutes(59) + seconds(59) + milliseconds(600), "00:00:00"},
                   Case{day + hours(18) + minutes(56) + seconds(51), "05:03:09"},
                   Case{day, "24:00:00"}}) {
        DailyMusicItem cell;
        // The first call comes before the cell has a text: a countdown tick must do no harm then.
        cell.OnCountDown(c.at);
        engine::GameObject* obj = engine::GameObject::Create("Count");
        auto* text = obj->AddComponent<engine::Text>();
        cell.m_CountDownText = text;
        cell.OnCountDown(c.at);
        EXPECT_EQ(text->GetText(), c.text);
    }
}

TEST_F(MainPanelTest, PlayingTheDailySongMarksItPlayedToday) {
    OpenHome();
    auto* daily = dynamic_cast<DailyMusicItem*>(CellOf(List()->MusicListScroller, 103));
    // The list keeps cells only for rows near its window, and the daily row may lie outside it. It
    // is the first row, so jumping to index 0 and stepping two frames brings its cell up.
    if (!daily) {
        List()->MusicListScroller->JumpToIndex(0);
        Step(2);
        daily = dynamic_cast<DailyMusicItem*>(CellOf(List()->MusicListScroller, 103));
    }
    ASSERT_TRUE(daily);
    ASSERT_TRUE(Tap(daily->m_PlayBtn));
    EXPECT_EQ(levels, std::vector<int>{103});
    // A daily experience above zero is the mark that the song was played today.
    EXPECT_GT(PlayerDataMgr::Instance()->GetDataMyID(103)->dailyExperience, 0);
}

TEST_F(MainPanelTest, TheFeaturedCardKeepsItsFirstListenerCountAndPlaysItsLockedSongAfterTheAdvert) {
    OpenHome();
    MusicListPanelTopItem* card = main->TopItem;
    ASSERT_TRUE(card && card->Music());
    EXPECT_EQ(card->Music()->id, 105) << "the first locked song after the current one";
    const std::string first = card->m_PeopleNumText->GetText();
    // The count is put into a translated pattern; a leftover "{0}" would mean it was never filled
    // in.
    EXPECT_EQ(first.find("{0}"), std::string::npos);
    EXPECT_GE(card->PeopleNum(), 1000);
    EXPECT_LE(card->PeopleNum(), 2000);
    // Going to the search page and back hides and shows the card. Its count is held only to the
    // range 1000 to 2000, so the text seen first is what must survive both rounds.
    for (int i = 0; i < 2; ++i) {
        EventManager::OnOpenSearchPanel.BroadCastEvent();
        EventManager::OnCloseSearchPanel.BroadCastEvent();
    }
    EXPECT_EQ(card->m_PeopleNumText->GetText(), first);
    EXPECT_TRUE(Shown(card->m_AdPlayBtn));
    EXPECT_FALSE(Shown(card->m_PlayBtn));

    // First round: no advert is ready, so the tap must give the notice and must not start the
    // song.
    ads->rewardReady = false;
    ASSERT_TRUE(Tap(card->m_AdPlayBtn));
    Step(5);
    auto notice = mgr->GetPanel<NoAdvertisingTipsPanel>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(IsOpen(*notice)) << "no advert: the notice, and no song";
    EXPECT_TRUE(levels.empty());
    Run(2.0f);

    ads->rewardReady = true;
    ASSERT_TRUE(Tap(card->m_AdPlayBtn));
    // The tap only begins the advert. The song waits for this completion message, which the test
    // sends itself.
    BrovikADManager::instance->BrovikCallback(std::string(BrovikADManager::REWARD_COMPLETE));
    // The save's unlock keeps the song's record as it is; the song starts.
    ASSERT_TRUE(PlayerDataMgr::Instance()->GetDataMyID(105));
    EXPECT_EQ(levels, std::vector<int>{105});
    int adClicks = 0;
    for (const auto& e : analytics->events) adClicks += e.name == "Click_Activities_ADPlay";
    // Both taps count as clicks, also the one that found no advert.
    EXPECT_EQ(adClicks, 2);
}

// ---------------------------------------------------------------- the search page

TEST_F(MainPanelTest, SearchRules) {
    // Search() is called here on the catalogue alone, without a screen, so these rules hold apart
    // from the page's own handling.
    const auto& catalogue = MusicListDataMgr::Instance()->AllMusicDatas();
    auto ids = [&](const std::string& text) {
        std::vector<int> out;
        for (const MusicData* m : SearchPanel::Search(catalogue, text)) out.push_back(m->id);
        return out;
    };
    EXPECT_EQ(ids(""), (std::vector<int>{101, 104})) << "an empty field lists the hot songs";
    EXPECT_EQ(ids("RAIN"), (std::vector<int>{101, 104})) << "any case, inside a longer word; not singer 'Rain Child'";
    EXPECT_EQ(ids("oCk"), std::vector<int>{}) << "no match gives an empty list";
    // Of songs 101 to 108 only 104 and 108 are absent: the blank is searched like any other
    // character and is not trimmed to an empty text, which would list the hot songs.
    EXPECT_EQ(ids(" "), (std::vector<int>{101, 102, 103, 105, 106, 107})) << "a blank finds names with a blank";
    EXPECT_EQ(ids("tobin"), std::vector<int>{}) << "singers are not searched";
    // Text outside ASCII, a very long text and bytes that valid UTF-8 never contains must each
    // give an empty result and not an error.
    for (const std::string odd : {std::string("\xF0\x9F\x8E\xB5 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"),
                                   std::string(10000, 'x'), std::string("\xFF\xFE bad bytes")})
        EXPECT_TRUE(ids(odd).empty());
}

TEST_F(MainPanelTest, TypingSearchesAndTheClearButtonAndASecondVisitListTheHotSongsAgain) {
    OpenHome();
    EventManager::OnOpenSearchPanel.BroadCastEvent();
    Step(2);
    SearchPanel* search = Search();
    ASSERT_TRUE(search && search->m_SearchInputField);
    // The field is made active first, since InsertText() stands for typing at the caret. SetText()
    // further down triggers the search as well, and the data is checked with no frame between.
    search->m_SearchInputField->ActivateInputField();
    search->m_SearchInputField->InsertText("Lant");
    Step(2);
    ASSERT_EQ(search->data.size(), 1u);
    EXPECT_EQ(search->data[0]->id, 102);
    EXPECT_TRUE(CellOf(search->m_SearchScroller, 102));
    ASSERT_TRUE(Tap(search->m_ClearInput));
    EXPECT_EQ(search->m_SearchInputField->GetText(), "");
    EXPECT_EQ(search->data.size(), 2u);
    search->m_SearchInputField->SetText("zzz");
    EXPECT_TRUE(search->data.empty());
    EXPECT_TRUE(Active(search->m_EmptyText));
    // Closed with "zzz" still in the field, so the second visit shows whether the old text and its
    // empty result are dropped.
    EventManager::OnCloseSearchPanel.BroadCastEvent();
    EventManager::OnOpenSearchPanel.BroadCastEvent();
    Step(2);
    EXPECT_EQ(search->m_SearchInputField->GetText(), "") << "a second visit starts empty";
    EXPECT_EQ(search->data.size(), 2u);
    EXPECT_FALSE(Active(search->m_EmptyText));
}

TEST_F(MainPanelTest, AFoundSongPlays) {
    OpenHome();
    EventManager::OnOpenSearchPanel.BroadCastEvent();
    Step(2);
    Search()->m_SearchInputField->SetText("circ");
    // The result's cell is made by the scroller, so frames must pass before it can be looked up.
    Step(2);
    auto* cell = dynamic_cast<MusicItem*>(CellOf(Search()->m_SearchScroller, 108));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(Tap(cell->m_PlayBtn));
    EXPECT_EQ(levels, std::vector<int>{108});
}

// ---------------------------------------------------------------- bad input

TEST_F(MainPanelTest, AnEmptyOrTinyCatalogueAndAStaleDailySongLeaveAUsableScreen) {
    struct Case {
        const char* what;
        std::string catalogue;
        int daily;
        std::vector<int> rows;
    };
    // With song 5 as both the only song and the daily one, the list is {-5, -2}, with no second
    // plain row. Daily id 77 matches nothing, so no daily row appears and song 5 stays plain.
    for (const Case& c : {Case{"no songs", "[]", 0, {-2}},
                          Case{"one song", R"([{"id":5,"name":"Solo","hp":3}])", 5, {-5, -2}},
                          Case{"a daily song the catalogue lacks", R"([{"id":5,"name":"Solo","hp":3}])", 77, {5, -2}}}) {
        MusicListDataMgr::Instance()->OnInit(c.catalogue);
        PlayerDataMgr::Instance()->GetPlayerData().dailyRecommendedMusicId = c.daily;
        auto panel = OpenHome();
        ASSERT_TRUE(main) << c.what;
        EXPECT_EQ(Ids(List()->data), c.rows) << c.what;
        EXPECT_TRUE(Active(main->MusicListPanel)) << c.what;
        EventManager::OnOpenSearchPanel.BroadCastEvent();
        Search()->m_SearchInputField->SetText("so");
        // "so" can match only "Solo", so one result is the most there can be, and none with the
        // empty catalogue.
        EXPECT_LE(Search()->data.size(), 1u) << c.what;
        EventManager::OnCloseSearchPanel.BroadCastEvent();
        panel->Close();
        Step(2);
    }
}

TEST_F(MainPanelTest, APreviewWhoseAudioIsMissingStaysSilentAndStartsNothing) {
    // Removed before the screen opens, so that no earlier load can have the audio ready.
    std::filesystem::remove(audioRoot / "audio" / "102.ogg");
    int fallbacks = 0;
    // The lambda refers to the local counter, so the subscription must not outlive this test.
    auto fallback = EventManager::OnChangeDefaultLevel.Subscribe(engine::Action<int>::FromLambda([&](int) { ++fallbacks; }));
    auto panel = OpenHome();
    auto* cell = dynamic_cast<MusicItem*>(CellOf(List()->MusicListScroller, 102));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(Tap(cell->m_HardPlayMusicBtn));
    Settle();
    EXPECT_FALSE(PreviewSounding(102));
    EXPECT_EQ(fallbacks, 0) << "a preview that cannot be had must not start the first song";
    EXPECT_TRUE(levels.empty());
    EXPECT_TRUE(IsOpen(*panel));
    fallback->Release();
}

TEST_F(MainPanelTest, InArabicTheSongRowsAndFiltersReadFromTheRightAndBackInEnglish) {
    OpenHome();
    auto* cell = dynamic_cast<MusicItem*>(CellOf(List()->MusicListScroller, 101));
    ASSERT_TRUE(cell);
    // Positions are compared as world x values, which do not depend on how the anchors or pivots
    // of each element are set.
    auto centre = [](const engine::Component* c) { return engine::RectTransform::Of(c->GetGameObject())->WorldCenter().x; };
    auto* mask = engine::RectTransform::Of(cell->m_MusicName->GetGameObject()->GetTransform().GetParent()->GetGameObject());
    auto* name = engine::RectTransform::Of(cell->m_MusicName->GetGameObject());
    // Taken in English as the reference for both the mirrored layout and the return.
    const float coverX = centre(cell->m_MusicCoverImage), playX = centre(cell->m_PlayBtn);
    const float allX = centre(List()->m_AllSongsBtn), hotX = centre(List()->m_HotBtn);
    ASSERT_LT(coverX, playX) << "from the left: cover, names, play button";
    ASSERT_LT(allX, hotX);
    EXPECT_NEAR(name->WorldRect().x, mask->WorldRect().x, 1.0f) << "a short name starts at its window's left";

    PlayerDataMgr::Instance()->OnChangeLang("AR");
    Step(1);
    // On a 1024 wide screen, mirroring turns x into 1024 - x: an element centred at 100 would land
    // at 924.
    EXPECT_NEAR(centre(cell->m_MusicCoverImage), 1024.0f - coverX, 1.0f) << "mirrored about the middle";
    EXPECT_NEAR(centre(cell->m_PlayBtn), 1024.0f - playX, 1.0f);
    EXPECT_GT(centre(List()->m_AllSongsBtn), centre(List()->m_HotBtn)) << "the first filter on the right";
    EXPECT_EQ(cell->m_MusicName->Alignment(), engine::TextAnchor::MiddleRight);
    // Left edge plus width is the right edge, so the short name must now end where its window
    // ends.
    EXPECT_NEAR(name->WorldRect().x + name->WorldRect().width, mask->WorldRect().x + mask->WorldRect().width, 1.0f)
        << "and at its window's right";

    PlayerDataMgr::Instance()->OnChangeLang("EN");
    Step(1);
    // The same numbers as at the start: switching there and back must not leave a shift behind.
    EXPECT_NEAR(centre(cell->m_MusicCoverImage), coverX, 1.0f);
    EXPECT_NEAR(centre(cell->m_PlayBtn), playX, 1.0f);
    EXPECT_NEAR(centre(List()->m_AllSongsBtn), allX, 1.0f);
    EXPECT_EQ(cell->m_MusicName->Alignment(), engine::TextAnchor::MiddleLeft);
    EXPECT_NEAR(name->WorldRect().x, mask->WorldRect().x, 1.0f);
}
