/*
 * Turns the music service's JSON into song and score records. The two list functions hand their
 * row parser to one shared template, which decides whether the text as a whole is usable, while
 * the row parsers copy fields by key.
 */
#include "data/MusicData.h"

namespace dravo {

using namespace jsonread;

MusicData ParseMusicData(const Json& j) {
    MusicData m;
    m.id = Int(j, "id");
    m.level = Int(j, "level");
    m.name = Str(j, "name");
    m.singer = Str(j, "singer");
    m.unlock_type = Int(j, "unlock_type");
    m.unlock_num = Int(j, "unlock_num");
    m.hard = Int(j, "hard");
    m.tag = Int(j, "tag");
    m.bpm = Float(j, "bpm");
    m.speed = Float(j, "speed");
    m.hp = Int(j, "hp");
    m.cover = Int(j, "cover");
    return m;
}

MusicScore ParseMusicScore(const Json& j) {
    MusicScore s;
    s.id = Int(j, "id");
    s.t = Int(j, "t");
    s.st = Int(j, "st");
    s.et = Int(j, "et");
    s.e = Int(j, "e");
    s.b = Int(j, "b");
    s.i = Int(j, "i");
    s.p = Float(j, "p");
    s.d = IntList(j, "d");
    return s;
}

namespace {

// Keeps failure apart from emptiness: "[]" gives a vector without records, while an empty text or
// an object at the root gives nullopt.
template <typename T, typename F>
std::optional<std::vector<T>> ParseArray(std::string_view text, F parse) {
    if (text.empty()) return std::nullopt;
    std::optional<Json> root = Parse(text);
    if (!root || !root->is_array()) return std::nullopt;
    return Rows<T>(*root, parse);
}

}  // namespace

std::optional<std::vector<MusicData>> ParseMusicDataList(std::string_view text) {
    return ParseArray<MusicData>(text, ParseMusicData);
}

std::optional<std::vector<MusicScore>> ParseMusicScoreList(std::string_view text) {
    return ParseArray<MusicScore>(text, ParseMusicScore);
}

}  // namespace dravo
