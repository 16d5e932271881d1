// Costs of real text: shaping a 200-character paragraph and laying it out in lines, for a Latin, an
// Arabic (joining, right to left) and a Japanese (fallback-free, breaks anywhere) paragraph; and the
// glyph atlas serving quads for a paragraph it already holds.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/TextMeasurer.h"

using namespace engine;

namespace {

struct Sample {
    const char* font;
    const char* sentence;
};

const Sample kSamples[] = {
    {"EN", "The road hums under every landing, and each platform waits for the next beat of the song. "},
    {"AR", "\u064A\u0642\u0641\u0632 \u0627\u0644\u0644\u0627\u0639\u0628 \u0645\u0646 \u0645\u0646\u0635\u0629 "
           "\u0625\u0644\u0649 \u0623\u062E\u0631\u0649 \u0645\u0639 \u0643\u0644 \u0646\u063A\u0645\u0629 "
           "\u0645\u0646 \u0627\u0644\u0623\u063A\u0646\u064A\u0629. "},
    {"JP", "\u97F3\u697D\u306B\u5408\u308F\u305B\u3066\u8DF3\u3073\u3001\u6B21\u306E\u8DB3\u5834\u3078"
           "\u7740\u5730\u3057\u307E\u3057\u3087\u3046\u3002"},
};

// The sentence repeated to exactly 200 characters.
std::string Paragraph(const Sample& s) {
    std::u32string one = DecodeUtf8(s.sentence), text;
    while (text.size() < 200) text += one;
    text.resize(200);
    return EncodeUtf8(text);
}

void BM_ShapeLine(benchmark::State& state) {
    const Sample& s = kSamples[state.range(0)];
    std::string text = Paragraph(s);
    TextLayouter layouter;
    for (auto _ : state) benchmark::DoNotOptimize(layouter.LineWidthEm(text, s.font));
    state.SetLabel(s.font);
}

void BM_LayoutParagraph(benchmark::State& state) {
    const Sample& s = kSamples[state.range(0)];
    std::string text = Paragraph(s);
    TextLayouter layouter;
    TextLayoutOptions o;
    o.wrapWidth = 400;
    o.boxWidth = 400;
    o.align = TextAlign::Center;
    size_t lines = 0;
    for (auto _ : state) {
        TextLayoutResult r = layouter.Layout(text, s.font, 24, o);
        lines = r.lines.size();
        benchmark::DoNotOptimize(r.glyphs.data());
    }
    state.SetLabel(std::string(s.font) + ", " + std::to_string(lines) + " lines");
}

void BM_AtlasQuads(benchmark::State& state) {
    const Sample& s = kSamples[state.range(0)];
    TextLayouter layouter;
    TextLayoutOptions o;
    o.wrapWidth = 400;
    TextLayoutResult r = layouter.Layout(Paragraph(s), s.font, 24, o);
    GlyphAtlas atlas(1024, 512);
    atlas.Quads(r);  // drawn once; what is measured is the lookup
    for (auto _ : state) benchmark::DoNotOptimize(atlas.Quads(r).data());
    state.SetLabel(s.font);
}

}  // namespace

BENCHMARK(BM_ShapeLine)->DenseRange(0, 2);
BENCHMARK(BM_LayoutParagraph)->DenseRange(0, 2);
BENCHMARK(BM_AtlasQuads)->DenseRange(0, 2);
