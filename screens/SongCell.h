#pragma once
// What the song list's two cells share: a catalogue song shown with its cover, name, singer and star
// record, a looping preview through the music player (one preview at a time: the lists' preview song
// lives in the catalogue) and a play button. MusicItem and DailyMusicItem add their own looks.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/MusicData.h"
#include "data/PlayerData.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Sprite.h"
#include "game/MusicListScrollerData.h"
#include "ui/UINodeRef.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace dravo {

class ButtonTransition;
class UIButton;

class SongCell : public engine::ListCell, public IMusicListCell {
public:
    SongCell() = default;
    explicit SongCell(const nlohmann::json& fields) : m_Fields(fields) {}

    engine::RectTransform* m_BgRect = nullptr;
    engine::Image* m_MusicCoverImage = nullptr;
    engine::Text* m_MusicName = nullptr;
    engine::Text* m_SingerName = nullptr;
    std::vector<engine::Image*> m_StarImageList;
    UIButton* m_PlayBtn = nullptr;

    int MusicId() const override { return m_MusicData.id; }
    const MusicData& Music() const { return m_MusicData; }
    const PlayerMusicData* PlayerMusic() const { return m_HasPlayerMusic ? &m_PlayerMusicData : nullptr; }
    int State() const { return m_State; }
    bool IsPlay() const { return m_IsPlay; }
    bool HasMusic() const { return m_HasMusic; }

    void RefreshCellView() override;
    // Starts the preview (a listen button pressed on a stopped look): one preview at a time.
    void OnBeginPreview();
    // Stops the preview (a listen button pressed on the playing look).
    void OnStopPreview();
    // Loads the cover when the list says the visible cells may.
    virtual void OnLoadMusicIcon() = 0;
    virtual void OnPlayBtn(engine::PointerEventData&);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The listen buttons of the cell; the playing look is their selected look.
    virtual std::vector<ButtonTransition*> ListenButtons() const = 0;
    // The song and its record kept, the star record shown, the play button shown; false (and
    // nothing changed) for a song the catalogue does not hold.
    bool TakeSong(const MusicData& data);
    void ShowNames();
    // Starts or stops the preview as the lists' preview song says.
    void OnRefreshPreview();
    void OnPlayAudio();
    void OnStopAudio();
    // With sound off a preview is not heard: the song cell still shows it as playing, the daily
    // cell as stopped.
    virtual bool PlayingLookWhenSilent() const = 0;
    void SetListenLook(bool playing);
    bool IsPreviewPlaying() const;
    void RequestCover();
    // "Click_List_Play" for this song; then every track stopped and the song started.
    void LogPlay() const;
    void StartRun() const;
    void ShowTemplateCover();
    static void Show(engine::Component* c, bool show);
    // The element a template field names (see UINodeRef::Resolve).
    template <typename T>
    T* Field(const char* key) const {
        return UINodeRef::Resolve<T>(GetGameObject(), m_Fields, key);
    }

    nlohmann::json m_Fields = nlohmann::json::object();
    MusicData m_MusicData;
    PlayerMusicData m_PlayerMusicData;
    bool m_HasMusic = false;
    bool m_HasPlayerMusic = false;
    int m_State = 0;
    bool m_IsPlay = false;
    engine::SpritePtr m_SourceIcon;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);

private:
    void OnListen(engine::PointerEventData&);
    void Listen(bool attach);
    bool m_Listening = false;
};

}  // namespace dravo
