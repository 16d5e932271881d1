#pragma once
// A row of the device-music list: one audio file, shown by the part of its name before the first
// "." (my.song.mp3 shows my, the name its run is played under), its length, and a play button that
// starts a run with it.
//
// Template fields (paths below the cell; a field left out names the node of its own name):
// "m_PlayBtn", "m_NameText" (the name's scrolling window), "m_DurationText" (optional).
#include <string>

#include <nlohmann/json.hpp>

#include "data/LocalMusicDataMgr.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/PointerEventData.h"
#include "game/MusicListScrollerData.h"

namespace engine {
class Text;
}

namespace dravo {

class TextAutoScrolling;
class UIButton;

class LocalMusicItem : public engine::ListCell, public IAudioFileCell {
public:
    LocalMusicItem() = default;
    explicit LocalMusicItem(const nlohmann::json& fields);

    UIButton* m_PlayBtn = nullptr;
    TextAutoScrolling* m_NameText = nullptr;
    engine::Text* m_DurationText = nullptr;
    AudioFile m_AudioFile;

    void OnInit(const AudioFile& file);
    const AudioFile& File() const override { return m_AudioFile; }
    void RefreshCellView() override;
    void OnPlayBtn(engine::PointerEventData&);

    // The name a file is shown and played under: its name up to the first ".".
    static std::string ShownName(const std::string& fileName);
    // A length in milliseconds as m:ss (h:mm:ss from an hour on); empty when unknown.
    static std::string DurationText(int64_t milliseconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_HasFile = false;
    bool m_Listening = false;
};

}  // namespace dravo
