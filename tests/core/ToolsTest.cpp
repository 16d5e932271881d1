/*
 * Exercises the static helpers of Tools with fixed expected values, group by group: callbacks,
 * random numbers, dates, strings, paths and files, scene geometry and names. The groups do not
 * build on each other, but some touch state shared by the whole process, such as the random
 * generator, environment variables, the application folders and the console log switch. Scoped
 * helpers put the environment variables back when a block ends, and random sequences that must
 * repeat start from a known seed. The file tests work in a temporary folder of their own, removed
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/AppPaths.h"
#include "core/Tools.h"
#include "engine/scene/GameObject.h"

using dravo::DateTime;
using dravo::Pcg32;
using dravo::Tools;
using engine::Action;
using engine::LogLevel;
using engine::MulticastAction;
using namespace std::chrono;

namespace {

// ---- callbacks ----

struct Sum {
    // Each method adds its arguments in its own way, so the total shows which calls arrived and
    // with what values.
    int total = 0;
    void Zero() { total += 1; }
    void One(int a) { total += a; }
    void Two(int a, int b) { total += a * b; }
    void Three(int a, int b, int c) { total += a + b + c; }
    void Throws(int) { throw std::runtime_error("bad subscriber"); }
};

TEST(ToolsNotifyTest, CallsEachArityAndIgnoresAnEmptyCallback) {
    Sum s;
    Tools::Notify(Action<>::Bind<&Sum::Zero>(&s));
    Tools::Notify(Action<int>::Bind<&Sum::One>(&s), 10);
    Tools::Notify(Action<int, int>::Bind<&Sum::Two>(&s), 3, 100);
    Tools::Notify(Action<int, int, int>::Bind<&Sum::Three>(&s), 1000, 2000, 3000);
    // The calls add 1, 10, 3 * 100 = 300 and 6000. Each amount fills a different decimal place of
    // 6311, so a missing call can be read off the total.
    EXPECT_EQ(s.total, 1 + 10 + 300 + 6000);
    Tools::Notify(Action<int>{}, 5);
    Tools::Notify(MulticastAction<int>{}, 5);
    EXPECT_EQ(s.total, 6311);
}

TEST(ToolsNotifyTest, ThrowingSubscriberIsLoggedAndTheNextOneRuns) {
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    Sum s;
    MulticastAction<int> m;
    m += Action<int>::Bind<&Sum::One>(&s);
    // The thrower sits between two counting subscribers: 4 before it and 4 after it make 8, and a
    // total of 4 would mean that the exception had ended the round.
    m += Action<int>::Bind<&Sum::Throws>(&s);
    m += Action<int>::Bind<&Sum::One>(&s);
    Tools::Notify(m, 4);
    EXPECT_EQ(s.total, 8);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "action通知异常-->bad subscriber"));

    // Cleared so that the single-callback form has to produce the message by itself.
    log.Clear();
    Tools::Notify(Action<int>::Bind<&Sum::Throws>(&s), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "action通知异常-->bad subscriber"));
}

// ---- random numbers ----

TEST(ToolsRandomTest, GeneratorFollowsTheReferenceSequence) {
    // Published first outputs of PCG32 for seed 42, stream 54: the same on every platform.
    Pcg32 rng(42, 54);
    const std::vector<uint32_t> expected{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t e : expected) EXPECT_EQ(rng.NextUInt(), e);
}

TEST(ToolsRandomTest, SysRandomStaysInItsRangeAndRepeatsForASeed) {
    Tools::SetSeed(1234);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        int v = Tools::SysRandom(-2, 3);
        first.push_back(v);
        seen.insert(v);
        // The range from 0 to 1 holds only 0, because max is excluded, and an empty range gives
        // its lower bound back.
        EXPECT_EQ(Tools::SysRandom(0, 1), 0);
        EXPECT_EQ(Tools::SysRandom(3, 3), 3);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2})) << "max is excluded, min included";
    Tools::SetSeed(1234);
    // Replays the same pattern of calls as the first loop. The two fixed-result calls belong to
    // it, since they may also draw from the generator and leaving them out could shift the
    // sequence.
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(Tools::SysRandom(-2, 3), first[i]);
        Tools::SysRandom(0, 1);
        Tools::SysRandom(3, 3);
    }
    // The width of this range does not fit a signed int, so a plain max - min inside SysRandom
    // would overflow.
    int extreme = Tools::SysRandom(INT32_MIN, INT32_MAX);
    EXPECT_LT(extreme, INT32_MAX);
}

TEST(ToolsRandomTest, RandomSortIsAnUnbiasedShuffle) {
    Tools::SetSeed(99);
    std::map<std::vector<int>, int> counts;
    const int trials = 6000;
    for (int i = 0; i < trials; ++i) {
        std::vector<int> v{1, 2, 3};
        Tools::RandomSort(v);
        ++counts[v];
    }
    ASSERT_EQ(counts.size(), 6u) << "every order of three items appears";
    // Six orders in 6000 trials should come up about 1000 times each. The standard deviation is
    // about 29, so 150 is wide enough for chance but not for a strong bias, and the fixed seed
    // makes the counts repeatable.
    for (auto& [order, n] : counts) EXPECT_NEAR(n, trials / 6, 150);

    std::vector<std::string> words{"a", "b", "c", "d", "e", "f", "g"};
    Tools::RandomSort(words);
    // Sorting a copy shows that the shuffle only reorders: a lost or doubled item would break the
    // comparison.
    std::vector<std::string> sorted = words;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
    std::vector<int> empty;
    Tools::RandomSort(empty);
}

// ---- numbers, dates and times ----

TEST(ToolsTimeTest, DigitsAndClockTexts) {
    // Digits come lowest first and there are three of them: small numbers are filled up with
    // zeros, and 4567 gives 7, 6, 5 with the thousands dropped.
    EXPECT_EQ(Tools::GetDigitNum(7), (std::vector<int>{7, 0, 0}));
    EXPECT_EQ(Tools::GetDigitNum(40), (std::vector<int>{0, 4, 0}));
    EXPECT_EQ(Tools::GetDigitNum(4567), (std::vector<int>{7, 6, 5}));
    struct Case {
        int sec;
        const char* text;
    };
    // 3725 s is 3600 + 2 * 60 + 5, so 01:02:05. Hours do not roll over into days; at 360000 s the
    // hour field simply grows to three digits.
    for (const Case& c : {Case{3725, "01:02:05"}, Case{0, "00:00:00"}, Case{59, "00:00:59"},
                          Case{359999, "99:59:59"}, Case{360000, "100:00:00"}})
        EXPECT_EQ(Tools::showHMS(c.sec), c.text) << c.sec;
}

// Builds a wall-clock time with no zone attached, so the value is the same on every machine and
// only a function that converts it depends on TZ.
DateTime At(year_month_day ymd, hours h = hours(0), minutes m = minutes(0), seconds s = seconds(0)) {
    return DateTime{local_days{ymd}} + h + m + s;
}

TEST(ToolsTimeTest, DayOfWeekRunsMondayOneToSundaySeven) {
    // An hour before midnight still belongs to Sunday, so the time of day must be cut off and not
    // rounded. Sunday must also come out as 7, not 0.
    EXPECT_EQ(Tools::GetDayOfWeek(At(2024y / June / 2, hours(23))), 7);  // Sunday
    EXPECT_EQ(Tools::GetDayOfWeek(At(2024y / June / 3)), 1);             // Monday
    EXPECT_EQ(Tools::GetDayOfWeek(At(2024y / June / 8)), 6);             // Saturday
    EXPECT_EQ(Tools::GetDayOfWeek(At(1970y / January / 1)), 4);          // Thursday
}

// Runs a check under a POSIX time-zone rule, then puts the old one back.
class ScopedZone {
public:
    explicit ScopedZone(const char* rule) {
        // The old rule is copied into a string because the setenv below may invalidate the pointer
        // that getenv returned. The tzset after it makes the C library take up the new rule.
        if (const char* old = std::getenv("TZ")) m_Old = old;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~ScopedZone() {
        if (m_Old)
            setenv("TZ", m_Old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Has no value when TZ was not set on entry. The destructor then unsets the variable, which is
    // not the same as setting it to an empty text.
    std::optional<std::string> m_Old;
};

TEST(ToolsTimeTest, ConvertDateTimeIntCountsFromTheEpochAsTheLocalClockShowedIt) {
    {
        ScopedZone utc("UTC0");
        // In UTC this wall-clock time is exactly 1000000000 s after the epoch, a round value that
        // makes any zone offset easy to see.
        EXPECT_EQ(Tools::ConvertDateTimeInt(At(2001y / September / 9, hours(1), minutes(46), seconds(40))),
                  1000000000);
        EXPECT_EQ(Tools::ConvertDateTimeInt(At(1970y / January / 1)), 0);
    }
    {
        ScopedZone nineEast("XST-9");  // nine hours ahead of UTC, no summer time
        // The same instant as above, read from a clock nine hours ahead: 01:46:40 becomes
        // 10:46:40. POSIX rules count hours west of UTC as positive, which is why the zone is
        // written with -9.
        EXPECT_EQ(Tools::ConvertDateTimeInt(At(2001y / September / 9, hours(10), minutes(46), seconds(40))),
                  1000000000);
        int nowSeconds = Tools::ConvertDateTimeInt(Tools::Now());
        // Now() has to give local time as well, or the result would be 9 * 3600 = 32400 s off. The
        // tolerance covers the time that passes between the two clock readings.
        EXPECT_NEAR(nowSeconds, static_cast<double>(std::time(nullptr)), 2.0);
    }
    {
        ScopedZone utc("UTC0");
        const DateTime epoch = At(1970y / January / 1);
        EXPECT_EQ(Tools::ConvertDateTimeInt(epoch + milliseconds(1999)), 1) << "whole seconds, truncated";
        // Rounding down would turn -0.999 s into -1; truncation gives 0.
        EXPECT_EQ(Tools::ConvertDateTimeInt(epoch - milliseconds(999)), 0) << "truncated towards zero";
    }
}

TEST(ToolsTimeTest, TimeCycleCountsPeriodsFromDayOne) {
    const DateTime epoch = At(1970y / January / 1);
    // From 1 January of year 1 to the epoch there are 719162 whole days, and 23 more hours do not
    // complete another one.
    EXPECT_EQ(Tools::TimeCycle(epoch, 86400), 719162);
    EXPECT_EQ(Tools::TimeCycle(epoch + hours(23), 86400), 719162);
    // A period of zero yields 0 and must not reach the division.
    EXPECT_EQ(Tools::TimeCycle(epoch, 0), 0);
    // One hour into the first day is 3600 periods of one second, so the count starts at 0.
    EXPECT_EQ(Tools::TimeCycle(At(1y / January / 1, hours(1)), 1), 3600);
    EXPECT_EQ(Tools::TimeCycleBack(719162, 86400), epoch);
    DateTime d = At(2025y / March / 14, hours(15), minutes(9), seconds(26));
    // Counting in minutes loses the 26 seconds, so the way back gives the start of the period and
    // not the original time.
    EXPECT_EQ(Tools::TimeCycleBack(Tools::TimeCycle(d, 60), 60), At(2025y / March / 14, hours(15), minutes(9)));
}

TEST(ToolsTimeTest, RecordIdIsTheLocalTimeAndACounterThatWrapsAfter991) {
    // Fourteen digits of date and time, then the counter padded to three digits, which the group
    // captures.
    const std::regex shape("^[0-9]{14}([0-9]{3})$");
    std::vector<int> suffixes;
    // A thousand ids are more than the 991 counter values, so the run passes through each value
    // and one wrap wherever the counter stood at the start.
    for (int i = 0; i < 1000; ++i) {
        std::string id = Tools::GetRecordID();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(id, m, shape)) << id;
        suffixes.push_back(std::stoi(m[1]));
    }
    // Each suffix is derived from the one before it: 5 gives 5 % 991 + 1 = 6, and 991 gives 0 + 1
    // = 1. The counter never shows 0.
    for (size_t i = 1; i < suffixes.size(); ++i)
        ASSERT_EQ(suffixes[i], suffixes[i - 1] % 991 + 1) << "after " << suffixes[i - 1];
    EXPECT_EQ(*std::min_element(suffixes.begin(), suffixes.end()), 1);
    EXPECT_EQ(*std::max_element(suffixes.begin(), suffixes.end()), 991);

    // The stamp is the local clock now.
    std::string id = Tools::GetRecordID();
    DateTime now = Tools::Now();
    local_days day = floor<days>(now);
    year_month_day ymd{day};
    char expectedDay[16];
    std::snprintf(expectedDay, sizeof expectedDay, "%04d%02u%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    // The id was made just before the clock was read, so in the first seconds of a day it may
    // still carry yesterday's date; the comparison is then skipped.
    if (duration_cast<seconds>(now - day).count() > 2) {  // not straddling midnight
        EXPECT_EQ(id.substr(0, 8), expectedDay);
    }
}

// ---- strings ----

TEST(ToolsStringTest, DictionariesAsQueryTexts) {
    // A vector of pairs keeps its unsorted order, which a std::map would not, so the two functions
    // can be told apart. DicToStrA sorts by key and closes each entry with an ampersand;
    // DicToUrlParams keeps the order and puts ampersands only between entries.
    std::vector<std::pair<std::string, int>> unordered{{"b", 2}, {"a", 1}, {"c", 3}};
    EXPECT_EQ(Tools::DicToStrA(unordered), "a=1&b=2&c=3&");
    EXPECT_EQ(Tools::DicToStrA(std::map<std::string, std::string>{}), "");

    EXPECT_EQ(Tools::DicToUrlParams(std::map<std::string, std::string>{}), "");
    EXPECT_EQ(Tools::DicToUrlParams(std::map<std::string, std::string>{{"k", "v"}}), "k=v");
    EXPECT_EQ(Tools::DicToUrlParams(unordered), "b=2&a=1&c=3") << "kept in the map's own order";
    // A key without a value is still written, with nothing after its equals sign.
    std::vector<std::pair<std::string, std::optional<std::string>>> missing{{"a", "1"}, {"b", std::nullopt}};
    EXPECT_EQ(Tools::DicToUrlParams(missing), "a=1&b=");
}

TEST(ToolsStringTest, TextLengthCountsWideCharactersTwice) {
    EXPECT_EQ(Tools::TextLength(""), 0);
    EXPECT_EQ(Tools::TextLength("abc"), 3);
    // These two characters take six UTF-8 bytes, so neither the byte count of 6 nor the character
    // count of 2 would give the expected 4.
    EXPECT_EQ(Tools::TextLength("中文"), 4);
    EXPECT_EQ(Tools::TextLength("a中b"), 4);
    // The accented letter lies outside ASCII and counts 2, the exclamation mark counts 1.
    EXPECT_EQ(Tools::TextLength("é!"), 3);
}

TEST(ToolsStringTest, Md5OfKnownVectors) {
    struct Case {
        const char* text;
        const char* md5;
    };
    const std::vector<Case> cases{
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},
    };
    // Both functions must give the same digests. The text of 80 digits is longer than one 64-byte
    // MD5 block, so it also covers carrying the state into a second block, and the Chinese text
    // covers bytes above 127.
    for (const Case& c : cases) {
        EXPECT_EQ(Tools::Md5Sum(c.text), c.md5) << c.text;
        EXPECT_EQ(Tools::CommonMD5(c.text), c.md5) << c.text;
    }
}

TEST(ToolsStringTest, Base64RoundTripsAndLeavesInvalidInputAlone) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Inputs of one, two and three bytes cover two, one and no padding characters; the last case
    // decodes to multi-byte characters.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foobar", "Zm9vYmFy"}, Case{"中文 ok", "5Lit5paHIG9r"}}) {
        EXPECT_EQ(Tools::EncodeBase64(c.text), c.encoded);
        EXPECT_EQ(Tools::DecodeBase64(c.encoded), c.text);
        EXPECT_EQ(Tools::DecodeBase64_Comm(c.encoded), c.text);
    }
    EXPECT_EQ(Tools::DecodeBase64("Zm9v\r\nYmFy"), "foobar") << "line breaks are allowed";
    // Each text breaks a rule: a length that is no multiple of four, a character outside the
    // alphabet, or padding where none may stand. It comes back unchanged, never partly decoded.
    for (const char* invalid : {"abc", "Zm9v!", "Zg=a", "Z===", "====", "Zm9vYmFy="})
        EXPECT_EQ(Tools::DecodeBase64(invalid), invalid);
    // The input decodes to the single byte FF, which cannot occur in UTF-8; the three expected
    // bytes are the encoding of the replacement character.
    EXPECT_EQ(Tools::DecodeBase64("/w=="), "\xEF\xBF\xBD") << "bytes that are not UTF-8 read as U+FFFD";
}

TEST(ToolsStringTest, ValuesAsTextAndAsInt) {
    EXPECT_EQ(Tools::ObjToStr(nullptr), "");
    // A null pointer has to be caught before a string is built from it, because constructing a
    // std::string from null is undefined.
    EXPECT_EQ(Tools::ObjToStr(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(Tools::ObjToStr(std::optional<int>{}), "");
    EXPECT_EQ(Tools::ObjToStr(std::optional<int>{5}), "5");
    EXPECT_EQ(Tools::ObjToStr(42), "42");
    EXPECT_EQ(Tools::ObjToStr(1.5f), "1.5");
    // The float must be printed as a float: widened to double with all its digits, it would read
    // 0.10000000149.
    EXPECT_EQ(Tools::ObjToStr(0.1f), "0.1");
    EXPECT_EQ(Tools::ObjToStr(true), "True");
    EXPECT_EQ(Tools::ObjToStr(std::string("x")), "x");

    struct Case {
        const char* text;
        int value;
    };
    // Blanks around the number and a sign are accepted, but the rest must be a complete int within
    // range. So 2147483648, one above the maximum, gives 0, and 1.5 gives 0 instead of being cut
    // to 1.
    for (const Case& c : {Case{"12", 12}, Case{" -7 ", -7}, Case{"+3", 3}, Case{"2147483647", 2147483647},
                          Case{"-2147483648", INT32_MIN}, Case{"2147483648", 0}, Case{"1.5", 0}, Case{"abc", 0},
                          Case{"", 0}, Case{"-", 0}, Case{"1 2", 0}})
        EXPECT_EQ(Tools::ObjToInt32(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(Tools::ObjToInt32(nullptr), 0);
    EXPECT_EQ(Tools::ObjToInt32(std::optional<std::string>{}), 0);
    EXPECT_EQ(Tools::ObjToInt32(99), 99);
    EXPECT_EQ(Tools::ObjToInt32(2.5), 0) << "the text 2.5 is no int";

    EXPECT_EQ(Tools::FloatToInt100(1.23f, 100.0f), 123);
    EXPECT_EQ(Tools::FloatToInt100(0.999f, 100.0f), 99);
    // The product is rounded down, not towards zero: -0.5 becomes -1, just as 99.9 above becomes
    // 99.
    EXPECT_EQ(Tools::FloatToInt100(-0.5f, 1.0f), -1);
    EXPECT_EQ(Tools::FloatToInt100(1e10f, 1.0f), 0) << "does not fit an int";
}

// ---- paths and files ----

class ScopedEnv {
public:
    // A null value removes the variable for the lifetime of the object, which lets a test reach
    // the fallback for a variable that is not set.
    ScopedEnv(const char* name, const char* value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_Old)
            setenv(m_Name.c_str(), m_Old->c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }

private:
    // A copy of the name, because the destructor needs it again and the caller's pointer need not
    // live that long.
    std::string m_Name;
    std::optional<std::string> m_Old;
};

TEST(ToolsPathTest, DataFolderFollowsXdgThenHomeAndCanBeSet) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(dravo::AppPaths::DefaultDataFolder(), "/xdg/data/dravo");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        // HOME counts only while XDG_DATA_HOME is unset, so both have to be controlled here; the
        // user's real settings would otherwise decide the result.
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(dravo::AppPaths::DefaultDataFolder(), "/home/player/.local/share/dravo");
    }
    dravo::AppPaths::SetDataFolder("/tmp/dravo-data/");
    dravo::AppPaths::SetAssetsFolder("/opt/dravo/assets");
    // The trailing slash of the folder set above is gone. The third slash of the URL is the first
    // character of the absolute path.
    EXPECT_EQ(Tools::WebLocalPath(), "file:///tmp/dravo-data");
    EXPECT_EQ(Tools::WebLocalAssetsPath(), "file:///opt/dravo/assets");
    // The folders are process-wide, so they are reset here or later tests would see them. An empty
    // text brings the default data folder back, as the last check shows.
    dravo::AppPaths::SetDataFolder("");
    dravo::AppPaths::SetAssetsFolder("");
    EXPECT_EQ(dravo::AppPaths::DataFolder(), dravo::AppPaths::DefaultDataFolder());
}

TEST(ToolsPathTest, FilePrefixAndFolderOfAPath) {
    EXPECT_EQ(Tools::ReplaceFileStart("file:///data/a.json"), "/data/a.json");
    EXPECT_EQ(Tools::ReplaceFileStart("file://a/file://b"), "a/b") << "every occurrence once it starts so";
    // The prefix stands inside the text and not at its start, so nothing is replaced at all.
    EXPECT_EQ(Tools::ReplaceFileStart("/a/file://b"), "/a/file://b");
    EXPECT_EQ(Tools::GetFileDirectory("file:///x/y/z.json"), "/x/y");
    // Backslashes count as separators and come back as forward slashes. The bare file name below
    // has no separator, so its folder is empty.
    EXPECT_EQ(Tools::GetFileDirectory("C:\\games\\save.json"), "C:/games");
    EXPECT_EQ(Tools::GetFileDirectory("save.json"), "");
}

class ToolsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        // The process id and the test name keep test runs that go on at the same time out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("dravo-tools-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same id may have left. The folder is not created
        // here, so the writer has to make it.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ToolsFileTest, WriterMakesTheFolderAndReplacesTheFile) {
    std::string path = (dir / "a" / "b" / "save.json").string();
    Tools::StreamWriter(path, "{\"long\":\"content\"}");
    EXPECT_TRUE(Tools::FileExists(path));
    EXPECT_TRUE(Tools::FileExists("file://" + path));
    // The second text is shorter than the first, so reading back exactly {} shows that the old
    // content was dropped and not just overwritten at the front.
    Tools::StreamWriter(path, "{}");
    EXPECT_EQ(Tools::StreamReader(path), "{}");
    EXPECT_EQ(Tools::StreamReader("file://" + path), "{}");
    EXPECT_FALSE(Tools::FileExists(dir.string())) << "a folder is no file";
}

TEST_F(ToolsFileTest, ReaderGivesEmptyForMissingFilesAndDropsTheByteOrderMark) {
    EXPECT_EQ(Tools::StreamReader((dir / "missing.json").string()), "");
    EXPECT_EQ(Tools::StreamReader(dir.string()), "");
    std::string path = (dir / "bom.json").string();
    Tools::StreamWriter(path, "\xEF\xBB\xBF{\"a\":1}");
    EXPECT_EQ(Tools::StreamReader(path), "{\"a\":1}");
}

TEST_F(ToolsFileTest, WriteFailureIsLoggedOnTheNormalLog) {
    engine::LogCapture log;
    std::string blocker = (dir / "plain.txt").string();
    // A plain file standing where a folder is needed makes the write fail whatever rights the user
    // has, which withdrawn permissions would not do for root.
    Tools::StreamWriter(blocker, "x");
    std::string path = blocker + "/sub/save.json";  // its folder would have to be inside a file
    Tools::StreamWriter(path, "data");
    ASSERT_EQ(log.Lines().size(), 1u);
    const auto& line = log.Lines().front();
    // A failed write throws nothing at the caller and is logged as Info, not as Error, so a search
    // of the error lines will not find it.
    EXPECT_EQ(line.level, LogLevel::Info);
    std::string prefix = "文件写入失败:" + path + " Error:";
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test. The reason after the prefix depends on the system, so only its presence is
    // checked.
    EXPECT_EQ(line.text.rfind(prefix, 0), 0u) << line.text;
    EXPECT_GT(line.text.size(), prefix.size()) << "the reason follows";
    EXPECT_EQ(Tools::StreamReader(blocker), "x");
}

// ---- scene tree and geometry ----

using ToolsSceneTest = WorldTest;

TEST_F(ToolsSceneTest, SetParentPutsTheChildAtTheParentsOrigin) {
    auto* parent = engine::GameObject::Create("Parent");
    // The parent is moved and turned so that the zero local position and rotation expected below
    // differ from the world values; a child that kept its world pose would fail.
    parent->GetTransform().SetPosition({5, 1, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto* a = engine::GameObject::Create("A");
    auto* b = engine::GameObject::Create("B");
    for (auto* go : {a, b}) {
        go->GetTransform().SetPosition({-3, 2, 7});
        go->GetTransform().SetLocalEulerAngles({10, 20, 30});
        go->GetTransform().SetLocalScale({2, 2, 2});
    }
    Tools::SetParentKeepScale(&a->GetTransform(), &parent->GetTransform());
    Tools::SetParent(&b->GetTransform(), &parent->GetTransform());
    for (auto* go : {a, b}) {
        const engine::Transform& t = go->GetTransform();
        EXPECT_EQ(t.GetParent(), &parent->GetTransform());
        EXPECT_EQ(t.LocalPosition(), glm::vec3(0.0f));
        // The quaternion constructor takes w first, so this is the identity rotation.
        EXPECT_EQ(t.LocalRotation(), glm::quat(1, 0, 0, 0));
    }
    // Scale is the only difference between the two calls: one keeps the 2 set above, the other
    // resets it to 1.
    EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(b->GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST(ToolsGeometryTest, InRectIncludesTheBorder) {
    struct Case {
        glm::vec3 centre;
        glm::vec3 point;
        bool inside;
    };
    // Half the size counts on either side of the centre: 2 in x and 1 in y. The corner {2, 1} is
    // therefore inside and 2.1 is outside. The point with z = 5 is accepted, so depth plays no
    // part.
    const float height = 2.0f, width = 4.0f;
    const std::vector<Case> cases{
        {{0, 0, 0}, {0, 0, 0}, true},       {{0, 0, 0}, {2, 1, 0}, true},     {{0, 0, 0}, {-2, -1, 5}, true},
        {{0, 0, 0}, {2.1f, 0, 0}, false},   {{0, 0, 0}, {0, -1.1f, 0}, false}, {{0, 0, 0}, {1.5f, 0.5f, 0}, true},
        {{10, 5, 0}, {11.9f, 5.9f, 0}, true}, {{10, 5, 0}, {0, 0, 0}, false},  {{10, 5, 0}, {12.5f, 5, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tools::InRect(c.centre, height, width, c.point), c.inside)
            << c.point.x << "," << c.point.y << " around " << c.centre.x << "," << c.centre.y;
    // Worked out, this is -3 * 1 - (-4) * (-2) = -3 - 8 = -11; the sign depends on the order of
    // the points.
    EXPECT_FLOAT_EQ(Tools::GetCross({1, 2, 0}, {4, 6, 0}, {3, 1, 0}), (1 - 4) * (2 - 1) - (2 - 6) * (1 - 3));
}

// ---- names ----

TEST(ToolsSurnameTest, NamesArePronounceableCapitalisedWords) {
    const std::regex shape("^(Mc)?[A-Z][a-z]+$");
    const std::regex softEnd("(.+)(ay|e|ee|ea|oo)$");
    std::set<std::string> endings;
    // The loop needs enough seeds for each special form to turn up at least once, because the
    // comparison of endings below fails if one never appears.
    for (uint64_t seed = 0; seed < 3000; ++seed) {
        Pcg32 rng(seed);
        std::string name = Tools::GenerateSurname(rng);
        ASSERT_TRUE(std::regex_match(name, shape)) << name;
        EXPECT_LE(name.size(), 18u) << name;
        EXPECT_GE(name.size(), 2u) << name;
        if (name.rfind("Mc", 0) == 0) {
            std::string base = name.substr(2);
            base[0] = static_cast<char>(std::tolower(base[0]));
            // After the prefix, a base of five letters or more must end in one of the soft
            // endings; shorter bases may end in anything.
            EXPECT_TRUE(base.size() < 5 || std::regex_search(base, softEnd)) << name;
            endings.insert("Mc");
        }
        for (const char* e : {"ski", "son", "ez"})
            if (name.size() > 3 && name.ends_with(e)) endings.insert(e);
        // A second generator with the same seed is needed, because the first call has already
        // advanced rng.
        Pcg32 again(seed);
        EXPECT_EQ(Tools::GenerateSurname(again), name) << "a seed gives its name again";
    }
    EXPECT_EQ(endings, (std::set<std::string>{"Mc", "ski", "son", "ez"}));

    std::set<std::string> fresh;
    // Two names may be equal by chance, so the test asks only for more than one distinct name
    // among the twenty.
    for (int i = 0; i < 20; ++i) fresh.insert(Tools::GenerateSurname());
    EXPECT_GT(fresh.size(), 1u) << "each call seeds a generator of its own";
}

}  // namespace

TEST_F(ToolsSceneTest, LoadingSpinnerTurnsOnWithoutEnd) {
    engine::GameObject* spinner = engine::GameObject::Create("spinner");
    engine::Transform& t = spinner->GetTransform();
    Tools::OnLoadingAnimtion(&t);
    Frames(15);  // a quarter second: one step of -30 degrees
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(t.LocalRotation())).z, -30.0f, 0.5f);
    Frames(45);  // one second in all: -120, and still turning
    // Four steps of -30 degrees make -120. The angles checked here stay above -180, past which the
    // angle read back would wrap round to a positive value.
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(t.LocalRotation())).z, -120.0f, 0.5f);
    Tools::OnLoadingAnimtion(&t);  // starting again replaces the running spin
    // The new spin goes on from the angle already reached, -120 - 30 = -150, and does not jump
    // back to zero first.
    Frames(15);
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(t.LocalRotation())).z, -150.0f, 0.5f);
}
