/*
 * Shows one song in a list row, picking the difficulty badge and hot tag from the song's numbers.
 * OnInit passes the song to TakeSong of the base class and then works from the stored m_MusicData,
 * while OnLoadMusicIcon deals with the cover separately.
 */
#include "screens/MusicItem.h"

#include "core/GlobalEnum.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ButtonTransition.h"

namespace dravo {

void MusicItem::Awake() {
    SongCell::Awake();
    m_EasyRect = Field<engine::RectTransform>("m_EasyRect");
    m_HardRect = Field<engine::RectTransform>("m_HardRect");
    m_MadRect = Field<engine::RectTransform>("m_MadRect");
    m_EasyPlayMusicBtn = Field<ButtonTransition>("m_EasyPlayMusicBtn");
    m_HardPlayMusicBtn = Field<ButtonTransition>("m_HardPlayMusicBtn");
    m_MadPlayMusicBtn = Field<ButtonTransition>("m_MadPlayMusicBtn");
    m_HotRect = Field<engine::RectTransform>("m_HotRect");
}

std::vector<ButtonTransition*> MusicItem::ListenButtons() const {
    return {m_EasyPlayMusicBtn, m_HardPlayMusicBtn, m_MadPlayMusicBtn};
}

void MusicItem::OnInit(const MusicData& data) {
    // When TakeSong declines the song, the row is left as it is.
    if (!TakeSong(data)) return;
    const int hard = m_MusicData.hard;
    // Each badge is set either way, because a reused row may show that of its last song. A value
    // that fits none hides all three.
    Show(m_HardRect, hard == static_cast<int>(GlobalEnum::MusicHard::Hard));
    Show(m_EasyRect, hard == static_cast<int>(GlobalEnum::MusicHard::Easy));
    Show(m_MadRect, hard == static_cast<int>(GlobalEnum::MusicHard::Mad));
    Show(m_HotRect, m_MusicData.tag == static_cast<int>(GlobalEnum::MusicTag::Hot));
    ShowNames();
    Show(m_BgRect, true);
    OnRefreshPreview();
}

void MusicItem::OnLoadMusicIcon() {
    if (!m_HasMusic || m_MusicData.id == 0 || !m_MusicCoverImage) return;
    if (m_MusicData.cover == 0) {
        ShowTemplateCover();
        return;
    }
    const engine::SpritePtr& shown = m_MusicCoverImage->GetSprite();
    // Sprites are compared by name: a cover numbered 512 that is already shown as "512" is not
    // requested again.
    if (shown && shown->Name() == std::to_string(m_MusicData.cover)) return;
    RequestCover();
}

}  // namespace dravo
