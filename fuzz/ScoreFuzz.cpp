// A song's score (its timed platform records) as the music service sends it, and the star
// marks the progress bar takes from it.
#include "FuzzSupport.h"
#include "FuzzWorld.h"
#include "data/MusicListDataMgr.h"

using namespace dravo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    fuzz::ResetGame();
    MusicListDataMgr& list = *MusicListDataMgr::Instance();
    list.OnGetScoreById(text);
    const std::vector<MusicScore>* records = list.CurMusicScoreList();
    fuzz::Check(records || list.StarRoteList().empty(), "star marks without a score");
    if (records) {
        fuzz::Check(list.StarRoteList().size() <= records->size(), "more star marks than records");
        for (float at : list.StarRoteList()) fuzz::Check(at >= 0.0f && at < 1.0f, "a star mark off the bar");
        for (const MusicScore& r : *records) fuzz::Check(list.OnGetScoreById(r.id) != nullptr, "a record not found");
    }
    fuzz::ResetGame();
    return 0;
}
