#pragma once
// The song list's entry to the player's own music: a row with no song of its own. A tap offers the
// "card_diamond" rewarded advert when one is ready (and goes on without one), makes sure the game may
// read the device's storage, then asks the host's audio-file fetcher for the list. The list comes
// back later to the game root, which opens the device-music screen.
//
// Template field: "m_OpenBtn" (path of the button below the cell; by default the node "OpenBtn").
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/ui/ListCell.h"
#include "engine/ui/PointerEventData.h"
#include "game/MusicListScrollerData.h"

namespace dravo {

class UIButton;

class OpenLocalPanelItem : public engine::ListCell, public IMusicListCell {
public:
    static constexpr const char* RewardPlacement = "card_diamond";
    static constexpr const char* FetcherClassName = "com.corvex3d.myplugin.AudioFileFetcher";
    // How long after a permission request the permission is looked at again.
    static constexpr float PermissionCheckDelay = 0.25f;

    OpenLocalPanelItem() = default;
    explicit OpenLocalPanelItem(const nlohmann::json& fields);

    UIButton* m_OpenBtn = nullptr;

    // The row has no content: a song record changes nothing.
    void OnInit(const MusicData&) override {}
    int MusicId() const override { return 0; }

    void OnOpenBtn(engine::PointerEventData&);
    // The tap: the advert when one is ready, then the device music.
    void OnClickOpen();
    // Permission, then the fetch.
    void OnOpenLocalMusic();
    // The check after a request.
    void OnCheckPermission();
    // Asks the host's fetcher for the device's audio files; errors are logged.
    static void FetchAudioFiles();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_Listening = false;
    // Gone with the cell, so an advert that completes after it finds it missing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace dravo
