#pragma once
// The texts both loading screens show under their bars: "loading" in the player's language, a cycling
// run of dots, and the progress as a percentage with two decimals ("loading...42.50%").
#include <string>

namespace dravo {

struct LoadingText {
    static constexpr const char* Word = "loading";

    // The word in the save's language, from the language table; Word without the table's row.
    static std::string WordInPlayerLanguage();

    // value x 100 with exactly two decimals, halves rounded away from zero, then "%": 1/9 gives "11.11%".
    static std::string Progress(float value);
    // The dot index after index: one more, or 0 once that would pass maxIndex.
    static int NextIndex(int index, int maxIndex);
    // word, index + 1 dots, then the progress text.
    static std::string Status(int index, const std::string& progressText, const std::string& word = Word);
};

}  // namespace dravo
