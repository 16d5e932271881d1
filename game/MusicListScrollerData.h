#pragma once
// One row of a song list (the song list, the search page, the settlement's suggestions), and what
// those lists ask of a song cell.
#include <cstdint>

#include "data/LocalMusicDataMgr.h"
#include "data/MusicData.h"

namespace dravo {

struct MusicListScrollerData {
    // 0: a song cell; 1: the daily-song cell. The song list also has 2, its device-music entry.
    int32_t DataType = 0;
    MusicData musicData;
};

// A list cell that shows one catalogue song. A list finds it on the cell it made for a row and hands
// it the row's song; the cell keeps it and shows it again when the list refreshes its cells.
class IMusicListCell {
public:
    virtual ~IMusicListCell() = default;
    virtual void OnInit(const MusicData& data) = 0;
    // The song shown (0 before the first OnInit).
    virtual int MusicId() const = 0;
};

// A list cell that shows one of the player's own audio files.
class IAudioFileCell {
public:
    virtual ~IAudioFileCell() = default;
    virtual const AudioFile& File() const = 0;
};

}  // namespace dravo
