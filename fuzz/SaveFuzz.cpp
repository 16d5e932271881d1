// The save: its record reader, and a start that reads the file from the data folder (with its
// backup rules), repairs it against the catalogue and writes it back.
#include <filesystem>

#include "FuzzSupport.h"
#include "FuzzWorld.h"
#include "core/AppPaths.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerData.h"
#include "data/PlayerDataMgr.h"

using namespace dravo;

namespace {

void Start() {
    fuzz::ResetGame();
    MusicListDataMgr::Instance()->OnInit(fuzz::SmallCatalogue());
    PlayerDataMgr::Instance()->OnInit();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    AppPaths::SetDataFolder(fuzz::ScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);

    // What the reader takes, the writer writes back, and the reader takes again unchanged.
    if (std::optional<PlayerData> read = ParsePlayerData(text)) {
        std::string written = SerializePlayerData(*read);
        std::optional<PlayerData> again = ParsePlayerData(written);
        fuzz::Check(again.has_value(), "a written save does not read back");
        fuzz::Check(*again == *read, "a save read back differs from what was written");
    }

    // A start over the file, a save, and a second start that finds what the first one saved.
    fuzz::ClearFolder(AppPaths::DataFolder());
    fuzz::WriteFile(PlayerDataMgr::SavePath(), text);
    Start();
    PlayerDataMgr::Instance()->SaveData();
    const PlayerData first = PlayerDataMgr::Instance()->GetPlayerData();
    Start();
    fuzz::Check(PlayerDataMgr::Instance()->GetPlayerData() == first, "a second start lost what the first saved");
    fuzz::ResetGame();
    return 0;
}
