#pragma once
// A canvas: the root of a piece of UI. A root canvas in screen space covers the screen, so its world
// space is screen pixels (origin bottom-left) and its own rectangle is the screen divided by the scale
// factor. Canvases draw in the order of their sorting layer, then their sorting order; a nested canvas
// draws as part of its parent unless it overrides the sorting.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    RenderMode Mode() const { return m_Mode; }
    void SetRenderMode(RenderMode m) { m_Mode = m; }
    const std::string& SortingLayerName() const { return m_SortingLayer; }
    void SetSortingLayerName(std::string name) { m_SortingLayer = std::move(name); }
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    bool OverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool v) { m_OverrideSorting = v; }
    float PlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float d) { m_PlaneDistance = d; }
    bool PixelPerfect() const { return m_PixelPerfect; }
    void SetPixelPerfect(bool v) { m_PixelPerfect = v; }
    // Name of the camera that draws a camera-space canvas; kept for the renderer.
    const std::string& WorldCameraName() const { return m_CameraName; }
    void SetWorldCameraName(std::string name) { m_CameraName = std::move(name); }
    // Whether touches are tested against this canvas's graphics.
    bool RaycastEnabled() const { return m_Raycast; }
    void SetRaycastEnabled(bool v) { m_Raycast = v; }

    // From the canvas scaler when there is one; otherwise 1 (or what was set).
    float ScaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float f) { m_ScaleFactor = f > 0 ? f : 1.0f; }

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // The canvas whose sorting this one draws with: itself when root or overriding.
    const Canvas* SortingCanvas() const;
    bool SortsItself() const;
    int SortingLayerOrder() const;
    // Height and width of the canvas rectangle in UI units.
    float Width() const;
    float Height() const;
    RectTransform* Rect() const;
    // The canvas on the screen, in pixels (for a root screen-space canvas: the whole screen).
    UiRect PixelRect() const;

    // Places the root over the screen and runs the layout of this canvas's tree.
    void UpdateCanvas();
    // Every active canvas, as the frame's end does; tests and code that need fresh layout call it.
    static void ForceUpdateCanvases();
    // Canvases that sort themselves, back to front (the last is drawn last and touched first).
    static std::vector<Canvas*> SortedCanvases();
    static void SortedCanvases(std::vector<Canvas*>& out);  // into a caller's buffer
    static const std::vector<Canvas*>& ActiveCanvases();
    // The object's own canvas (enabled or not), or null.
    static Canvas* On(const GameObject* obj);
    // The nearest enabled canvas at or above the object.
    static Canvas* Find(const GameObject* obj);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void PlaceRoot();

    RenderMode m_Mode = RenderMode::ScreenSpaceOverlay;
    std::string m_SortingLayer = "Default";
    std::string m_CameraName;
    int m_SortingOrder = 0;
    bool m_OverrideSorting = false;
    bool m_PixelPerfect = false;
    bool m_Raycast = true;
    float m_PlaneDistance = 100.0f;
    float m_ScaleFactor = 1.0f;
};

}  // namespace engine
