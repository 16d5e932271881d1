/*
 * Carries typed numbers into GameDataMgr and shows the values in use in the titles. A field's
 * change event reaches OnField<I>, which hands its index to OnValueChanged; that parses and clamps
 * the text, calls the setter from the tuning table and rewrites the titles through the getters.
 * One index must therefore mean the same value in InputFields, TitleTexts and Tunings. OnOpen sets
 * up only a panel that was not open yet, and Close removes the listeners.
 */
#include "screens/DebuggingPanel.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/UIConst.h"
#include "data/GameDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/anim/AnimationClip.h"
#include "engine/log/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "screens/SettingTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "ui/LayoutMirror.h"
#include "ui/LocalTextCommon.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"

namespace dravo {

// The component types are registered before the template is asked for.
DebuggingPanel::DebuggingPanel(UIOpenParameterPtr param)
    : UIBasePanel(UIConst::DebuggingPanel, (RegisterSettingTypes(), std::move(param))) {}

void DebuggingPanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    // Asked before the base call, which may change the answer. A panel opened again while open
    // keeps its listeners and does not run OpenAction a second time.
    const bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<DebuggingPanelCtrl>();
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    // The stored parameter serves when none is passed. One of another type casts to null, and then
    // no OpenAction runs.
    m_Param = std::dynamic_pointer_cast<DebuggingPanelParam>(param ? param : mOpenParam);
    mOpenParam.reset();
    // The first letter picks the slot: "Rows" uses m_Mirrored[1] and "TitleBar" m_Mirrored[0], so
    // another part would need a slot of its own.
    for (const char* part : {"Rows", "TitleBar"})
        if (engine::Transform* t = m_Ctrl->GetTransform().Find(part)) FollowWritingDirection(t->GetGameObject(), m_Mirrored[part[0] == 'R']);
    Bind(true);
    OnWriteTitles();
    if (m_Param && m_Param->OpenAction) m_Param->OpenAction();
}

void DebuggingPanel::Close(engine::Action<> callBack) {
    UIBasePanel::Close(std::move(callBack));
    Bind(false);
}

// A listener receives only the text and cannot tell which field sent it, so each index gets its
// own OnField instance, expanded at compile time.
template <size_t... I>
void DebuggingPanel::BindFields(bool bind, std::index_sequence<I...>) {
    // Close unbinds after the base has closed the panel, so a field may already be destroyed by
    // then; hence the test before the removal.
    auto one = [&](engine::InputField* field, engine::Action<const std::string&> action) {
        if (!field) return;
        if (bind)
            field->OnValueChanged().AddListener(action);
        else if (!field->IsDestroyed())
            field->OnValueChanged().RemoveListener(action);
    };
    (one(m_Ctrl->InputFields[I], engine::MakeAction<&DebuggingPanel::OnField<I>>(this)), ...);
}

void DebuggingPanel::Bind(bool bind) {
    // Repeated calls with the same state do nothing, so no listener is added twice.
    if (!m_Ctrl || m_Bound == bind) return;
    m_Bound = bind;
    const auto close = engine::MakeAction<&DebuggingPanel::OnCloseBtn>(this);
    if (bind)
        UIEvent::AddListener(m_Ctrl->CloseBtn, EventTriggerType::PointerClick, close);
    else
        UIEvent::RemoveListener(m_Ctrl->CloseBtn, EventTriggerType::PointerClick, close);
    BindFields(bind, std::make_index_sequence<DebuggingPanelCtrl::kPairCount>{});
}

std::optional<float> DebuggingPanel::ParseValue(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a minus but no plus, so one plus is dropped: " +2.5 " gives 2.5,
    // while "++3" is refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "3x" fails. from_chars also reads "inf" and "nan", which
    // isfinite turns away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

void DebuggingPanel::OnValueChanged(size_t i, const std::string& text) {
    if (i >= DebuggingPanelCtrl::kPairCount) return;
    std::optional<float> typed = ParseValue(text);
    // A text on its way to a number, such as a lone "-", ends here and leaves the value in use as
    // it was.
    if (!typed) {
        engine::Log::Error("输入不合规");
        return;
    }
    const DebuggingTuning& tuning = DebuggingPanelCtrl::Tunings()[i];
    float value = *typed;
    // MusicBPM runs from 1 to 600, so a typed 700 is logged and 600 is set. The field keeps the
    // typed text; only the title tells the value in use.
    if (value < tuning.min || value > tuning.max) {
        value = std::clamp(value, tuning.min, tuning.max);
        engine::Log::Warning(std::string(tuning.pair) + ": " + text + " is outside " + std::to_string(tuning.min) + " to " +
                             std::to_string(tuning.max) + "; " + std::to_string(value) + " is used");
    }
    GameDataMgr* data = GameDataMgr::Instance();
    (data->*tuning.set)(value);
    // The setter identifies the tuning, so the table's order may change without touching this
    // line.
    if (tuning.set == &GameDataMgr::OnNoteJumpAnim) OnChangeClips(data->NoteJumpAnim());
    OnWriteTitles();
}

void DebuggingPanel::OnChangeClips(float value) {
    if (!m_Ctrl) return;
    for (auto& clip : m_Ctrl->ChangeClips) {
        if (!clip || clip->Name().find("_Click") == std::string::npos) continue;
        // For a clip of 0.4 s and a value of 0.2, y goes from 0 to 0.2 at 0.1 s, back to 0 at 0.3
        // s, and stays there until 0.4 s.
        const float length = clip->Length();
        engine::AnimationCurve curve = engine::AnimationCurve::LinearThrough(
            {{0.0f, 0.0f}, {0.25f * length, value}, {0.75f * length, 0.0f}, {length, 0.0f}});
        clip->SetCurve("None_", "localPosition.y", std::move(curve));
    }
}

void DebuggingPanel::OnWriteTitles() {
    if (!m_Ctrl) return;
    GameDataMgr* data = GameDataMgr::Instance();
    for (size_t i = 0; i < DebuggingPanelCtrl::kPairCount; ++i) {
        engine::Text* title = m_Ctrl->TitleTexts[i];
        if (!title) continue;
        const DebuggingTuning& tuning = DebuggingPanelCtrl::Tunings()[i];
        // Enough for any finite float: 39 digits, a sign, the point, two decimals and the
        // terminator make 44.
        char number[48];
        std::snprintf(number, sizeof number, "%.2f", static_cast<double>((data->*tuning.get)()));
        // The fallback title stays when the language table gives no text or an empty one.
        std::string head = tuning.fallbackTitle;
        if (std::optional<std::string> local = LocalTextCommon::TextInPlayerLanguage(LocalTextCommon::FindRow(tuning.langId), tuning.langId);
            local && !local->empty())
            head = *local;
        // In Arabic the number is kept left to right, so that its sign stays in front of it.
        const bool rightToLeft = PlayerDataMgr::Instance()->Lang() == "AR";
        // U+2066 opens a left-to-right isolate and U+2069 closes it.
        title->SetText(rightToLeft ? head + "\u2066" + number + "\u2069" : head + number);
    }
}

}  // namespace dravo
