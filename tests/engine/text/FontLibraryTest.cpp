/*
 * Checks how a font library turns a language code, a file name with a face index, or a family name
 * into a chain of faces. The chain puts the asked-for face first and others behind it for
 * characters the first one lacks, with a bold list beside the regular one. The tests share the
 * library from Library(), except for one that builds its own over a temporary folder. The
 * interface language is static state that affects chains, so the test that changes it puts the old
 * value back.
 */
#include <unistd.h>

#include <filesystem>

#include "TextTestSupport.h"
#include "engine/log/Log.h"

using namespace engine;
using texttest::Library;

namespace {

// Gives an empty string for a null face, so a missing primary shows up as a failed comparison and
// not as a crash.
std::string FileName(const FontFace* f) { return f ? std::filesystem::path(f->Path()).filename().string() : ""; }

// One row of the table: the language code, and the font file, face index and family its chain must
// begin with. The index matters for the CJK collection, where one file holds several regional
// faces.
struct LanguageCase {
    const char* code;
    const char* file;
    int faceIndex;
    const char* family;
};

}  // namespace

TEST(FontLibraryTest, EveryInterfaceLanguageGetsItsOwnFontFirst) {
    const LanguageCase cases[] = {
        {"AR", "NotoSansArabic-Regular.ttf", 0, "Noto Sans Arabic"},
        {"DE", "NotoSans-Regular.ttf", 0, "Noto Sans"},
        {"EN", "NotoSans-Regular.ttf", 0, "Noto Sans"},
        {"SP", "NotoSans-Regular.ttf", 0, "Noto Sans"},
        {"FR", "NotoSans-Regular.ttf", 0, "Noto Sans"},
        {"IND", "NotoSans-Regular.ttf", 0, "Noto Sans"},
        {"IT", "NotoSans-Regular.ttf", 0, "Noto Sans"},
        {"JP", "NotoSansCJK-Regular.ttc", 0, "Noto Sans CJK JP"},
        {"KR", "NotoSansCJK-Regular.ttc", 1, "Noto Sans CJK KR"},
        {"PT", "NotoSans-Regular.ttf", 0, "Noto Sans"},
        {"RU", "NotoSans-Regular.ttf", 0, "Noto Sans"},
        {"TH", "NotoSansThai-Regular.ttf", 0, "Noto Sans Thai"},
        {"VN", "NotoSans-Regular.ttf", 0, "Noto Sans"},
        {"CHS", "NotoSansCJK-Regular.ttc", 2, "Noto Sans CJK SC"},
        {"CHT", "NotoSansCJK-Regular.ttc", 3, "Noto Sans CJK TC"},
        {"TR", "NotoSans-Regular.ttf", 0, "Noto Sans"},
        {"HI", "NotoSansDevanagari-Regular.ttf", 0, "Noto Sans Devanagari"},
    };
    // A language added to the library without a row here fails at this point, before the loop.
    ASSERT_EQ(FontLibrary::LanguageCodes().size(), std::size(cases));
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.code);
        // A font that isn't installed drops only its own row; the other languages are still
        // checked.
        if (!texttest::HasFont(c.file)) continue;
        auto loc = Library().FindForLanguage(c.code);
        ASSERT_TRUE(loc);
        EXPECT_EQ(std::filesystem::path(loc->path).filename(), c.file);
        EXPECT_EQ(loc->faceIndex, c.faceIndex);
        auto chain = Library().Chain(c.code);
        ASSERT_FALSE(chain->Empty());
        EXPECT_EQ(FileName(chain->Primary()), c.file);
        EXPECT_EQ(chain->Primary()->FaceIndex(), c.faceIndex);
        EXPECT_EQ(chain->Primary()->Family(), c.family);
        EXPECT_EQ(chain->language, FontLibrary::LanguageTag(c.code));
        // The two lists are read by the same index, bold[0] for the primary, so they must be
        // equally long.
        EXPECT_EQ(chain->regular.size(), chain->bold.size());
        // Named by its file and face, as the interface's font list names it.
        EXPECT_EQ(Library().Chain(FontLibrary::FileFontName(c.file, c.faceIndex))->Primary(), chain->Primary());
    }
}

TEST(FontLibraryTest, ChainsFallBackToTheOtherScriptsAndKeepFacesOnce) {
    REQUIRE_FONT("NotoSans-Regular.ttf");
    REQUIRE_FONT("NotoSansCJK-Regular.ttc");
    auto en = Library().Chain("EN");
    auto ko = Library().Chain("KR");
    bool hasCjk = false;
    for (const auto& f : en->regular) hasCjk |= f->Family() == "Noto Sans CJK JP";
    EXPECT_TRUE(hasCjk) << "a Latin text can still show Japanese";
    // Korean's own face first; the Latin face it falls back to is the very face English uses.
    EXPECT_EQ(ko->Primary()->Family(), "Noto Sans CJK KR");
    bool sharesLatin = false;
    // Compares addresses, so two separately loaded copies of the same file would not pass.
    for (const auto& f : ko->regular) sharesLatin |= f.get() == en->Primary();
    EXPECT_TRUE(sharesLatin);
    EXPECT_EQ(Library().Chain("EN"), en) << "chains are built once";
    EXPECT_EQ(Library().Chain("Default")->Primary(), en->Primary());
}

TEST(FontLibraryTest, FindsFacesByFileFamilyAndFaceIndex) {
    REQUIRE_FONT("NotoSansCJK-Regular.ttc");
    EXPECT_EQ(Library().Chain(FontLibrary::FileFontName("NotoSansCJK-Regular.ttc", 2))->Primary()->Family(),
              "Noto Sans CJK SC");
    // A bare file name means face 0 of the collection; a family name finds its face without an
    // index.
    EXPECT_EQ(Library().Chain("NotoSansCJK-Regular.ttc")->Primary()->Family(), "Noto Sans CJK JP");
    EXPECT_EQ(Library().Chain("Noto Sans CJK TC")->Primary()->FaceIndex(), 3);
    EXPECT_FALSE(Library().FindFile("NoSuchFont-Regular.ttf"));
    EXPECT_FALSE(Library().FindFamily("No Such Family Anywhere")) << "no other family stands in";
}

TEST(FontLibraryTest, BoldUsesTheFamilysBoldFaceWhereThereIsOne) {
    REQUIRE_FONT("NotoSans-Bold.ttf");
    auto chain = Library().Chain("EN");
    ASSERT_TRUE(chain->bold[0]);
    EXPECT_TRUE(chain->bold[0]->IsBold());
    EXPECT_FALSE(chain->Primary()->IsBold());
    EXPECT_EQ(std::filesystem::path(chain->bold[0]->Path()).filename(), "NotoSans-Bold.ttf");
}

TEST(FontLibraryTest, AnUnknownFontIsLoggedAndTheDefaultChainServes) {
    REQUIRE_FONT("NotoSans-Regular.ttf");
    // The capture has to exist before the lookup, or the warning would be missed.
    LogCapture log;
    auto chain = Library().Chain("Missing Family 7");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Font \"Missing Family 7\" not found; using the default fonts"));
    EXPECT_EQ(chain->Primary(), Library().Chain("EN")->Primary());
    std::string error;
    EXPECT_FALSE(FontFace::Load("/nonexistent/font.ttf", 0, &error));
    EXPECT_EQ(error, "cannot read /nonexistent/font.ttf");
    auto loc = Library().FindFile("NotoSans-Regular.ttf");
    // The file itself is readable, so this failure comes from the face index alone.
    EXPECT_FALSE(FontFace::Load(loc->path, 5, &error)) << "a single-face file has no face 5";
}

TEST(FontLibraryTest, FontsOfItsOwnFolderWithoutTheSystemOnes) {
    REQUIRE_FONT("NotoSans-Regular.ttf");
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("dravo-fonts-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(Library().FindFile("NotoSans-Regular.ttf")->path, dir / "NotoSans-Regular.ttf",
                  fs::copy_options::overwrite_existing);
    {
        // The false leaves the system's fonts out, so only the folder given here counts.
        FontLibrary own({dir.string()}, false);
        auto loc = own.FindFile("NotoSans-Regular.ttf");
        ASSERT_TRUE(loc);
        EXPECT_EQ(fs::path(loc->path).parent_path(), dir);
        EXPECT_FALSE(own.FindFile("NotoSansArabic-Regular.ttf")) << "the system's fonts are not there";
        auto chain = own.Chain("AR");
        ASSERT_EQ(chain->regular.size(), 1u) << "Arabic falls back to the one font there is";
        EXPECT_EQ(chain->Primary()->Family(), "Noto Sans");
    }
    // The block above has already ended the library that reads from this folder.
    fs::remove_all(dir);
}

TEST(FontLibraryTest, TheInterfaceLanguageLeadsTheFallbackOfFontsThatAreNoLanguagesOwn) {
    REQUIRE_FONT("NotoSansCJK-Regular.ttc");
    // Kept for the last line of the test, as the language is shared by the tests that run after
    // this one in the process.
    const std::string was = FontLibrary::InterfaceLanguage();
    const uint64_t generation = FontLibrary::InterfaceGeneration();
    FontLibrary::SetInterfaceLanguage("CHT");
    EXPECT_NE(FontLibrary::InterfaceGeneration(), generation) << "cached layouts learn of the change";
    auto def = Library().Chain("Default");
    ASSERT_GE(def->regular.size(), 2u);
    EXPECT_EQ(def->Primary()->Family(), "Noto Sans") << "the template's own font stays first";
    EXPECT_EQ(def->regular[1]->Family(), "Noto Sans CJK TC");
    EXPECT_EQ(def->language, "zh-tw");
    // A language's own face (a language list's entry) is shaped for its own language whatever the
    // interface reads, so its Han characters keep their forms.
    auto jp = Library().Chain(FontLibrary::FileFontName("NotoSansCJK-Regular.ttc", 0));
    EXPECT_EQ(jp->Primary()->Family(), "Noto Sans CJK JP");
    EXPECT_EQ(jp->language, "ja");
    const uint64_t moved = FontLibrary::InterfaceGeneration();
    FontLibrary::SetInterfaceLanguage("CHT");
    EXPECT_EQ(FontLibrary::InterfaceGeneration(), moved) << "the same language again changes nothing";
    FontLibrary::SetInterfaceLanguage(was);
}
