/*
 * Lowers the cost of a text by switching off chosen features once, in Awake, and by limiting how
 * often Update marks its mesh for rebuilding. The setters write straight to the text or its
 * gradient and ask for a rebuild at once, outside that limit. Awake also remembers the original
 * look, which MarkAsStatic puts back before it disables the component.
 */
#include "ui/TextRefreshOptimizer.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace dravo {

TextRefreshOptimizer::TextRefreshOptimizer(const nlohmann::json& f) {
    auto flag = [&](const char* key, bool& out) {
        // A missing key or a value that is not a boolean leaves the default in place.
        if (auto it = f.find(key); it != f.end() && it->is_boolean()) out = it->get<bool>();
    };
    flag("enableOptimization", enableOptimization);
    flag("onlyUpdateWhenVisible", onlyUpdateWhenVisible);
    flag("disableRichText", disableRichText);
    flag("disableVertexGradient", disableVertexGradient);
    flag("disableRaycastTarget", disableRaycastTarget);
    flag("enableCulling", enableCulling);
    flag("preserveOriginalColor", preserveOriginalColor);
    if (auto it = f.find("updateInterval"); it != f.end() && it->is_number()) updateInterval = it->get<float>();
}

TextVertexGradient* TextRefreshOptimizer::Gradient(bool create) {
    auto* g = GetGameObject()->GetComponent<TextVertexGradient>();
    if (!g && create) g = GetGameObject()->AddComponent<TextVertexGradient>();
    return g;
}

void TextRefreshOptimizer::Awake() {
    m_Text = GetGameObject()->GetComponent<engine::Text>();
    if (!m_Text) return;
    TextVertexGradient* gradient = Gradient(false);
    // The look is recorded before the switches below; afterwards the gradient could already read
    // as off.
    if (preserveOriginalColor) {
        _originalColor = m_Text->GetColor();
        _originalVertexGradientEnabled = gradient && gradient->enableVertexGradient;
        if (_originalVertexGradientEnabled) _originalVertexGradient = gradient->colorGradient;
    }
    if (!enableOptimization) return;
    if (disableRichText) m_Text->SetRichText(false);
    if (disableVertexGradient && gradient) gradient->enableVertexGradient = false;
    if (disableRaycastTarget) m_Text->SetRaycastTarget(false);
    // Culling: graphics outside their masks are never drawn by this engine, so there is nothing to turn on.
}

void TextRefreshOptimizer::Start() {
    _lastUpdateTime = engine::Time::TimeSinceStart();
    CheckVisibility();
}

void TextRefreshOptimizer::CheckVisibility() { _isVisible = m_Text && !m_Text->IsCulled(); }

void TextRefreshOptimizer::Update() {
    m_VisibilityTimer += engine::Time::DeltaTime();
    if (m_VisibilityTimer >= kVisibilityCheckInterval) {
        // Subtracting keeps the remainder, so checks do not drift: a timer at 0.53 checks and goes
        // on from 0.03.
        m_VisibilityTimer -= kVisibilityCheckInterval;
        CheckVisibility();
    }
    // Visibility comes from the last periodic check, so a text that has just appeared may wait
    // about half a second for its first rebuild.
    if (!enableOptimization || _isStatic || !(_isVisible || !onlyUpdateWhenVisible)) return;
    const float now = engine::Time::TimeSinceStart();
    // At an interval of 0.1 and frames of 0.016 seconds, the seventh frame rebuilds, at 0.112.
    // Counting then restarts from now, so a long stall causes one rebuild and not a burst.
    if (now - _lastUpdateTime < updateInterval) return;
    Rebuild();
    _lastUpdateTime = now;
}

void TextRefreshOptimizer::Rebuild() {
    if (m_Text) m_Text->SetVerticesDirty();
}

void TextRefreshOptimizer::SetText(const std::string& text) {
    if (!m_Text) return;
    // Colour and an active gradient are saved and put back around the change; a gradient that was
    // off stays off.
    engine::Color color = m_Text->GetColor();
    TextVertexGradient* gradient = Gradient(false);
    bool gradientOn = gradient && gradient->enableVertexGradient;
    VertexGradient kept = gradientOn ? gradient->colorGradient : VertexGradient{};
    m_Text->SetText(text);
    Rebuild();
    m_Text->SetColor(color);
    if (gradientOn) {
        gradient->enableVertexGradient = true;
        gradient->colorGradient = kept;
    }
}

void TextRefreshOptimizer::SetColor(const engine::Color& color) {
    if (!m_Text) return;
    m_Text->SetColor(color);
    Rebuild();
}

void TextRefreshOptimizer::SetVertexGradient(const VertexGradient& g) {
    // Adds the gradient component when there is none. disableVertexGradient acts only in Awake, so
    // it does not hold this back.
    TextVertexGradient* gradient = Gradient(true);
    gradient->enableVertexGradient = true;
    gradient->colorGradient = g;
    Rebuild();
}

void TextRefreshOptimizer::MarkAsStatic() {
    _isStatic = true;
    Rebuild();
    if (preserveOriginalColor && m_Text) {
        // The colour returns to the one seen in Awake, even if SetColor changed it since, and a
        // gradient that Awake switched off comes back on.
        m_Text->SetColor(_originalColor);
        if (_originalVertexGradientEnabled) {
            TextVertexGradient* gradient = Gradient(true);
            gradient->enableVertexGradient = true;
            gradient->colorGradient = _originalVertexGradient;
        }
    }
    // Disabling stops Update; _isStatic still blocks periodic rebuilds if the component is enabled
    // again.
    SetEnabled(false);
}

}  // namespace dravo
