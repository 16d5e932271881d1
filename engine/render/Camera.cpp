/*
 * Converts points between world, viewport (0 to 1 across the camera's rectangle) and screen
 * pixels, and keeps the list of living cameras from which the active ones and the main one are
 * picked. The constructor and destructor maintain that list, which holds plain pointers and owns
 * nothing. Screen conversions go through the viewport ones, and the pixel size is asked for anew
 * on each call, so results follow a change of target, window or rectangle. In viewport and screen
 * points z is the distance ahead of the camera, not a depth buffer value.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
std::vector<Camera*>& AllList() {
    static std::vector<Camera*> list;
    return list;
}
int g_FallbackW = PlatformOptions{}.width, g_FallbackH = PlatformOptions{}.height;
// Serials grow in order of creation and are not reused, so they settle ties between cameras the
// same way on every call.
uint64_t NextSerial() {
    static uint64_t n = 1;
    return n++;
}
}  // namespace

Camera::Camera() : m_Serial(NextSerial()) { AllList().push_back(this); }

Camera::~Camera() {
    auto& l = AllList();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Camera::SetFallbackScreenSize(int width, int height) {
    g_FallbackW = std::max(1, width);
    g_FallbackH = std::max(1, height);
}

// A render target takes precedence over the screen, and the fallback size serves when no platform
// is set. The result is at least 1, which keeps Aspect and the screen conversions from dividing by
// zero pixels.
int Camera::PixelWidth() const {
    int w = m_Target ? m_Target->Width() : (CurrentPlatform() ? CurrentPlatform()->ScreenWidth() : g_FallbackW);
    return std::max(1, static_cast<int>(std::lround(w * m_Rect.width)));
}

int Camera::PixelHeight() const {
    int h = m_Target ? m_Target->Height() : (CurrentPlatform() ? CurrentPlatform()->ScreenHeight() : g_FallbackH);
    return std::max(1, static_cast<int>(std::lround(h * m_Rect.height)));
}

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Built from position and rotation only, so a scaled transform does not stretch the view.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The camera looks along its own +z, while the projection expects the view to run along -z;
    // the flip turns one into the other. The z sign in the viewport conversions depends on it.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (m_Orthographic)
        return glm::ortho(-m_OrthoSize * aspect, m_OrthoSize * aspect, -m_OrthoSize, m_OrthoSize, m_Near, m_Far);
    return glm::perspective(glm::radians(m_Fov), aspect, m_Near, m_Far);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    // A point in the camera's own plane has w = 0 in perspective and cannot be divided; it is
    // reported at the viewport's centre.
    glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, -view.z};
}

// Undoes the projection by hand from the distance in vp.z. With a 90 degree field of view, aspect
// 0.5 and distance 10, the right edge (x = 1) lies at 1 * 10 * 1 * 0.5 = 5. An orthographic view
// has the same width at every distance, so there the distance sets only z.
glm::vec3 Camera::ViewportToView(const glm::vec3& vp) const {
    glm::vec2 ndc(vp.x * 2.0f - 1.0f, vp.y * 2.0f - 1.0f);
    float d = vp.z;
    if (m_Orthographic) {
        float aspect = Aspect();
        return {ndc.x * m_OrthoSize * aspect, ndc.y * m_OrthoSize, -d};
    }
    float tanHalf = std::tan(glm::radians(m_Fov) * 0.5f);
    return {ndc.x * d * tanHalf * Aspect(), ndc.y * d * tanHalf, -d};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
    return glm::vec3(glm::inverse(WorldToCameraMatrix()) * glm::vec4(ViewportToView(vp), 1.0f));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 vp = WorldToViewportPoint(world);
    float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    // Dividing the camera's width by its share gives back the full width. A rectangle with x 0.25
    // and width 0.5 on 576 pixels has w = 288, so its left edge is at 0.25 * 576 = 144.
    float ox = m_Rect.x * (w / m_Rect.width), oy = m_Rect.y * (h / m_Rect.height);
    return {ox + vp.x * w, oy + vp.y * h, vp.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    float ox = m_Rect.x * (w / m_Rect.width), oy = m_Rect.y * (h / m_Rect.height);
    return ViewportToWorldPoint({(screen.x - ox) / w, (screen.y - oy) / h, screen.z});
}

void Camera::ScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const {
    // The ray starts on the near plane, not at the camera's position. Taking the direction from
    // two unprojected points serves both projections.
    origin = ScreenToWorldPoint({screen, m_Near});
    glm::vec3 far = ScreenToWorldPoint({screen, m_Far});
    direction = glm::normalize(far - origin);
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : AllList())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // Lower depth comes first, and the older camera wins a tie; without the serial, cameras of
    // equal depth could change places.
    std::sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
        return a->m_Depth != b->m_Depth ? a->m_Depth < b->m_Depth : a->m_Serial < b->m_Serial;
    });
    return out;
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    // The oldest active camera with the tag is chosen, whatever its depth; null when there is
    // none.
    for (Camera* c : AllList())
        if (c->IsActiveAndEnabled() && c->GetGameObject()->Tag() == "MainCamera" && (!best || c->m_Serial < best->m_Serial))
            best = c;
    return best;
}

// Fields missing from the JSON keep their present values, so a partial object changes only what it
// names. An unknown clearFlags text likewise leaves the mode alone.
void Camera::Deserialize(const nlohmann::json& f) {
    if (!f.is_object()) return;
    m_Orthographic = f.value("orthographic", m_Orthographic);
    m_OrthoSize = f.value("orthographicSize", m_OrthoSize);
    m_Fov = f.value("fieldOfView", m_Fov);
    m_Near = f.value("near", m_Near);
    m_Far = f.value("far", m_Far);
    m_Depth = f.value("depth", m_Depth);
    m_CullingMask = f.value("cullingMask", m_CullingMask);
    std::string clear = f.value("clearFlags", std::string());
    if (clear == "Skybox") m_Clear = CameraClearFlags::Skybox;
    if (clear == "SolidColor") m_Clear = CameraClearFlags::SolidColor;
    if (clear == "Depth") m_Clear = CameraClearFlags::Depth;
    if (clear == "Nothing") m_Clear = CameraClearFlags::Nothing;
    if (auto it = f.find("backgroundColor"); it != f.end()) {
        if (it->is_string()) Color::TryParseHtmlString(it->get<std::string>(), m_Background);
        else if (it->is_array() && it->size() >= 3)
            m_Background = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                            it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
    }
    if (auto it = f.find("rect"); it != f.end() && it->is_array() && it->size() == 4)
        m_Rect = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
}

Component* Camera::CloneTo(GameObject& target) const {
    // The new component gets its own serial. Settings are copied one by one, so a field added to
    // the camera must be added here too or clones lose it.
    auto* c = target.AddComponent<Camera>();
    c->m_Orthographic = m_Orthographic;
    c->m_OrthoSize = m_OrthoSize;
    c->m_Fov = m_Fov;
    c->m_Near = m_Near;
    c->m_Far = m_Far;
    c->m_Depth = m_Depth;
    c->m_Clear = m_Clear;
    c->m_Background = m_Background;
    c->m_CullingMask = m_CullingMask;
    c->m_Rect = m_Rect;
    c->m_Target = m_Target;
    c->SetEnabled(Enabled());
    return c;
}

}  // namespace engine
