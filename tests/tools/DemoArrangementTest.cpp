// Note data expanded into timed notes, and the score built from it, on small hand-made songs.
#include <gtest/gtest.h>

#include <algorithm>

#include "democat/Arrangement.h"
#include "democat/ScoreBuilder.h"

using namespace dravo::democat;

namespace {

// Two bars per section at 120 BPM in A minor: a sixteenth is 0.125 s.
SongSheet TinySong() {
    SongSheet s;
    s.id = 1; s.bpm = 120.f; s.tonic = 57; s.scale = Scale::Minor;
    // Octaves shift the key's tonic by 12 semitones each: the lead starts from 57 + 12 = 69, the
    // bass from 57 - 24 = 33.
    s.leadOctave = 1; s.bassOctave = -2;
    s.progressions = {{{0, 5}, 4}};
    // Each row is one bar of 16 sixteenths and repeats per bar. The first row has four kicks, the
    // fourth has eight closed hats, so two bars hold 8 and 16 of them.
    s.drums = {{"X...X...X...X...", "....X.......X...", "", "x.x.x.x.x.x.x.x.", "", ""}};
    s.bassPatterns = {"1---..5-........"};
    s.chordPatterns = {"x---------------"};
    // Pairs of scale degree and length in sixteenths: 4 + 4 + 8 = 16 steps, three notes that fill
    // one bar.
    s.motifs = {{'A', "0:4 2:4 4:8"}};
    Section sec;
    sec.name = "a"; sec.bars = 2; sec.drums = 0; sec.bass = 0; sec.chords = 0; sec.melody = "A"; sec.crash = false;
    s.sections = {sec};
    return s;
}

std::vector<NoteEvent> OfPart(const Arrangement& a, Part p) {
    std::vector<NoteEvent> out;
    // Keeps the order of a.events without sorting, so the indexes used in the tests follow the
    // arrangement's own order.
    for (const NoteEvent& e : a.events) if (e.part == p) out.push_back(e);
    return out;
}

}  // namespace

TEST(DemoArrangementTest, ScaleDegreesAreEqualTemperedNotesOfTheKey) {
    SongSheet s = TinySong();
    // Minor steps lie 0, 2, 3, 5, 7, 8 and 10 semitones above the tonic, and every seven degrees
    // make an octave. Degree 9 is 57 + 12 + 3 = 72; degree -1 is the seventh step an octave down,
    // 57 + 10 - 12 = 55.
    const std::pair<int, int> cases[] = {{0, 57}, {2, 60}, {4, 64}, {6, 67}, {7, 69}, {-1, 55}, {-7, 45}, {9, 72}};
    for (auto [degree, midi] : cases) EXPECT_EQ(DegreeToMidi(s, degree), midi) << degree;
    s.scale = Scale::Major;
    // The major third is four semitones up, where the minor one is three.
    EXPECT_EQ(DegreeToMidi(s, 2), 61);
    EXPECT_NEAR(MidiToHz(69), 440.0, 1e-9);
    EXPECT_NEAR(MidiToHz(81) / MidiToHz(69), 2.0, 1e-12);
}

TEST(DemoArrangementTest, StepsHoldsAndSwingLandOnTheGrid) {
    SongSheet s = TinySong();
    s.swing = 0.5f;
    const Arrangement a = Arrange(s);
    // Two bars of 16 steps at 0.125 s make 4 s; swing moves notes inside the bar but does not
    // lengthen the song.
    EXPECT_DOUBLE_EQ(a.musicEnd, 4.0);
    EXPECT_DOUBLE_EQ(a.beatSec, 0.5);
    EXPECT_EQ(OfPart(a, Part::Kick).size(), 9u);   // and the closing hit
    const std::vector<NoteEvent> hats = OfPart(a, Part::HatClosed);
    ASSERT_EQ(hats.size(), 16u);
    EXPECT_DOUBLE_EQ(hats[1].time, 0.25);   // even steps are never swung
    // Changes the sheet only. The arrangement a was made earlier and still holds the first
    // pattern, which the bass checks below rely on.
    s.drums[0].hatClosed = ".x..............";
    const std::vector<NoteEvent> swung = OfPart(Arrange(s), Part::HatClosed);
    ASSERT_EQ(swung.size(), 2u);
    // Step 1 would fall at 0.125 s; a swing of 0.5 delays it by half a step, to 0.1875 s.
    EXPECT_DOUBLE_EQ(swung[0].time, 0.125 * 1.5);

    // Bass: the root held four steps, then the fifth for two; A1 then E2.
    const std::vector<NoteEvent> bass = OfPart(a, Part::Bass);
    // Two notes a bar over two bars make four, and one more comes on top, as with the kick.
    ASSERT_EQ(bass.size(), 5u);
    EXPECT_EQ(bass[0].midi, 33);
    EXPECT_DOUBLE_EQ(bass[0].length, 0.5);
    EXPECT_EQ(bass[1].midi, 40);
    // The fifth is written at step 6, and 6 x 0.125 = 0.75 s.
    EXPECT_DOUBLE_EQ(bass[1].time, 0.75);
    // Second bar: the chord is the sixth degree (F), so its root and fifth.
    EXPECT_EQ(bass[2].midi, DegreeToMidi(s, 5) - 24);
}

TEST(DemoArrangementTest, MelodyFollowsTheChordAndChordsStayInKey) {
    const SongSheet s = TinySong();
    const Arrangement a = Arrange(s);
    const std::vector<NoteEvent> lead = OfPart(a, Part::Lead);
    ASSERT_EQ(lead.size(), 7u);   // the one-bar motif, once per bar, and the closing tonic
    EXPECT_EQ(lead[0].midi, 69);  // A4: the chord root of Am
    EXPECT_EQ(lead[1].midi, 72);
    EXPECT_EQ(lead[2].midi, 76);
    EXPECT_EQ(lead[3].midi, 65);  // F4: the root of F, taken below rather than above
    EXPECT_DOUBLE_EQ(lead[3].time, 2.0);
    EXPECT_EQ(lead.back().midi, 69);
    EXPECT_DOUBLE_EQ(lead.back().time, a.musicEnd);
    const int inKey[] = {0, 2, 3, 5, 7, 8, 10};
    for (const NoteEvent& e : a.events) {
        // Only these pitched parts are held to the key; the events of other parts are passed over.
        if (e.part != Part::Chord && e.part != Part::Lead && e.part != Part::Bass) continue;
        // In C++ the remainder keeps the sign, so 12 is added and reduced again. For bass note 40:
        // 40 - 57 = -17, remainder -5, which becomes 7, the fifth.
        int pc = ((e.midi - s.tonic) % 12 + 12) % 12;
        EXPECT_TRUE(std::find(std::begin(inKey), std::end(inKey), pc) != std::end(inKey)) << e.midi;
    }
    const std::vector<int> onsets = NoteOnsetsMs(a);
    EXPECT_TRUE(std::is_sorted(onsets.begin(), onsets.end()));
    // In a sorted list, no equal neighbours means no duplicates: notes that start together, such
    // as the kick and hat at 0, give one onset.
    EXPECT_EQ(std::adjacent_find(onsets.begin(), onsets.end()), onsets.end());
}

TEST(DemoScoreBuilderTest, LandingsSitOnNotesAndKeepTheirDistance) {
    SongSheet s = TinySong();
    s.sections[0].bars = 16;
    s.hard = 2;
    const Arrangement a = Arrange(s);
    const std::vector<int> onsets = NoteOnsetsMs(a);
    const std::vector<ScoreRecord> score = BuildScore(s, a);
    ASSERT_GT(score.size(), 40u);
    for (size_t k = 0; k < score.size(); ++k) {
        // The binary search relies on the onsets being sorted. The match is exact to the
        // millisecond.
        EXPECT_TRUE(std::binary_search(onsets.begin(), onsets.end(), score[k].st)) << score[k].st;
        if (k > 0) {
            EXPECT_GE(score[k].st - score[k - 1].st, 300);
        }
        EXPECT_EQ(score[k].id, int(k) + 1);
    }
    EXPECT_GE(score.front().st, 1600) << "the run starts with a moment before the first platform";
    EXPECT_EQ(std::count_if(score.begin(), score.end(), [](const ScoreRecord& r) { return r.i == 2; }), 3);
}

TEST(DemoScoreBuilderTest, SpiralStepsFallOnTheBeatsBetweenStartAndEnd) {
    SongSheet s = TinySong();
    s.sections[0].bars = 8;
    s.sections[0].feature = Feature::Spiral;
    const Arrangement a = Arrange(s);
    const std::vector<ScoreRecord> score = BuildScore(s, a);
    auto spiral = std::find_if(score.begin(), score.end(), [](const ScoreRecord& r) { return r.t == 2; });
    ASSERT_NE(spiral, score.end());
    EXPECT_EQ(spiral->et - spiral->st, 5000);   // ten beats
    const std::vector<int> steps = SpiralStepTimes(*spiral);
    // The steps fall on the beats strictly inside the spiral: ten beats of 500 ms leave nine, from
    // 500 to 4500 ms after its start.
    ASSERT_EQ(steps.size(), 9u);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(steps[k], spiral->st + 500 * (k + 1));
    auto next = spiral + 1;
    ASSERT_NE(next, score.end());
    // The gap is counted from the last step, not from the spiral's start.
    EXPECT_GE(next->st, steps.back() + 300) << "the next platform follows the last step";
    EXPECT_EQ(std::count_if(score.begin(), score.end(), [](const ScoreRecord& r) { return r.t == 2; }), 1);
}

TEST(DemoScoreBuilderTest, FeatureSectionsShapeTheirPlatforms) {
    // Pairs a section's feature with the value its platforms carry in the record's t field.
    struct Case { Feature feature; int kind; };
    const Case cases[] = {{Feature::Oblique, 5}, {Feature::Sway, 4}, {Feature::Barrier, 7}};
    for (const Case& c : cases) {
        SongSheet s = TinySong();
        s.sections[0].bars = 12;
        s.sections[0].feature = c.feature;
        const std::vector<ScoreRecord> score = BuildScore(s, Arrange(s));
        int count = 0;
        for (const ScoreRecord& r : score) {
            if (r.t != c.kind) continue;
            ++count;
            if (c.kind == 7) {
                EXPECT_GT(r.d[0] + r.d[1], 0);
            }
            if (c.kind == 5) {
                // 256 is the middle of the 0 to 512 range for p, so these platforms must sit off
                // centre.
                EXPECT_NE(r.p, 256.f);
            }
        }
        EXPECT_GE(count, 3) << "kind " << c.kind;
    }
}
