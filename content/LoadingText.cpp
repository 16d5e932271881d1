/*
 * Builds the status line under a loading bar from stateless helpers: the caller keeps the dot
 * index between calls and passes it back in.
 */
#include "content/LoadingText.h"

#include <cmath>
#include <cstdio>

#include "data/LangIds.h"
#include "ui/LocalTextCommon.h"

namespace dravo {

std::string LoadingText::Progress(float value) {
    // Rounded here rather than by printf, which rounds the binary value (0.125 could print "0.12").
    double hundredths = std::round(static_cast<double>(value) * 100.0 * 100.0);
    // A tiny negative value rounds to -0.0, which compares equal to 0.0, so this assignment drops
    // the sign.
    if (hundredths == 0.0) hundredths = 0.0;  // no "-0.00"
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f%%", hundredths / 100.0);
    return buf;
}

int LoadingText::NextIndex(int index, int maxIndex) { return index + 1 > maxIndex ? 0 : index + 1; }

std::string LoadingText::WordInPlayerLanguage() {
    return LocalTextCommon::TextInPlayerLanguage(LocalTextCommon::FindRow(kLangLoadingStatus), kLangLoadingStatus)
        .value_or(Word);
}

std::string LoadingText::Status(int index, const std::string& progressText, const std::string& word) {
    // A negative index counts as 0, so at least one dot shows.
    return word + std::string(static_cast<size_t>(index < 0 ? 0 : index) + 1, '.') + progressText;
}

}  // namespace dravo
