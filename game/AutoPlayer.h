#pragma once
// Plays like a player: once the game has started up it chooses the song (as a song list's play
// button would), taps the start button on the ready screen, and steers each jump by dragging a
// finger across the screen, aiming the landing at the centre of the next platform. It never moves
// the actor itself: every move goes through the input layer and the actor's own steering.
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "data/LocalMusicDataMgr.h"
#include "engine/scene/Component.h"

namespace engine {
class UIDriver;
}

namespace dravo {

class NoteEntityBase;

class AutoPlayer : public engine::Component {
public:
    static constexpr int kFingerId = 7;

    // The song to play: a catalogue id, or a device file; neither plays what the game starts.
    std::optional<int> SongId;
    std::optional<AudioFile> DeviceSong;
    bool Steer = true;
    // Only steers the runs someone else starts (a UI script): never chooses a song nor taps a button.
    bool SteerOnly = false;

    enum class Stage { WaitStartUp, ChooseOnHome, WaitReady, Playing, Done };
    Stage CurrentStage() const { return m_Stage; }

    AutoPlayer();
    ~AutoPlayer() override;

    void OnJump(NoteEntityBase* from, NoteEntityBase* to, bool continuing);
    void OnEndGame();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ChooseSong();
    // On the home screen: taps the song's play button in the song list, scrolling the list until
    // its cell shows. True once the tap is on its way.
    bool ChooseOnHome();
    bool ChooseDeviceFile();
    void SteerTowards(float targetZ);
    void ReleaseFinger();
    glm::vec2 FreeSpot() const;

    Stage m_Stage = Stage::WaitStartUp;
    bool m_SongChosen = false;
    bool m_LeftGuideSong = false;
    int m_Scrolls = 0;
    bool m_OpenedDeviceList = false;
    float m_HomeWait = 0.0f;
    std::unique_ptr<engine::UIDriver> m_Driver;
    NoteEntityBase* m_Target = nullptr;
    bool m_Chain = false;
    bool m_FingerDown = false;
    glm::vec2 m_Finger{0.0f};
    int m_Hook = 0;
};

}  // namespace dravo
