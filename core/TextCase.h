#pragma once
// Lower-casing for searches over names in any of the game's languages: ASCII, the Latin letters with
// accents, Greek and Cyrillic capitals become small letters; every other code point (scripts without
// case, emoji) and any byte that is not valid UTF-8 is kept as it is.
#include <string>
#include <string_view>

namespace dravo {

std::string ToLowerText(std::string_view utf8);

}  // namespace dravo
