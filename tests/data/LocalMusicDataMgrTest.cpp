/*
 * Feeds JSON lists of audio files to the holder of the device's music and checks which files it
 * keeps, how one is found by part of its name and what bad input leaves behind. OnInit keeps the
 * records that pass the length and file type rules, and OnGetFileByName then searches that reduced
 * list. Each OnInit replaces the list before it, so the bad-input test loads a good file first to
 * show that it disappears.
 */
#include <string>
#include <vector>

#include "TestSupport.h"
#include "data/LocalMusicDataMgr.h"

using namespace dravo;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class LocalMusicDataMgrTest : public WorldTest {
protected:
    static LocalMusicDataMgr& Library() { return *LocalMusicDataMgr::Instance(); }
    // Names come in list order, so comparing them checks the order of the kept files as well.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const AudioFile& f : Library().FileDataList()) names.push_back(f.name);
        return names;
    }
};

}  // namespace

TEST_F(LocalMusicDataMgrTest, KeepsLongFilesOfThePlayedKinds) {
    LogCapture log;
    // Durations are in milliseconds and the limit of 30 seconds is inclusive: 30000 stays and
    // 29000 goes. The file type is compared ignoring case, so "loud.MP3" stays, while the flac
    // file is dropped for its type although it is long enough.
    Library().OnInit(R"([{"id":1,"name":"short.mp3","path":"/m/short.mp3","duration":29000},
                         {"id":2,"name":"loud.MP3","path":"/m/loud.MP3","duration":30000},
                         {"id":3,"name":"long.flac","path":"/m/long.flac","duration":180000},
                         {"id":4,"name":"odd.acc","path":"/m/odd.acc","duration":120000}])");
    EXPECT_EQ(Names(), (std::vector<std::string>{"loud.MP3", "odd.acc"}));
    // The first count is of the records read, 4, and the second is of those kept, 2.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "本地音乐文件的总长度：4"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "本地音乐文件超过30秒时长的总长度：2"));
    const AudioFile& f = Library().FileDataList()[0];
    EXPECT_EQ(f.id, 2);
    EXPECT_EQ(f.path, "/m/loud.MP3");
    EXPECT_EQ(f.duration, 30000);
}

TEST_F(LocalMusicDataMgrTest, TheKindIsThePartAfterTheLastPoint) {
    struct Case {
        const char* name;
        bool qualifies;
    };
    // "d.mp3.txt" is judged by "txt" alone. A name without a point, such as "mp3", or with nothing
    // after the point has no type and does not qualify.
    for (const Case& c : std::vector<Case>{{"live.at.home.ogg", true},
                                           {"a.WAV", true},
                                           {"b.Ogg", true},
                                           {"c.aac", false},
                                           {"d.mp3.txt", false},
                                           {"mp3", false},
                                           {"e.", false},
                                           {"", false}}) {
        AudioFile f;
        f.name = c.name;
        // Well over the length limit, so the name alone decides.
        f.duration = 60000;
        EXPECT_EQ(LocalMusicDataMgr::Qualifies(f), c.qualifies) << c.name;
    }
}

TEST_F(LocalMusicDataMgrTest, FindsAFileByPartOfItsName) {
    // The id is 2^53 + 1, which a double cannot hold. Reading it through a double would turn it
    // into 9007199254740992.
    Library().OnInit(R"([{"id":9007199254740993,"name":"live.at.home.ogg","duration":45000},
                         {"name":"Home.mp3","duration":45000}])");
    ASSERT_NE(Library().OnGetFileByName("home"), nullptr);
    EXPECT_EQ(Library().OnGetFileByName("home")->name, "live.at.home.ogg");
    EXPECT_EQ(Library().OnGetFileByName("home")->id, 9007199254740993) << "64-bit ids";
    EXPECT_EQ(Library().OnGetFileByName("Home")->name, "Home.mp3") << "case-sensitive";
    EXPECT_EQ(Library().OnGetFileByName("away"), nullptr);
}

TEST_F(LocalMusicDataMgrTest, BadAnswersLeaveTheListEmpty) {
    Library().OnInit(R"([{"name":"a.mp3","duration":40000}])");
    ASSERT_EQ(Library().FileDataList().size(), 1u);
    // In order: no text, a JSON null, a cut-off array, an object in place of an array, invalid
    // UTF-8 (0xC3 needs a continuation byte and 0x28 is not one) and very deep nesting.
    for (const std::string& text : {std::string(), std::string("null"), std::string("[{\"name\":"),
                                    std::string("{\"name\":\"a.mp3\"}"), std::string("\xC3\x28"),
                                    std::string(300000, '[')}) {
        Library().OnInit(R"([{"name":"a.mp3","duration":40000}])");
        LogCapture log;
        Library().OnInit(text);
        EXPECT_TRUE(Library().FileDataList().empty()) << text.substr(0, 20);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "本地没有音乐文件")) << text.substr(0, 20);
    }
    LogCapture log;
    // The number and the string are not records, so the total is 2. The duration "long" reads as
    // zero and is too short, and the name 7 reads as empty and has no file type, so neither record
    // is kept.
    Library().OnInit(R"([1, "x", {"name":"a.mp3","duration":"long"}, {"name":7,"duration":40000}])");
    EXPECT_TRUE(Library().FileDataList().empty()) << "mistyped fields read as zero or empty";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "本地音乐文件的总长度：2"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "本地音乐文件超过30秒时长的总长度：0"));
}
