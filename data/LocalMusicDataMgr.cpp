/*
 * Reads the JSON list of the device's audio files and keeps the playable ones. OnInit parses the
 * rows, logs their number, passes each through Qualifies and logs how many are left; lookups see
 * only the kept files.
 */
#include "data/LocalMusicDataMgr.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "data/JsonRead.h"
#include "engine/log/Log.h"

namespace dravo {
namespace {

AudioFile ParseAudioFile(const jsonread::Json& j) {
    AudioFile f;
    f.id = jsonread::Long(j, "id");
    f.name = jsonread::Str(j, "name");
    f.path = jsonread::Str(j, "path");
    f.duration = jsonread::Long(j, "duration");
    return f;
}

}  // namespace

bool LocalMusicDataMgr::Qualifies(const AudioFile& file) {
    if (file.duration < kMinDurationMs) return false;
    // The last dot counts: "a.b.MP3" gives "mp3". A name ending in a dot gives an empty extension,
    // which matches no kind.
    size_t dot = file.name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = file.name.substr(dot + 1);
    // tolower is undefined for most negative values and char may be signed, so bytes of non-ASCII
    // names need the cast first.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "acc" as the fetcher's list has always been read; aac files are not taken.
    static constexpr std::array<std::string_view, 4> kinds = {"mp3", "wav", "acc", "ogg"};
    return std::find(kinds.begin(), kinds.end(), ext) != kinds.end();
}

void LocalMusicDataMgr::OnInit(const std::string& jsonArray) {
    m_FileDataList.clear();
    std::optional<jsonread::Json> root = jsonArray.empty() ? std::nullopt : jsonread::Parse(jsonArray);
    if (!root || !root->is_array()) {
        engine::Log::Error("本地没有音乐文件");
        return;
    }
    std::vector<AudioFile> files = jsonread::Rows<AudioFile>(*root, ParseAudioFile);
    engine::Log::Info("本地音乐文件的总长度：" + std::to_string(files.size()));
    for (AudioFile& f : files)
        if (Qualifies(f)) m_FileDataList.push_back(std::move(f));
    engine::Log::Info("本地音乐文件超过30秒时长的总长度：" + std::to_string(m_FileDataList.size()));
}

const AudioFile* LocalMusicDataMgr::OnGetFileByName(std::string_view name) const {
    // An empty name is contained in every string, so it gives the first kept file.
    for (const AudioFile& f : m_FileDataList)
        if (f.name.find(name) != std::string::npos) return &f;
    return nullptr;
}

}  // namespace dravo
