// File helpers of Tools. None of them throws: reading yields an empty text, writing logs its failure.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/AppPaths.h"
#include "core/Tools.h"

namespace dravo {
namespace {

// Each search resumes after the inserted text, so a replacement that itself contains from is not
// matched again and the loop ends.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    // An empty from would match at every position, so it is turned away before the search.
    if (from.empty()) return s;
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
    return s;
}

}  // namespace

std::string Tools::WebLocalPath() { return std::string(filelink) + AppPaths::DataFolder(); }

std::string Tools::WebLocalAssetsPath() { return std::string(filelink) + AppPaths::AssetsFolder(); }

std::string Tools::ReplaceFileStart(const std::string& path) {
    // Searching backwards from position 0 tests only the start of the path; without the prefix
    // there, the path comes back unchanged.
    if (path.rfind(filelink, 0) != 0) return path;
    return ReplaceAll(path, filelink, "");
}

bool Tools::FileExists(const std::string& path) {
    std::error_code ec;
    // The error_code overload turns a failed query into false instead of an exception; a folder
    // gives false too.
    return std::filesystem::is_regular_file(ReplaceFileStart(path), ec);
}

std::string Tools::StreamReader(const std::string& path) {
    std::string file = ReplaceFileStart(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets failbit on buffer, not on in, so it passes this test and gives an empty
    // text.
    if (in.bad()) return {};
    std::string text = buffer.str();
    // A text reader drops the UTF-8 byte-order mark (the save file is written with one).
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

void Tools::StreamWriter(const std::string& path, const std::string& data) {
    auto fail = [&](const std::string& message) {
        engine::Log::Info("文件写入失败:" + path + " Error:" + message);
    };
    std::filesystem::path file(path);
    std::error_code ec;
    std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) return fail(ec.message());
    }
    // Written beside the file and renamed over it, so a full disk or a crash never leaves the
    // old contents truncated.
    std::filesystem::path temp = file;
    temp += ".tmp";
    // Cleared so that a value left by an earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return fail(errno ? std::strerror(errno) : "cannot open the file");
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffered bytes, so a write error may first show here; the stream is
    // tested afterwards and the rename waits for that.
    out.close();
    if (!out) {
        // The reason is saved before the remove, which may change errno.
        std::string why = errno ? std::strerror(errno) : "write failed";
        std::filesystem::remove(temp, ec);
        return fail(why);
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return fail(ec.message());
    }
}

std::string Tools::GetFileDirectory(const std::string& path) {
    std::string p = ReplaceAll(ReplaceAll(path, "\\", "/"), filelink, "");
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

}  // namespace dravo
