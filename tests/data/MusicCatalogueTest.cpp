/*
 * Checks how the song catalogue and the score of a song are parsed, and how the catalogue is
 * requested through the host bridge. The parsing tests call the list holder directly, and show
 * that a bad catalogue keeps the old one while a bad score clears the old score. For the request
 * tests a fake host class counts the requests that LoadJson causes. Answers come back as messages
 * to the BrovikMusicManager object; a failure leads to a limited number of retries, and a list is
 * parsed before the callback runs.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "content/BrovikMusicManager.h"
#include "engine/host/Host.h"
#include "engine/media/FileNames.h"

using namespace dravo;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The brackets are balanced, so this is valid JSON whose only difficulty is its depth.
std::string DeepArrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
// DeepObjects(2) gives {"a":{"a":1}}, which is valid JSON too, but with an object at the top.
std::string DeepObjects(size_t depth) {
    std::string s;
    for (size_t i = 0; i < depth; ++i) s += "{\"a\":";
    return s + "1" + std::string(depth, '}');
}

class MusicCatalogueTest : public DataTest {};

}  // namespace

TEST_F(MusicCatalogueTest, CatalogueFieldsAreReadLenientlyAndSplitByUnlockType) {
    // The second record has keys in another case, a number written as text, an unreadable bpm and
    // a null singer. The record with id 9 has nothing but an id. Missing or unreadable fields do
    // not drop a record.
    List().OnInit(R"([{"id":7,"level":3,"name":"Seven","singer":"Ana","unlock_type":2,"unlock_num":5,"hard":1,
                      "tag":1,"bpm":128.5,"speed":1.5,"hp":4,"cover":7},
                     {"ID":"8","Unlock_Type":4,"bpm":"bad","singer":null},
                     42,
                     {"id":9}])");
    const auto& all = List().AllMusicDatas();
    ASSERT_EQ(all.size(), 3u) << "entries that are not objects are skipped";
    const MusicData& a = all[0];
    EXPECT_EQ(a.id, 7);
    EXPECT_EQ(a.level, 3);
    EXPECT_EQ(a.name, "Seven");
    EXPECT_EQ(a.singer, "Ana");
    EXPECT_EQ(a.unlock_num, 5);
    EXPECT_EQ(a.hard, 1);
    EXPECT_EQ(a.tag, 1);
    EXPECT_FLOAT_EQ(a.bpm, 128.5f);
    EXPECT_FLOAT_EQ(a.speed, 1.5f);
    EXPECT_EQ(a.hp, 4);
    EXPECT_EQ(a.cover, 7);
    EXPECT_EQ(all[1].id, 8) << "keys found ignoring case, numbers written as text read";
    EXPECT_EQ(all[1].unlock_type, 4);
    EXPECT_EQ(all[1].bpm, 0.0f);
    EXPECT_EQ(all[1].singer, "");
    // Records with unlock type 2 go into the first list and those with type 4 into the second; all
    // of them stay in the full catalogue.
    ASSERT_EQ(List().AdUnlockMusicList().size(), 1u);
    EXPECT_EQ(List().AdUnlockMusicList()[0].id, 7);
    ASSERT_EQ(List().TypeFourMusicList().size(), 1u);
    EXPECT_EQ(List().TypeFourMusicList()[0].id, 8);
}

TEST_F(MusicCatalogueTest, BadCatalogueTextsAreLoggedAndKeepTheCatalogue) {
    List().OnInit(Catalogue({{1}, {2}}));
    // Some of these, such as 12 or the nested objects, are valid JSON, but the top level must be
    // an array.
    const std::vector<std::string> bad = {"",     "null", "[{\"id\":3", "garbage{", "{\"id\":3}", "\"text\"",
                                          "12",   "\xFF\xFE[]", DeepObjects(200000)};
    for (const std::string& text : bad) {
        LogCapture log;
        List().OnInit(text);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "音乐列表获得失败")) << text.substr(0, 20);
        // The success line is logged at Error level too, so success and failure are told apart by
        // their text and not by the number of errors.
        EXPECT_FALSE(log.Contains(LogLevel::Error, "===getMusicList===succeed"));
        EXPECT_EQ(List().AllMusicDatas().size(), 2u) << text.substr(0, 20);
    }
    // The nested arrays count as an array whose single entry is not an object. That entry is
    // skipped, and the empty result replaces the two songs.
    for (const std::string& text : {std::string("[]"), DeepArrays(200000)}) {
        List().OnInit(Catalogue({{1}, {2}}));
        LogCapture log;
        List().OnInit(text);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "===getMusicList===succeed"));
        EXPECT_TRUE(List().AllMusicDatas().empty()) << "an array without records is an empty catalogue";
    }
}

TEST_F(MusicCatalogueTest, HugeCatalogueIsReadWhole) {
    std::vector<Song> songs;
    // The third value is the unlock type. Each multiple of 3 gets type 2, and 20000 / 3 rounds
    // down to the 6666 songs expected below.
    for (int i = 1; i <= 20000; ++i) songs.push_back({i, i, i % 3 == 0 ? 2 : 0});
    List().OnInit(Catalogue(songs));
    EXPECT_EQ(List().AllMusicDatas().size(), 20000u);
    EXPECT_EQ(List().AdUnlockMusicList().size(), 6666u);
}

TEST_F(MusicCatalogueTest, ScoreRecordsAndStarPositions) {
    // Nine records with stars at positions 2 and 8.
    std::string score = "[";
    for (int k = 0; k < 9; ++k) {
        if (k) score += ",";
        // The record at index k has id k + 1 and st 500 * k, so index 4 must read back id 5 and st
        // 2000. A value of 2 in "i" marks a star.
        score += R"({"id":)" + std::to_string(k + 1) + R"(,"t":7,"st":)" + std::to_string(500 * k) +
                 R"(,"et":0,"e":1,"b":0,"i":)" + (k == 2 || k == 8 ? "2" : "0") + R"(,"p":300.25,"d":[1,2]})";
    }
    score += "]";
    List().OnGetScoreById(score);
    ASSERT_NE(List().CurMusicScoreList(), nullptr);
    ASSERT_EQ(List().CurMusicScoreList()->size(), 9u);
    const MusicScore& r = (*List().CurMusicScoreList())[4];
    EXPECT_EQ(r.id, 5);
    EXPECT_EQ(r.t, 7);
    EXPECT_EQ(r.st, 2000);
    EXPECT_EQ(r.e, 1);
    EXPECT_FLOAT_EQ(r.p, 300.25f);
    EXPECT_EQ(r.d, (std::vector<int32_t>{1, 2}));
    // A star's position is its index divided by the number of records, not its share of the time.
    // By time the first star would be at 1000 / 4000 = 0.25 and not at 2/9.
    EXPECT_EQ(List().StarRoteList(), (std::vector<float>{2.0f / 9.0f, 8.0f / 9.0f}));

    // A device score replaces it and its stars.
    std::vector<MusicScore> device(4);
    device[0].i = 2;
    List().OnSetLocalMusicTable(device);
    EXPECT_EQ(List().StarRoteList(), (std::vector<float>{0.0f}));
    // An empty array is a valid score without records: the list pointer is not null, whereas after
    // an unreadable text it is.
    List().OnGetScoreById("[]");
    ASSERT_NE(List().CurMusicScoreList(), nullptr);
    EXPECT_TRUE(List().StarRoteList().empty());
}

TEST_F(MusicCatalogueTest, BadScoreTextsLeaveNoScoreAndNoStars) {
    // Two megabytes that begin with a control character and with 0xFF, a byte that UTF-8 does not
    // use.
    std::string raw(2 * 1024 * 1024, 'x');
    raw[0] = '\x01';
    raw[1] = '\xff';
    for (const std::string& text : {std::string(), std::string("null"), std::string("[{\"id\":1,"),
                                    std::string("{}"), std::string("@@"), DeepObjects(100000), raw}) {
        // Each round starts from a score with one star, so leftovers of the song before would be
        // noticed.
        List().OnGetScoreById(R"([{"id":1,"i":2}])");
        ASSERT_EQ(List().StarRoteList().size(), 1u);
        LogCapture log;
        List().OnGetScoreById(text);
        // A bad score can be megabytes of anything: the log gets a short, escaped excerpt.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "乐谱解析失败,解析的内存为：" + engine::LogExcerpt(text)))
            << text.substr(0, 20);
        for (const auto& line : log.Lines()) {
            // The limit applies to the whole log line, with the prefix before the excerpt
            // included.
            EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 120);
            EXPECT_EQ(line.text.find('\x01'), std::string::npos);
        }
        // Unlike a bad catalogue, a bad score does not leave the earlier data in place, since that
        // belongs to another song.
        EXPECT_EQ(List().CurMusicScoreList(), nullptr);
        EXPECT_TRUE(List().StarRoteList().empty()) << "no stars of the song before";
    }
}

TEST_F(MusicCatalogueTest, ScoreLookups) {
    List().OnGetScoreById(R"([{"id":1,"st":100},{"id":2,"st":200},{"id":2,"st":999}])");
    LogCapture log;
    ASSERT_NE(List().GetScoreById(2), nullptr);
    EXPECT_EQ(List().GetScoreById(2)->st, 200) << "the first record with the id";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(List().GetScoreById(5), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "要查找的乐谱d：5不存在"));
    // The failed lookup above has logged an error, which would spoil the count below.
    log.Clear();
    // OnGetScoreById is overloaded: with a number it looks up a record, with a text it parses and
    // replaces the whole score.
    EXPECT_EQ(List().OnGetScoreById(5), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the revive lookup logs nothing";
}

TEST_F(MusicCatalogueTest, ChangingTheCurrentSong) {
    Start({{1, 1}, {2, 2}});
    std::vector<std::string> heard;
    // The event passes the song id as text, so the handler collects strings.
    auto handler = engine::Action<std::string>::FromLambda([&](std::string id) { heard.push_back(id); });
    EventManager::OnChangeGameBeginMusicNameNotify.AddEventHandler(handler);

    List().OnChangeCurMusicData(2);
    ASSERT_NE(List().CurPlayingMusicData(), nullptr);
    EXPECT_EQ(List().CurPlayingMusicData()->id, 2);
    EXPECT_FLOAT_EQ(List().CurPlayingMusicData()->bpm, 120.5f);
    EXPECT_EQ(List().ListPanelPlayMusicId(), 2);
    EXPECT_EQ(Save().CurMusicId(), 2);

    LogCapture log;
    // For an id outside the catalogue the current song becomes null, yet the id is saved and the
    // event is raised. ListPanelPlayMusicId alone keeps its old value, 2.
    List().OnChangeCurMusicData(77);
    EXPECT_EQ(List().CurPlayingMusicData(), nullptr);
    EXPECT_EQ(Save().CurMusicId(), 77) << "the id is stored all the same";
    EXPECT_EQ(List().ListPanelPlayMusicId(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "要查找的musicId：77不存在"));
    EXPECT_EQ(heard, (std::vector<std::string>{"2", "77"}));
}

// ---------------------------------------------------------------- the request through the bridge

namespace {

// Stands in for the host's service object. It counts the list requests and answers nothing; the
// tests send the answers themselves.
class ListService : public engine::HostObject {
public:
    int listRequests = 0;
    engine::HostValue Call(const std::string& method, const engine::HostArgs&) override {
        if (method == "BrovikLoadAndPostMusicList") ++listRequests;
        return {};
    }
};

// Stands in for the host class. Each call of "instance" returns the same service, so the request
// count survives repeated lookups.
class ListServiceClass : public engine::HostObject {
public:
    std::shared_ptr<ListService> service = std::make_shared<ListService>();
    engine::HostValue Call(const std::string& method, const engine::HostArgs&) override {
        // The cast to the base type lets the HostValue be built from a HostObject pointer.
        if (method == "instance") return std::static_pointer_cast<engine::HostObject>(service);
        return {};
    }
};

class CatalogueRequestTest : public DataTest {
protected:
    // The static instance pointer outlives a single test, so it is reset before a new component is
    // added. The fake class is registered before the component exists, so it is in place from the
    // component's first call.
    void SetUp() override {
        DataTest::SetUp();
        engine::Host::Clear();
        BrovikMusicManager::instance = nullptr;
        engine::Host::RegisterClass(BrovikMusicManager::HostClassName, m_Class);
        engine::GameObject::Create("BrovikMusicManager")->AddComponent<BrovikMusicManager>();
    }
    void TearDown() override {
        engine::Host::Clear();
        BrovikMusicManager::instance = nullptr;
        DataTest::TearDown();
    }
    // The message is addressed by object name, which must match the name given to
    // GameObject::Create in SetUp. One frame then runs before the test looks at the result.
    void Answer(const char* method, std::optional<std::string> text) {
        engine::World::Instance().SendMessage("BrovikMusicManager", method, std::move(text));
        Frames(1);
    }
    void Fail() { Answer("BrovikCallBackFailure", std::string(BrovikMusicManager::GetMusicListFailure)); }
    int Requests() const { return m_Class->service->listRequests; }

    // Built together with the fixture, which GoogleTest creates anew for each test, so the count
    // starts at zero.
    std::shared_ptr<ListServiceClass> m_Class = std::make_shared<ListServiceClass>();
};

// Actions are bound to a raw pointer to this object, so each test declares it before calling
// LoadJson and keeps it to the end.
struct Done {
    int calls = 0;
    void OnDone() { ++calls; }
};

}  // namespace

TEST_F(CatalogueRequestTest, AFirstFailureIsFollowedByAtMostThreeRetries) {
    Done done;
    LogCapture log;
    List().LoadJson(engine::Action<>::Bind<&Done::OnDone>(&done));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "===getMusicList==="));
    EXPECT_EQ(Requests(), 1);
    // The first three failures each cause one new request and the other three cause none: 1 + 3 =
    // 4.
    for (int i = 0; i < 6; ++i) Fail();
    EXPECT_EQ(Requests(), 4) << "the first request and three retries";
    EXPECT_EQ(done.calls, 0);

    Answer("BrovikOnMusicListData", Catalogue({{5}, {6}}));
    EXPECT_EQ(done.calls, 1) << "a late answer still completes the start";
    EXPECT_EQ(List().AllMusicDatas().size(), 2u);
}

TEST_F(CatalogueRequestTest, SuccessParsesThenCallsBackOnceAndStopsRetrying) {
    Done done;
    List().LoadJson(engine::Action<>::Bind<&Done::OnDone>(&done));
    // One failure uses up one retry, which brings the requests to 2. That number must not change
    // once the list has arrived.
    Fail();
    EXPECT_EQ(Requests(), 2);
    Answer("BrovikOnMusicListData", Catalogue({{1}, {2}, {3}}));
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(List().AllMusicDatas().size(), 3u);
    Fail();
    EXPECT_EQ(Requests(), 2) << "no request after the list has arrived";
    Answer("BrovikOnMusicListData", Catalogue({{1}}));
    EXPECT_EQ(done.calls, 1) << "the callback runs once";
}

TEST_F(CatalogueRequestTest, AnEmptyAnswerIsLoggedAndStillCompletes) {
    Done done;
    List().LoadJson(engine::Action<>::Bind<&Done::OnDone>(&done));
    LogCapture log;
    // An empty text sent as list data does not count as a failure message. It is logged by the
    // parser, and the callback still runs, so the start is not held up.
    Answer("BrovikOnMusicListData", std::string());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "音乐列表获得失败"));
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(List().AllMusicDatas().empty());
}
