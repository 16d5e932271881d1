#pragma once
// A song cell of the song list and the search page: cover, name, singer, the difficulty badge (each
// badge holds its own listen button), the hot tag, the star record and the play button.
//
// Template fields (paths below the cell; a field left out names the node of its own name):
// "m_BgRect", "m_EasyRect", "m_HardRect", "m_MadRect", "m_EasyPlayMusicBtn", "m_HardPlayMusicBtn",
// "m_MadPlayMusicBtn", "m_MusicCoverImage", "m_MusicName", "m_SingerName", "m_StarImageList" (its
// children, in order, are the star images), "m_HotRect", "m_PlayBtn".
#include "screens/SongCell.h"

namespace dravo {

class MusicItem : public SongCell {
public:
    MusicItem() = default;
    explicit MusicItem(const nlohmann::json& fields) : SongCell(fields) {}

    engine::RectTransform* m_EasyRect = nullptr;
    engine::RectTransform* m_HardRect = nullptr;
    engine::RectTransform* m_MadRect = nullptr;
    ButtonTransition* m_EasyPlayMusicBtn = nullptr;
    ButtonTransition* m_HardPlayMusicBtn = nullptr;
    ButtonTransition* m_MadPlayMusicBtn = nullptr;
    engine::RectTransform* m_HotRect = nullptr;

    void OnInit(const MusicData& data) override;
    void OnLoadMusicIcon() override;

    void Awake() override;

protected:
    std::vector<ButtonTransition*> ListenButtons() const override;
    bool PlayingLookWhenSilent() const override { return true; }
};

}  // namespace dravo
