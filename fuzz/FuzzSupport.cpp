/*
 * Provides the harnesses with a temporary folder that lasts as long as the process, helpers to
 * fill and empty folders, and the abort behind every failed check.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"

namespace fuzz {
namespace fs = std::filesystem;

void Quiet() { engine::Log::SetConsoleEnabled(false); }

namespace {
struct Scratch {
    std::string path;
    Scratch() {
        // mkdtemp needs the six X's at the end and replaces them in place, hence the writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "dravo-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) Fail("cannot make a scratch folder");
        path = pattern;
    }
    // Runs at normal exit; Fail aborts, which skips destructors, so the folder then stays behind.
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
}  // namespace

const std::string& ScratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

void ClearFolder(const std::string& folder) {
    // The error code keeps a missing folder from throwing: the loop simply has no entries.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove_all(e.path(), ec);
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends up here, since writing to an unopened stream leaves it in a failed
    // state.
    if (!out) Fail("cannot write a scratch file");
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
