/*
 * Translates enumeration members to their names and, for languages and judgements, turns stored
 * data back into members. Each ToString overload hands its own value-to-name table to one shared
 * lookup, so a new member needs a row in its table or it comes out as an empty string. The reverse
 * functions return an empty optional for input that matches no member, which leaves the caller to
 * decide what to do.
 */
#include "core/GlobalEnum.h"

#include <array>
#include <utility>

namespace dravo {
namespace {

// Searches by stored value rather than using it as an index, because values may have gaps: Perfect
// is 100 but sits in the fourth row. The array size N is deduced from the table passed in.
template <typename E, size_t N>
std::string NameOf(E v, const std::array<std::pair<int32_t, const char*>, N>& table) {
    for (auto& [value, name] : table)
        if (value == static_cast<int32_t>(v)) return name;
    return {};
}

// Shared by ToString and LangTypeFromString, so both directions always agree on the codes.
const std::array<std::pair<int32_t, const char*>, 17> kLangNames{{
    {0, "AR"}, {1, "DE"}, {2, "EN"}, {3, "SP"}, {4, "FR"}, {5, "IND"}, {6, "IT"}, {7, "JP"}, {8, "KR"},
    {9, "PT"}, {10, "RU"}, {11, "TH"}, {12, "VN"}, {13, "CHS"}, {14, "CHT"}, {15, "TR"}, {16, "HI"},
}};

}  // namespace

std::string ToString(GlobalEnum::EffectAudioName v) {
    // Built on the first call and reused afterwards. The spellings, send_messnger included, match
    // the enumerators letter for letter and must change together with them.
    static const std::array<std::pair<int32_t, const char*>, 11> t{{
        {0, "sound1"}, {1, "sound2"}, {2, "sound3"}, {3, "sound4"}, {4, "sound5"}, {5, "sound6"},
        {6, "sound7"}, {7, "sound8"}, {8, "sound9"}, {9, "send_messnger"}, {10, "Receive_messenger"},
    }};
    return NameOf(v, t);
}

std::string ToString(GlobalEnum::SpriteAtlasName v) {
    static const std::array<std::pair<int32_t, const char*>, 3> t{{
        {0, "PlayingSpriteAtlas"}, {1, "UiMainSpriteAtlas"}, {2, "ActorSpriteAtlas"}}};
    return NameOf(v, t);
}

std::string ToString(GlobalEnum::CanvasType v) {
    static const std::array<std::pair<int32_t, const char*>, 2> t{{{0, "UI2D"}, {1, "DisUI"}}};
    return NameOf(v, t);
}

std::string ToString(GlobalEnum::EntityLayer v) {
    static const std::array<std::pair<int32_t, const char*>, 6> t{{
        {0, "None"}, {1, "Default"}, {2, "Mask"}, {3, "Effect"}, {4, "UI"}, {5, "TopUI"}}};
    return NameOf(v, t);
}

std::string ToString(GlobalEnum::LangType v) { return NameOf(v, kLangNames); }

std::string ToString(GlobalEnum::NoteType v) {
    static const std::array<std::pair<int32_t, const char*>, 9> t{{
        {0, "Normal"}, {1, "NeedDiamonds"}, {2, "ScrewPlatform"}, {3, "LengthPlatform"}, {4, "Sway"},
        {5, "Oblique"}, {6, "LengthPlatformAndDiamonds"}, {7, "Obstructed"}, {8, "AccentNote"}}};
    return NameOf(v, t);
}

std::string ToString(GlobalEnum::ScoreState v) {
    static const std::array<std::pair<int32_t, const char*>, 4> t{{
        {0, "None"}, {1, "Miss"}, {50, "Great"}, {100, "Perfect"}}};
    return NameOf(v, t);
}

std::string ToString(GlobalEnum::PropType v) {
    static const std::array<std::pair<int32_t, const char*>, 11> t{{
        {0, "Diamonds"}, {1, "Star"}, {2, "Road"}, {3, "Road1"}, {4, "Road2"}, {5, "Road3"}, {6, "Road4"},
        {7, "Road5"}, {8, "Road6"}, {9, "Road7"}, {10, "Text"}}};
    return NameOf(v, t);
}

std::string ToString(GlobalEnum::MainPanelType v) {
    static const std::array<std::pair<int32_t, const char*>, 5> t{{
        {0, "MusicList"}, {1, "ActorList"}, {2, "Settings"}, {3, "Search"}, {4, "ChatPanel"}}};
    return NameOf(v, t);
}

std::string ToString(GlobalEnum::PlayingPanelType v) {
    static const std::array<std::pair<int32_t, const char*>, 5> t{{
        {0, "Ready"}, {1, "JustReady"}, {2, "Playing"}, {3, "Pause"}, {4, "GameFail"}}};
    return NameOf(v, t);
}

// Compares the whole text with case: "EN" gives LangType::EN, while "en" or an empty string gives
// nothing.
std::optional<GlobalEnum::LangType> LangTypeFromString(const std::string& code) {
    for (auto& [value, name] : kLangNames)
        if (code == name) return static_cast<GlobalEnum::LangType>(value);
    return std::nullopt;
}

// A cast alone would accept any int32_t, since the enumeration has a fixed underlying type; the
// switch lets only real members through, so 2 or 99 gives nothing.
std::optional<GlobalEnum::ScoreState> ScoreStateFromInt(int32_t value) {
    switch (value) {
        case 0: case 1: case 50: case 100: return static_cast<GlobalEnum::ScoreState>(value);
        default: return std::nullopt;
    }
}

// Great and Perfect are worth their own stored values, 50 and 100. Miss is stored as 1 but must
// not earn a point, hence the explicit test before the cast.
int32_t ScorePoints(GlobalEnum::ScoreState s) {
    return (s == GlobalEnum::ScoreState::Great || s == GlobalEnum::ScoreState::Perfect) ? static_cast<int32_t>(s) : 0;
}

}  // namespace dravo
