// The demo catalogue generated at build time: what the desktop music service serves.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "democat/Arrangement.h"
#include "democat/AudioWriter.h"
#include "democat/Catalog.h"
#include "democat/Cover.h"
#include "democat/ScoreBuilder.h"
#include "democat/SoundEffects.h"

namespace fs = std::filesystem;
using namespace dravo::democat;
using nlohmann::json;

namespace {

// Tests the generated demo songs, covers and sound effects against the note data and the code that
// makes them. The fixture loads the catalogue once, and its tests follow each entry to its files:
// the song id names the audio and the score, the cover number names the picture. Expected lengths,
// onsets and scores are computed afresh from the song sheets, so files left behind by a change to
// the sheets show up as differences. The remaining tests do without the catalogue list and look at
// cover drawing, effect clips and Ogg pages directly. The generated folder has to exist before any
// of the file checks run.
const fs::path kRoot = DRAVO_GENERATED_DIR;
const fs::path kCatalog = kRoot / "catalog";

// A file that cannot be opened gives an empty string, not an error, so callers check the size or
// content.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parsing throws on malformed or empty input, so a missing file ends the calling test with an
// exception.
json ReadJson(const fs::path& path) { return json::parse(ReadBytes(path)); }

// The zero defaults double as the failure result: a file that does not open leaves the rate and
// channels at 0, and the length then comes out as 0 without a division by zero.
struct Decoded {
    int sampleRate = 0, channels = 0;
    std::vector<float> samples;   // interleaved
    double Seconds() const { return channels ? double(samples.size()) / channels / sampleRate : 0.0; }
};

Decoded Decode(const fs::path& path) {
    Decoded d;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return d;
    d.sampleRate = info.samplerate;
    d.channels = info.channels;
    d.samples.resize(size_t(info.frames) * info.channels);
    sf_count_t got = sf_readf_float(f, d.samples.data(), info.frames);
    // The buffer was sized from the frame count in the header. It is cut to the frames really
    // read, with an error counted as none, so no unread zeros enter the level measurements.
    d.samples.resize(size_t(std::max<sf_count_t>(got, 0)) * info.channels);
    sf_close(f);
    return d;
}

// RMS of both channels over [from, to) seconds.
double WindowRms(const Decoded& d, double from, double to) {
    // Time is turned into whole frames before multiplying by the channels, so a window starts on
    // the first channel of a frame: 0.5 s at 44100 Hz stereo is frame 22050, sample 44100.
    size_t a = size_t(std::max(0.0, from) * d.sampleRate) * d.channels;
    size_t b = std::min(d.samples.size(), size_t(std::max(0.0, to) * d.sampleRate) * d.channels);
    // A window that is empty or starts past the end counts as silence; this also keeps b - a from
    // being zero in the division.
    if (b <= a) return 0.0;
    double acc = 0.0;
    for (size_t i = a; i < b; ++i) acc += double(d.samples[i]) * d.samples[i];
    return std::sqrt(acc / double(b - a));
}

// Gives null for an id that no song sheet has, which the first catalogue test reports.
const SongSheet* SheetOf(int id) {
    for (const SongSheet& s : DemoSongs()) if (s.id == id) return &s;
    return nullptr;
}

bool IsOnset(const std::vector<int>& onsets, int ms, int tolerance) {
    // Needs sorted onsets. The first one at or after ms - tolerance is the only candidate worth
    // testing: with onsets 1000 and 1500, a time of 1498 and a tolerance of 2, the search from
    // 1496 finds 1500, which is still within range.
    auto it = std::lower_bound(onsets.begin(), onsets.end(), ms - tolerance);
    return it != onsets.end() && *it <= ms + tolerance;
}

class DemoCatalogTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so all its tests share one parsed catalogue
    // and should leave it unchanged.
    static void SetUpTestSuite() { s_Catalog = ReadJson(kCatalog / "catalog.json"); }
    static json s_Catalog;
};
json DemoCatalogTest::s_Catalog;

}  // namespace

TEST_F(DemoCatalogTest, CatalogueCoversTheUnlockGroupsDifficultiesAndSingers) {
    ASSERT_TRUE(s_Catalog.is_array());
    ASSERT_GE(s_Catalog.size(), 8u);
    EXPECT_EQ(s_Catalog[0]["unlock_type"], 0) << "the first song must be free";
    std::set<int> ids, unlockTypes, hards, levels;
    std::set<std::string> singers, names;
    int hot = 0;
    for (const json& s : s_Catalog) {
        for (const char* key : {"id", "level", "name", "singer", "unlock_type", "unlock_num", "hard", "tag", "bpm",
                                "speed", "hp", "cover"})
            EXPECT_TRUE(s.contains(key)) << key;
        ids.insert(s["id"].get<int>());
        levels.insert(s["level"].get<int>());
        unlockTypes.insert(s["unlock_type"].get<int>());
        hards.insert(s["hard"].get<int>());
        singers.insert(s["singer"].get<std::string>());
        names.insert(s["name"].get<std::string>());
        // The comparison adds 1 or 0, so this counts the entries whose tag is 1.
        hot += s["tag"].get<int>() == 1;
        double bpm = s["bpm"].get<double>();
        EXPECT_GE(bpm, 85.0); EXPECT_LE(bpm, 165.0);
        EXPECT_GT(s["hp"].get<int>(), 0);
        EXPECT_NE(s["cover"].get<int>(), 0);
        const SongSheet* sheet = SheetOf(s["id"].get<int>());
        ASSERT_NE(sheet, nullptr);
        // Compared as floats because the sheet keeps its tempo as a float, while the JSON value is
        // read as a double.
        EXPECT_FLOAT_EQ(float(bpm), sheet->bpm) << "the catalogue tempo is the tempo the note data plays";
    }
    // A set drops duplicates, so equal sizes prove that ids, levels and names are unique.
    EXPECT_EQ(ids.size(), s_Catalog.size());
    EXPECT_EQ(levels.size(), s_Catalog.size());
    EXPECT_EQ(names.size(), s_Catalog.size());
    // Comparing whole sets checks both ways: each of these values occurs, and no other does.
    EXPECT_EQ(unlockTypes, (std::set<int>{0, 2, 4}));
    EXPECT_EQ(hards, (std::set<int>{0, 1, 2}));
    EXPECT_GE(singers.size(), 5u);
    EXPECT_GE(hot, 1);
}

TEST_F(DemoCatalogTest, SongAudioIsMasteredAndAsLongAsItsNoteData) {
    for (const json& s : s_Catalog) {
        const int id = s["id"];
        SCOPED_TRACE(id);
        const Decoded audio = Decode(kCatalog / "audio" / (std::to_string(id) + ".ogg"));
        ASSERT_EQ(audio.sampleRate, 44100);
        ASSERT_EQ(audio.channels, 2);
        EXPECT_GE(audio.Seconds(), 60.0);
        EXPECT_LE(audio.Seconds(), 150.0);
        const Arrangement arr = Arrange(*SheetOf(id));
        // The decoded length may differ from the arranged one by at most 50 ms.
        EXPECT_NEAR(audio.Seconds(), arr.length, 0.05);
        float peak = 0.f;
        for (float v : audio.samples) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 0.99f);
        // The level of the whole song, used both as a loudness check and as the yardstick for the
        // landings below.
        double rms = WindowRms(audio, 0.0, audio.Seconds());
        EXPECT_GT(rms, 0.08);
        EXPECT_LT(rms, 0.3);

        // Platforms land where something sounds: never in a quiet gap (-18 dB under the song's level).
        const json score = ReadJson(kCatalog / "scores" / (std::to_string(id) + ".json"));
        for (const json& r : score) {
            double st = r["st"].get<int>() / 1000.0;
            // Measures the 60 ms from the landing on. An eighth of the amplitude is about -18 dB:
            // a song at 0.16 needs more than 0.02 here.
            EXPECT_GT(WindowRms(audio, st, st + 0.06), rms / 8.0) << "record " << r["id"];
        }
    }
}

TEST_F(DemoCatalogTest, ScoresFollowTheNoteData) {
    std::set<int> kinds;
    for (const json& s : s_Catalog) {
        const int id = s["id"];
        SCOPED_TRACE(id);
        const SongSheet& sheet = *SheetOf(id);
        const json score = ReadJson(kCatalog / "scores" / (std::to_string(id) + ".json"));
        ASSERT_TRUE(score.is_array());
        ASSERT_GT(score.size(), 40u);
        // Rebuilds the score from the sheet and compares it as JSON values, so layout and spacing
        // in the file do not matter.
        EXPECT_EQ(score, ScoreJson(ScoreOf(sheet))) << "the score file is stale";

        const Arrangement arr = Arrange(sheet);
        const std::vector<int> onsets = NoteOnsetsMs(arr);
        std::set<int> recordIds;
        int stars = 0, skins = 0, colourChanges = 0, pulses = 0;
        // The start values let the first record pass: the landing lies far enough back to satisfy
        // any gap, and -1 allows a start at 0. They begin anew for each song, while kinds gathers
        // over all songs.
        int lastLanding = -1000000, lastSt = -1, lastKind = -1;
        for (const json& r : score) {
            for (const char* key : {"id", "t", "st", "et", "e", "b", "i", "p", "d"}) ASSERT_TRUE(r.contains(key)) << key;
            const int t = r["t"], st = r["st"], et = r["et"];
            recordIds.insert(r["id"].get<int>());
            kinds.insert(t);
            EXPECT_GE(t, 0); EXPECT_LE(t, 8);
            EXPECT_GT(st, lastSt) << "records are in time order";
            lastSt = st;
            // A record must start on a note to the exact millisecond; the spiral steps below are
            // given 2 ms of leeway.
            EXPECT_TRUE(IsOnset(onsets, st, 0)) << "record " << r["id"] << " at " << st << " ms is on no note";
            const double p = r["p"];
            EXPECT_GE(p, 0.0); EXPECT_LE(p, 512.0);
            const std::vector<int> d = r["d"];
            ASSERT_EQ(d.size(), 2u);
            if (t == 7) {
                EXPECT_GT(d[0] + d[1], 0) << "a barrier platform has barriers";
            } else {
                EXPECT_EQ(d, (std::vector<int>{0, 0}));
            }
            if (t == 5) {
                EXPECT_NE(p, 256.0) << "a tilted platform leans to one side";
            }

            // Landings (a spiral's nine steps included) are never closer than a comfortable jump.
            std::vector<int> landings{st};
            if (t == 2) {
                EXPECT_GT(et, st);
                ScoreRecord rec; rec.st = st; rec.et = et;
                // For a spiral the step times replace its start in the list, so the jump distance
                // is measured to its first step. Only st and et are filled in for this call.
                landings = SpiralStepTimes(rec);
                for (int step : landings) EXPECT_TRUE(IsOnset(onsets, step, 2)) << "spiral step at " << step;
            } else {
                EXPECT_EQ(et, 0);
            }
            for (int landing : landings) {
                EXPECT_GE(landing - lastLanding, int(kMinJumpSec * 1000)) << "record " << r["id"];
                // Carried over from record to record, so the gap after a spiral runs from its last
                // step.
                lastLanding = landing;
            }
            if (t == 1) {
                // This kind depends on the record before it, so it may neither follow a spiral nor
                // come first.
                EXPECT_NE(lastKind, 2) << "diamonds between two records need a plain jump to arc along";
                EXPECT_NE(r["id"], 1);
            }
            lastKind = t;
            stars += r["i"] == 2;
            skins += r["i"] == 1;
            colourChanges += r["b"] == 1;
            pulses += r["e"] == 1;
        }
        // Together these three checks prove that the ids are 1 to N without gaps: N distinct whole
        // numbers with least 1 and greatest N leave no other choice.
        EXPECT_EQ(recordIds.size(), score.size());
        EXPECT_EQ(*recordIds.begin(), 1);
        EXPECT_EQ(*recordIds.rbegin(), int(score.size()));
        EXPECT_EQ(stars, 3);
        EXPECT_GE(skins, 1);
        // The bound grows with the song: an arrangement of six sections needs at least four colour
        // changes.
        EXPECT_GE(colourChanges, int(arr.sections.size()) - 2);
        EXPECT_GE(pulses, 3);
        EXPECT_LE(lastSt, int(std::lround(arr.musicEnd * 1000.0)));
    }
    // Checked after the loop because a single song need not use every kind.
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "every platform kind appears somewhere";
}

TEST_F(DemoCatalogTest, StarsAreSpreadAcrossTheSong) {
    for (const json& s : s_Catalog) {
        const json score = ReadJson(kCatalog / "scores" / (std::to_string(s["id"].get<int>()) + ".json"));
        std::vector<double> at;
        // The position is the record's share of the list, not of the playing time: record index 30
        // of 120 stands at 0.25.
        for (size_t k = 0; k < score.size(); ++k)
            if (score[k]["i"] == 2) at.push_back(double(k) / double(score.size()));
        ASSERT_EQ(at.size(), 3u);
        EXPECT_LT(at[0], 0.45);
        EXPECT_GT(at[2], 0.8);
        EXPECT_GT(at[1] - at[0], 0.15);
        EXPECT_GT(at[2] - at[1], 0.15);
    }
}

TEST_F(DemoCatalogTest, CoversArePngPicturesOfTheRightSize) {
    for (const json& s : s_Catalog) {
        const std::string bytes = ReadBytes(kCatalog / "covers" / (std::to_string(s["cover"].get<int>()) + ".png"));
        // 33 bytes are the 8-byte signature plus the 25-byte IHDR chunk, so the fixed offsets read
        // below lie inside the string.
        ASSERT_GT(bytes.size(), 33u);
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        // A chunk starts with a 4-byte length, which puts the first chunk's type at offset 12.
        EXPECT_EQ(bytes.substr(12, 4), "IHDR");
        // PNG stores numbers with the high byte first. Each char goes through uint8_t, or a byte
        // of 0x80 and up could be sign-extended and spoil the higher bits.
        auto be32 = [&](size_t at) {
            return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
                   (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
        };
        // Width and height are the first two fields of IHDR, at offsets 16 and 20.
        EXPECT_EQ(be32(16), 512u);
        EXPECT_EQ(be32(20), 512u);
        // The closing chunk has no data, so the file ends with its 4-byte type and a 4-byte
        // checksum.
        EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
    }
}

TEST(DemoCoverTest, CoversDifferBetweenSongsAndRepeatExactly) {
    // Same style and number must give the same bytes, so that generating the catalogue again does
    // not change the pictures.
    const std::vector<uint8_t> a = DrawCover("synthwave", 1001);
    EXPECT_EQ(a, DrawCover("synthwave", 1001));
    EXPECT_NE(a, DrawCover("trance", 1008));
    // Three bytes for each pixel of a square picture.
    EXPECT_EQ(a.size(), size_t(kCoverSize) * kCoverSize * 3);
}

TEST(DemoEffectsTest, ElevenEffectsAreWrittenAsShortWavClips) {
    ASSERT_EQ(EffectNames().size(), 11u);
    for (const std::string& name : EffectNames()) {
        SCOPED_TRACE(name);
        const fs::path path = kRoot / "assets" / "sounds" / (name + ".wav");
        ASSERT_TRUE(fs::exists(path));
        // Opened once just for the header, because Decode does not keep the file format.
        SF_INFO info{};
        SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr);
        sf_close(f);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(info.samplerate, 44100);
        const Decoded d = Decode(path);
        EXPECT_GT(d.Seconds(), 0.05);
        EXPECT_LT(d.Seconds(), 2.5);
        float peak = 0.f;
        for (float v : d.samples) peak = std::max(peak, std::fabs(v));
        // The peak has to be clearly audible yet stay below full scale.
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 0.99f);
    }
    // An unknown name gives a clip without frames.
    EXPECT_TRUE(SynthesizeEffect("sound10").Frames() == 0) << "only the game's effect names are known";
}

TEST(DemoAudioWriterTest, OggPagesCarryTheFixedSerialAndValidChecksums) {
    std::string bytes = ReadBytes(kCatalog / "audio" / "1001.ogg");
    ASSERT_FALSE(bytes.empty());
    std::string again = bytes;
    // Writing the serial the file already has must change nothing; a wrong checksum on any page
    // would come out different here.
    ASSERT_TRUE(SetOggSerial(again, 0x44524156u));
    EXPECT_EQ(again, bytes) << "the written file already has the fixed serial and correct checksums";
    ASSERT_TRUE(SetOggSerial(again, 7u));
    EXPECT_NE(again, bytes);
    // The serial sits at bytes 14 to 17 of a page header, low byte first. The explicit length of 4
    // keeps the zero bytes, at which a plain string literal would end.
    EXPECT_EQ(again.substr(14, 4), std::string("\x07\0\0\0", 4));
    // Dropping ten bytes leaves the last page shorter than its header says.
    std::string broken = bytes.substr(0, bytes.size() - 10);
    EXPECT_FALSE(SetOggSerial(broken, 1u)) << "a truncated stream is reported";
}
