/*
 * Holds a material's identity, shader and property values, and builds materials from JSON. A new
 * material starts from its shader's defaults, and later edits land in its own sheet and raise its
 * version, so a change can be noticed by comparing versions. FromJson uses the ordinary
 * constructor and setters, section by section, and hands the material out only once the whole
 * object has been read.
 */
#include "engine/render/Material.h"

#include <atomic>

#include <nlohmann/json.hpp>

namespace engine {
namespace {
uint32_t NextMaterialId() {
    static std::atomic<uint32_t> next{1};
    return next++;
}

// Fewer than n numbers are accepted, and the rest of out keeps what the caller put there, which is
// how defaults are supplied. After a failure out may be partly overwritten.
bool ReadFloats(const nlohmann::json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() > n) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace

// m_Shader is declared before m_Props, so it is already set when its defaults are copied; swapping
// the members would break this.
Material::Material(const std::string& shaderName, std::string name)
    : Asset(std::move(name)), m_Shader(ShaderLibrary::Find(shaderName)), m_Props(m_Shader->defaults), m_Id(NextMaterialId()) {}

// The version is not copied and starts at 0 again, so versions can be compared only between states
// of the same InstanceId.
Material::Material(const Material& source)
    : Asset(source), PropertyAccess<Material>(source), m_Shader(source.m_Shader), m_Props(source.m_Props),
      m_RenderQueue(source.m_RenderQueue), m_Id(NextMaterialId()) {}

std::shared_ptr<Material> Material::Instantiate() const {
    auto m = std::make_shared<Material>(*this);
    m->SetName(Name() + " (Instance)");
    return m;
}

void Material::SetShader(const std::string& shaderName) {
    m_Shader = ShaderLibrary::Find(shaderName);
    // The defaults go in first so that the overlaid old values win. Values the new shader does not
    // declare are kept too, and are there again if the shader is switched back.
    PropertySheet merged = m_Shader->defaults;
    merged.Overlay(m_Props);
    m_Props = std::move(merged);
    ++m_Version;
}

// Only the sheet is replaced, whole: properties missing from other disappear, while the shader and
// render queue stay.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    m_Props = other.m_Props;
    ++m_Version;
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, std::string name,
                                             const TextureResolver& textureByName, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Material> {
        if (error) *error = why;
        return nullptr;
    };
    if (!j.is_object()) return fail("a material is a JSON object");
    if (!j.contains("shader") || !j["shader"].is_string()) return fail("no \"shader\" name");
    auto m = std::make_shared<Material>(j["shader"].get<std::string>(), std::move(name));
    if (j.contains("renderQueue")) {
        if (!j["renderQueue"].is_number_integer()) return fail("\"renderQueue\" is not an integer");
        m->SetRenderQueue(j["renderQueue"].get<int>());
    }
    if (auto it = j.find("floats"); it != j.end()) {
        if (!it->is_object()) return fail("\"floats\" is not an object");
        for (auto& [k, v] : it->items()) {
            if (!v.is_number()) return fail("float " + k + " is not a number");
            m->SetFloat(k, v.get<float>());
        }
    }
    if (auto it = j.find("colors"); it != j.end()) {
        if (!it->is_object()) return fail("\"colors\" is not an object");
        for (auto& [k, v] : it->items()) {
            Color c = Color::White();
            if (v.is_string()) {
                if (!Color::TryParseHtmlString(v.get<std::string>(), c)) return fail("colour " + k + " does not parse");
            } else {
                float f[4] = {1, 1, 1, 1};
                // ReadFloats rejects more than four numbers and the size test fewer than three;
                // with exactly three, alpha stays 1.
                if (!ReadFloats(v, f, 4) || v.size() < 3) return fail("colour " + k + " is not 3 or 4 numbers");
                c = {f[0], f[1], f[2], f[3]};
            }
            m->SetColor(k, c);
        }
    }
    if (auto it = j.find("vectors"); it != j.end()) {
        if (!it->is_object()) return fail("\"vectors\" is not an object");
        for (auto& [k, v] : it->items()) {
            float f[4] = {0, 0, 0, 0};
            if (!ReadFloats(v, f, 4)) return fail("vector " + k + " is not up to 4 numbers");
            m->SetVector(k, {f[0], f[1], f[2], f[3]});
        }
    }
    if (auto it = j.find("textures"); it != j.end()) {
        if (!it->is_object()) return fail("\"textures\" is not an object");
        for (auto& [k, v] : it->items()) {
            std::string tex;
            // A short array changes only its leading components: a scale of [2] gives (2, 1).
            float off[2] = {0, 0}, scale[2] = {1, 1};
            if (v.is_string()) {
                tex = v.get<std::string>();
            } else if (v.is_object()) {
                if (v.contains("texture") && v["texture"].is_string()) tex = v["texture"].get<std::string>();
                if (v.contains("offset") && !ReadFloats(v["offset"], off, 2)) return fail("texture " + k + ": bad offset");
                if (v.contains("scale") && !ReadFloats(v["scale"], scale, 2)) return fail("texture " + k + ": bad scale");
            } else if (!v.is_null()) {
                return fail("texture " + k + " is neither a name nor an object");
            }
            // A null value, an empty name or a missing resolver still stores an empty texture,
            // replacing any default texture the shader had for that property.
            m->SetTexture(k, tex.empty() || !textureByName ? nullptr : textureByName(tex));
            m->SetTextureOffset(k, {off[0], off[1]});
            m->SetTextureScale(k, {scale[0], scale[1]});
        }
    }
    return m;
}

}  // namespace engine
