#pragma once
// Beside a rich text that changes rarely: trims what it does not use (markup, gradient, touches),
// rebuilds its mesh at most every updateInterval seconds and only while visible, and can freeze it.
#include <nlohmann/json.hpp>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "ui/TextVertexGradient.h"

namespace engine {
class Text;
}

namespace dravo {

class TextRefreshOptimizer : public engine::Component {
public:
    TextRefreshOptimizer() = default;
    // Any of the settings below by name.
    explicit TextRefreshOptimizer(const nlohmann::json& fields);

    bool enableOptimization = true;
    float updateInterval = 0.1f;
    bool onlyUpdateWhenVisible = true;
    bool disableRichText = true;
    bool disableVertexGradient = true;
    bool disableRaycastTarget = true;
    bool enableCulling = true;
    bool preserveOriginalColor = true;

    void SetText(const std::string& text);
    void SetColor(const engine::Color& color);
    void SetVertexGradient(const VertexGradient& gradient);
    // No more periodic rebuilds: one last rebuild with the remembered look, then the component stops.
    void MarkAsStatic();
    engine::Color GetOriginalColor() const { return _originalColor; }
    VertexGradient GetOriginalVertexGradient() const { return _originalVertexGradient; }

    bool IsVisible() const { return _isVisible; }
    bool IsStatic() const { return _isStatic; }

    // Seconds between visibility checks.
    static constexpr float kVisibilityCheckInterval = 0.5f;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Rebuild();
    void CheckVisibility();
    TextVertexGradient* Gradient(bool create);

    engine::Text* m_Text = nullptr;
    float _lastUpdateTime = 0.0f;
    bool _isVisible = true;
    bool _isStatic = false;
    engine::Color _originalColor;
    VertexGradient _originalVertexGradient;
    bool _originalVertexGradientEnabled = false;
    float m_VisibilityTimer = 0.0f;
};

}  // namespace dravo
