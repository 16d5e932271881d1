// Random pronounceable surnames built from syllable tables.
#include <cctype>
#include <chrono>
#include <random>
#include <regex>

#include "core/Tools.h"

namespace dravo {
namespace {

// Always returns at least one part: an empty literal gives one empty part, and so does each gap
// between adjacent commas.
std::vector<std::string> Split(std::string_view literal) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = literal.find(',', start);
        parts.emplace_back(literal.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

struct SyllableTables {
    std::vector<std::string> vowels =
        Split("a,a,a,a,a,e,e,e,e,e,e,e,e,e,e,e,i,i,i,o,o,o,u,y,ee,ee,ea,ea,ey,eau,eigh,oa,oo,ou,ough,ay");
    // Repeats act as weights, because pick draws a position in the table: s stands here four times
    // and d once, so s is four times as likely.
    std::vector<std::string> common = Split("s,s,s,s,t,t,t,t,t,n,n,r,l,d,sm,sl,sh,sh,th,th,th");
    std::vector<std::string> opening = Split("sh,sh,st,st,b,c,f,g,h,k,l,m,p,p,ph,wh");
    std::vector<std::string> middle = Split("x,ss,ss,ch,ch,ck,ck,dd,kn,rt,gh,mm,nd,nd,nn,pp,ps,tt,ff,rr,rk,mp,ll");
    std::vector<std::string> rare = Split("j,j,j,v,v,w,w,w,z,qu,qu");
};

const SyllableTables& Tables() {
    // Built on the first call and kept, so the references that pick returns stay valid.
    static const SyllableTables tables;
    return tables;
}

std::string Capitalised(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

uint64_t FreshSeed() {
    uint64_t seed = 0;
    try {
        std::random_device device;
        // Two 32-bit draws fill the 64-bit seed; if the device throws, the steady clock supplies
        // it instead.
        seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    return seed;
}

}  // namespace

std::string Tools::GenerateSurname() {
    Pcg32 rng(FreshSeed());
    return GenerateSurname(rng);
}

std::string Tools::GenerateSurname(Pcg32& rng) {
    const SyllableTables& t = Tables();
    auto draw = [&] { return static_cast<int>(rng.NextBelow(1000)); };
    auto pick = [&](const std::vector<std::string>& table) -> const std::string& {
        return table[rng.NextBelow(static_cast<uint32_t>(table.size()))];
    };

    // Upper limit of syllables: two in 6 of 10 cases, three in 3, four in 1. The length tests in
    // the loop may stop sooner.
    static constexpr int kSyllableCounts[10] = {2, 2, 2, 2, 2, 2, 3, 3, 3, 4};
    int syllables = kSyllableCounts[rng.NextBelow(10)];

    std::string name;
    for (int i = 0; i < syllables; ++i) {
        int r = draw();
        const std::vector<std::string>* consonants;
        // The first syllable never uses middle: 775 to 984 falls to opening there, while later
        // syllables give 775 to 874 to middle. From 985 up it is rare.
        if (r < 775)
            consonants = &t.common;
        else if (i > 0 && r < 875)
            consonants = &t.middle;
        else if (r <= 984)
            consonants = &t.opening;
        else
            consonants = &t.rare;
        name += pick(*consonants);
        name += pick(t.vowels);

        // At 5 or 6 letters the name stops in 80% of cases. At 7 a second draw leaves about 1% to
        // go on, and from 8 it always stops.
        if (name.size() >= 5 && draw() < 800) break;
        if (name.size() >= 7 && draw() < 950) break;
        if (name.size() > 7) break;
    }

    int c = draw();
    int length = static_cast<int>(name.size());
    // Length shifts the odds of an ending. Four letters add 40, so a draw of 360 reaches one;
    // eight subtract 200, so it takes 600. With seven or more c is at most 824, which rules out
    // the endings below opening.
    c += length < 7 ? 10 * length : -25 * length;
    if (c < 400) {
        // no ending
    } else if (c <= 774) {
        name += pick(t.common);
    } else if (c <= 824) {
        name += pick(t.opening);
    } else if (c < 840) {
        name += "ski";
    } else if (c < 860) {
        name += "son";
    } else {
        static const std::regex softEnd("(.+)(ay|e|ee|ea|oo)$");
        // The pattern needs at least one character before the vowel ending. A name such as tase
        // becomes McTase, while sanou, with five letters and no listed ending, becomes Sanouez.
        if (std::regex_search(name, softEnd) || name.size() < 5) return "Mc" + Capitalised(name);
        name += "ez";
    }
    return Capitalised(name);
}

}  // namespace dravo
