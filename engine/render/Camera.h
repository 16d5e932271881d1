#pragma once
// A view of the world: looks along its object's forward (+z), up along its up. Orthographic size is half
// the visible height in world units. Screen points are in pixels from the bottom-left of the camera's
// target (its render texture, else the screen), with z the distance in front of the camera.
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/Color.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;  // fractions of the target
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    bool Orthographic() const { return m_Orthographic; }
    void SetOrthographic(bool o) { m_Orthographic = o; }
    float OrthographicSize() const { return m_OrthoSize; }
    void SetOrthographicSize(float s) { m_OrthoSize = s; }
    float FieldOfView() const { return m_Fov; }  // vertical, degrees
    void SetFieldOfView(float degrees) { m_Fov = degrees; }
    float NearClipPlane() const { return m_Near; }
    float FarClipPlane() const { return m_Far; }
    void SetClipPlanes(float nearPlane, float farPlane) { m_Near = nearPlane, m_Far = farPlane; }
    float Depth() const { return m_Depth; }  // cameras draw in increasing depth
    void SetDepth(float d) { m_Depth = d; }
    CameraClearFlags ClearFlags() const { return m_Clear; }
    void SetClearFlags(CameraClearFlags f) { m_Clear = f; }
    const Color& BackgroundColor() const { return m_Background; }
    void SetBackgroundColor(const Color& c) { m_Background = c; }
    int CullingMask() const { return m_CullingMask; }  // bit per layer
    void SetCullingMask(int mask) { m_CullingMask = mask; }
    const ViewportRect& Rect() const { return m_Rect; }
    void SetRect(const ViewportRect& r) { m_Rect = r; }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return m_Target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { m_Target = std::move(t); }

    // Size in pixels of what the camera draws into.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;  // width / height

    glm::mat4 WorldToCameraMatrix() const;  // right-handed view space, looking down -z
    glm::mat4 ProjectionMatrix() const;     // OpenGL clip space
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;  // 0..1 across the view
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // A ray from the near plane through the screen point: origin and unit direction.
    void ScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const;

    // The first enabled camera of an active object tagged "MainCamera".
    static Camera* Main();
    // Enabled cameras of active objects, by depth (then creation).
    static std::vector<Camera*> AllCameras();
    // Screen size for cameras without a render texture when no platform runs (tests, tools).
    static void SetFallbackScreenSize(int width, int height);

    // "orthographic", "orthographicSize", "fieldOfView", "near", "far", "depth", "clearFlags"
    // ("Skybox"|"SolidColor"|"Depth"|"Nothing"), "backgroundColor" [r, g, b, a] or text, "cullingMask",
    // "rect" [x, y, w, h].
    void Deserialize(const nlohmann::json& fields);
    Component* CloneTo(GameObject& target) const override;

private:
    glm::vec3 ViewportToView(const glm::vec3& viewport) const;
    bool m_Orthographic = false;
    float m_OrthoSize = 5.0f;
    float m_Fov = 60.0f;
    float m_Near = 0.3f, m_Far = 1000.0f;
    float m_Depth = 0.0f;
    CameraClearFlags m_Clear = CameraClearFlags::Skybox;
    Color m_Background{0.19f, 0.30f, 0.47f, 0.0f};
    int m_CullingMask = ~0;
    ViewportRect m_Rect;
    std::shared_ptr<RenderTexture> m_Target;
    uint64_t m_Serial;
};

}  // namespace engine
