/*
 * Plays a click track, times the player's taps against it and stores the resulting offset. OnOpen
 * hooks OnFrame to the ctrl's update, but a frame does nothing until StartSession sets m_Running.
 * From then on each frame asks HeardTime for the track position, passes taps to m_Session and
 * calls FinishSession once the clicks are over. Measured and hand-set offsets both go through
 * DravoSettings and are saved at once. Close removes the listeners and the frame hook and stops
 * the sound.
 */
#include "screens/CalibrationPanel.h"

#include <cmath>
#include <string>

#include "data/DravoSettings.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OutputLatency.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"

namespace dravo {

namespace {

void RegisterTypes() {
    // Both RegisterCalibrationPanel and the panel's constructor come through here, so the type may
    // already be registered.
    if (!engine::ComponentRegistry::Contains("CalibrationPanelCtrl"))
        engine::ComponentRegistry::Register<CalibrationPanelCtrl>("CalibrationPanelCtrl");
}

// Gives one answer per frame: two keys or touches that begin together still return a single true.
bool TappedThisFrame() {
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Up) ||
        Input::GetKeyDown(Key::Down) || Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::Right))
        return true;
    for (const engine::Touch& t : Input::Touches())
        if (t.phase == engine::TouchPhase::Began) return true;
    return false;
}

}  // namespace

void RegisterCalibrationPanel() {
    RegisterTypes();
    UIManager::RegisterPanel<CalibrationPanel>(CalibrationPanel::kName);
}

// The comma expression registers the ctrl type while the arguments are evaluated, before the base
// constructor runs.
CalibrationPanel::CalibrationPanel(UIOpenParameterPtr param)
    : UIBasePanel(kName, (RegisterTypes(), std::move(param))) {}

void CalibrationPanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    // Read before the base OnOpen, which can change the answer. Opening a panel that is already
    // open skips the setup below, so a running session is not reset.
    const bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<CalibrationPanelCtrl>();
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    // Created on the first opening and reused afterwards, so the click track is generated once per
    // panel.
    if (!m_Source) {
        m_Source = m_Ctrl->GetGameObject()->AddComponent<engine::AudioSource>();
        m_Source->SetClip(CalibrationSession::MakeClickTrack());
    }
    m_Ctrl->OnFrame = [this] { OnFrame(); };
    m_Running = false;
    ShowStatus(nullptr);
    ShowOffset();
    Bind(true);
}

void CalibrationPanel::Bind(bool bind) {
    // m_Bound makes repeated calls harmless: a second Bind(true) cannot add the listeners twice.
    if (!m_Ctrl || m_Bound == bind) return;
    m_Bound = bind;
    auto each = [bind](UIButton* button, auto action) {
        if (!button) return;
        if (bind)
            UIEvent::AddListener(button, EventTriggerType::PointerClick, action);
        else
            UIEvent::RemoveListener(button, EventTriggerType::PointerClick, action);
    };
    each(m_Ctrl->StartBtn, engine::MakeAction<&CalibrationPanel::OnStartBtn>(this));
    each(m_Ctrl->MinusBtn, engine::MakeAction<&CalibrationPanel::OnMinusBtn>(this));
    each(m_Ctrl->PlusBtn, engine::MakeAction<&CalibrationPanel::OnPlusBtn>(this));
    each(m_Ctrl->DoneBtn, engine::MakeAction<&CalibrationPanel::OnDoneBtn>(this));
}

void CalibrationPanel::OnStartBtn(engine::PointerEventData&) { StartSession(); }
void CalibrationPanel::OnMinusBtn(engine::PointerEventData&) { ChangeOffset(-1); }
void CalibrationPanel::OnPlusBtn(engine::PointerEventData&) { ChangeOffset(1); }
void CalibrationPanel::OnDoneBtn(engine::PointerEventData&) { Close(); }

void CalibrationPanel::StartSession() {
    if (m_Running || !m_Source) return;
    m_Session.Reset();
    m_Source->Play();
    // Start point for HeardTime's fallback, used when the audio device has no clock.
    m_StartedAt = engine::Time::RealtimeSinceStartup();
    m_StartFrame = engine::Time::FrameCount();
    m_Running = true;
    if (m_Ctrl && m_Ctrl->StartBtn) m_Ctrl->StartBtn->GetGameObject()->SetActive(false);
    ShowStatus(m_Ctrl ? m_Ctrl->Listening : nullptr);
}

std::optional<double> CalibrationPanel::HeardTime() const {
    engine::IPlatform* platform = engine::CurrentPlatform();
    // The output latency is passed in so that the position refers to what is heard. The result can
    // be empty, and OnFrame then waits for a later frame.
    if (platform && platform->Audio().HasClock() && m_Source)
        return m_Source->PlayedTime(platform->Audio().OutputLatencySeconds(), engine::MonotonicNs());
    return engine::Time::RealtimeSinceStartup() - m_StartedAt;
}

void CalibrationPanel::OnFrame() {
    if (!m_Ctrl) return;
    // Between sessions the menu keys reach the buttons (Enter starts, Escape is done).
    if (!m_Running) return;
    // Escape abandons the session without asking for a result, so the stored offset stays as it
    // was.
    if (engine::Input::GetKeyDown(engine::Key::Escape)) {
        m_Running = false;
        if (m_Source) m_Source->Stop();
        if (m_Ctrl->StartBtn) m_Ctrl->StartBtn->GetGameObject()->SetActive(true);
        ShowStatus(nullptr);
        return;
    }
    std::optional<double> heard = HeardTime();
    if (!heard) return;  // the first click buffer is not out yet
    if (TappedThisFrame() && engine::Time::FrameCount() != m_StartFrame) {
        // The window stamps its presses; elsewhere a tap seen now happened, on average, half a
        // frame ago.
        engine::IPlatform* platform = engine::CurrentPlatform();
        const std::vector<int64_t>* stamps = platform ? &platform->PressTimesNs() : nullptr;
        if (stamps && !stamps->empty()) {
            const int64_t now = engine::MonotonicNs();
            // Each stamp becomes its own tap, moved back by its age: with heard at 3.000, a press
            // 20,000,000 ns old counts at 2.980.
            for (int64_t at : *stamps) m_Session.Tap(*heard - static_cast<double>(now - at) * 1e-9);
        } else {
            // With a frame time of 0.016 and heard at 3.000, the tap counts at 2.992.
            m_Session.Tap(*heard - engine::Time::DeltaTime() * 0.5);
        }
    }
    // The disc swells on each click and settles before the next.
    double sinceClick = std::fmod(*heard - CalibrationSession::kLeadIn + CalibrationSession::kPeriod * 4,
                                  CalibrationSession::kPeriod);
    bool inClicks = *heard >= CalibrationSession::kLeadIn && *heard < CalibrationSession::EndTime();
    // The scale is 1.25 on the click and about 1.09 a tenth of a second later.
    float scale = inClicks ? 1.0f + 0.25f * static_cast<float>(std::exp(-sinceClick * 10.0)) : 1.0f;
    if (m_Ctrl->BeatDisc) m_Ctrl->BeatDisc->GetTransform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
    // Checked last, so taps seen in this frame still count towards the result.
    if (*heard >= CalibrationSession::EndTime()) FinishSession();
}

void CalibrationPanel::FinishSession() {
    m_Running = false;
    if (m_Source) m_Source->Stop();
    if (m_Ctrl && m_Ctrl->StartBtn) m_Ctrl->StartBtn->GetGameObject()->SetActive(true);
    if (m_Ctrl && m_Ctrl->BeatDisc) m_Ctrl->BeatDisc->GetTransform().SetLocalScale(glm::vec3(1.0f));
    std::optional<CalibrationResult> result = m_Session.Result();
    // Without a usable result the settings are left untouched and the player sees the TooFew line.
    if (!result) {
        ShowStatus(m_Ctrl ? m_Ctrl->TooFew : nullptr);
        return;
    }
    DravoSettings* settings = DravoSettings::Instance();
    settings->SetAudioOffsetMs(result->offsetMs);
    // Drops the offset that applied to this start alone, as ChangeOffset does, so that the
    // measured one replaces it.
    settings->SetAudioOffsetForThisStart(std::nullopt);
    settings->Save();
    ShowStatus(m_Ctrl ? m_Ctrl->Measured : nullptr);
    ShowOffset();
}

void CalibrationPanel::ChangeOffset(int deltaMs) {
    DravoSettings* settings = DravoSettings::Instance();
    settings->SetAudioOffsetMs(settings->AudioOffsetMs() + deltaMs);
    // A hand-set offset is the player's own: it replaces this start's --audio-offset too.
    settings->SetAudioOffsetForThisStart(std::nullopt);
    settings->Save();
    ShowOffset();
}

void CalibrationPanel::ShowOffset() {
    if (!m_Ctrl || !m_Ctrl->OffsetValue) return;
    int ms = DravoSettings::Instance()->AudioOffsetMs();
    // Zero and negative values get no added sign: 5 shows "+5 ms", 0 shows "0 ms" and -3 shows "-3
    // ms".
    m_Ctrl->OffsetValue->SetText((ms > 0 ? "+" : "") + std::to_string(ms) + " ms");
}

void CalibrationPanel::ShowStatus(engine::GameObject* status) {
    if (!m_Ctrl) return;
    // At most one line stays visible; a null status matches none of them and hides all three.
    for (engine::GameObject* s : {m_Ctrl->Listening, m_Ctrl->Measured, m_Ctrl->TooFew})
        if (s) s->SetActive(s == status);
}

void CalibrationPanel::Close(engine::Action<> callBack) {
    Bind(false);
    m_Running = false;
    if (m_Source) m_Source->Stop();
    // The hook captures this panel, so it is cleared before the base class closes.
    if (m_Ctrl) m_Ctrl->OnFrame = nullptr;
    UIBasePanel::Close(std::move(callBack));
}

}  // namespace dravo
