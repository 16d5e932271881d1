#pragma once
// The audio offset calibration screen (panel "CalibrationPanel"): the player starts a steady click,
// taps on every click for about ten seconds (a key, a mouse button or a controller button), and the
// offset the taps show is kept in the settings file. The offset can also be moved by hand in 1 ms
// steps. Opened from the settings page by its name and by `dravo --calibrate`.
#include <cstdint>
#include <optional>

#include "engine/ui/PointerEventData.h"
#include "screens/CalibrationPanelCtrl.h"
#include "screens/CalibrationSession.h"
#include "ui/UIBasePanel.h"

namespace engine {
class AudioSource;
}

namespace dravo {

class CalibrationPanel : public UIBasePanel {
public:
    static constexpr const char* kName = "CalibrationPanel";

    explicit CalibrationPanel(UIOpenParameterPtr param);

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    void OnStartBtn(engine::PointerEventData&);
    void OnMinusBtn(engine::PointerEventData&);
    void OnPlusBtn(engine::PointerEventData&);
    void OnDoneBtn(engine::PointerEventData&);

    // One frame of the screen: the session's taps and end, the beat disc's pulse, the keys.
    void OnFrame();
    bool Running() const { return m_Running; }
    const CalibrationSession& Session() const { return m_Session; }

private:
    void Bind(bool bind);
    void StartSession();
    void FinishSession();
    void ChangeOffset(int deltaMs);
    void ShowOffset();
    void ShowStatus(engine::GameObject* status);
    // Where the click track is heard now: from the device where it plays on its own clock, else
    // the time since it started.
    std::optional<double> HeardTime() const;

    CalibrationPanelCtrl* m_Ctrl = nullptr;
    engine::AudioSource* m_Source = nullptr;
    CalibrationSession m_Session;
    bool m_Bound = false;
    bool m_Running = false;
    double m_StartedAt = 0.0;
    int64_t m_StartFrame = -1;  // the press that started the clicks is not a tap on them
};

// The panel by name, and the ctrl type its template names.
void RegisterCalibrationPanel();

}  // namespace dravo
