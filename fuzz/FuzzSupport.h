#pragma once
// What the harnesses share: a quiet log, a private scratch folder, the input as text, and a
// check that stops the run with a message (libFuzzer keeps the input that tripped it).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Call once from LLVMFuzzerInitialize: a logged line per input would be most of the time spent.
void Quiet();

// A folder of this process under the temporary folder, made on first use and removed at exit.
const std::string& ScratchFolder();

// Empties a folder, leaving the folder itself.
void ClearFolder(const std::string& folder);

void WriteFile(const std::string& path, std::string_view bytes);

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts with what broke; a harness states what must hold for every input.
[[noreturn]] void Fail(const char* what);
inline void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

}  // namespace fuzz
