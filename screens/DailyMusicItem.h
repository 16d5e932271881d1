#pragma once
// The daily recommended song's cell: a countdown to local midnight (when the daily song changes),
// one listen button, and a play button that also marks the song as played today.
//
// Template fields: "m_BgRect", "m_PlayMusicBtn", "m_CountDownText", "m_MusicCoverImage",
// "m_MusicName", "m_SingerName", "m_StarImageList", "m_PlayBtn".
#include <string>

#include "core/Tools.h"
#include "screens/SongCell.h"

namespace dravo {

class DailyMusicItem : public SongCell {
public:
    DailyMusicItem() = default;
    explicit DailyMusicItem(const nlohmann::json& fields) : SongCell(fields) {}

    ButtonTransition* m_PlayMusicBtn = nullptr;
    engine::Text* m_CountDownText = nullptr;

    double SecondSpan() const { return m_SecondSpan; }

    void OnInit(const MusicData& data) override;
    void OnLoadMusicIcon() override;
    void OnPlayBtn(engine::PointerEventData&) override;
    // The countdown for a moment: seconds to the next local midnight, shown as hh:mm:ss.
    void OnCountDown(DateTime now);

    void Awake() override;
    void Update() override;

protected:
    std::vector<ButtonTransition*> ListenButtons() const override { return {m_PlayMusicBtn}; }
    bool PlayingLookWhenSilent() const override { return false; }

private:
    double m_SecondSpan = 0.0;
};

}  // namespace dravo
