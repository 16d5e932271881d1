#pragma once
// The device's own songs: the audio files the host's fetcher lists, kept when they are long
// enough and of a kind the game plays.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"

namespace dravo {

// One audio file as the fetcher sends it.
class AudioFile {
public:
    int64_t id = 0;
    std::string name;  // file name with its extension
    std::string path;  // absolute path on the device
    int64_t duration = 0;  // milliseconds

    bool operator==(const AudioFile&) const = default;
};

class LocalMusicDataMgr : public SingletonData<LocalMusicDataMgr> {
public:
    static constexpr int64_t kMinDurationMs = 30000;

    // Rebuilds the list from the fetcher's JSON array.
    void OnInit(const std::string& jsonArray);
    // The first qualifying file whose name contains name (case-sensitive), or nothing.
    const AudioFile* OnGetFileByName(std::string_view name) const;
    const std::vector<AudioFile>& FileDataList() const { return m_FileDataList; }

    // At least 30 s long, and the name after its last "." is mp3, wav, acc or ogg in any case.
    static bool Qualifies(const AudioFile& file);

private:
    std::vector<AudioFile> m_FileDataList;
};

}  // namespace dravo
