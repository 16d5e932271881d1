// The list of the device's audio files as the host's fetcher sends it.
#include "FuzzSupport.h"
#include "FuzzWorld.h"
#include "data/LocalMusicDataMgr.h"

using namespace dravo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

// Text that yields no files is a normal outcome; the loop then has nothing to check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    fuzz::ResetGame();
    LocalMusicDataMgr& files = *LocalMusicDataMgr::Instance();
    files.OnInit(text);
    for (const AudioFile& f : files.FileDataList()) {
        fuzz::Check(LocalMusicDataMgr::Qualifies(f), "a file kept that does not qualify");
        // Two files may share a name, so the lookup only has to find some file, not this very one.
        fuzz::Check(files.OnGetFileByName(f.name) != nullptr, "a kept file not found by its name");
    }
    // No answer is demanded for an empty name or a bare extension; the calls only have to return.
    files.OnGetFileByName("");
    files.OnGetFileByName(".ogg");
    fuzz::ResetGame();
    return 0;
}
