#pragma once
// Compiled GL programs for the annotated shaders: one program per shader name, both stages from the
// one file, and the active uniforms found once at link time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

struct GlUniform {
    std::string name;
    int location = -1;
    unsigned type = 0;  // GL type enum
    int property = -1;  // the material property read (for _X_ST: the texture _X)
    bool scaleOffset = false;
    int unit = -1;      // samplers: the texture unit
};

enum class GlBlend { Alpha, Additive };

struct GlProgram {
    unsigned id = 0;
    std::vector<GlUniform> material;  // uniforms named with a leading underscore, _X_ST included
    int model = -1, view = -1, projection = -1, fogColor = -1, fog = -1;
    GlBlend blend = GlBlend::Alpha;
    bool fallback = false;  // stands in for a missing shader: colours the material lacks read as white
};

class GlShaderCache {
public:
    ~GlShaderCache();
    // The program of a shader, compiled on first use. A shader without source or one that does not
    // compile draws with the fallback (its colour times its picture), logged once.
    const GlProgram& Get(const ShaderInfo& shader);
    // Builds a program from one annotated text; nothing (logged) when it does not compile or link.
    static std::unique_ptr<GlProgram> Build(const std::string& name, const std::string& source);
    void Clear();

private:
    struct Entry {
        std::unique_ptr<GlProgram> program;  // null: drawn with the fallback
        std::string source;                  // the text it was built from
        const std::string* from = nullptr;
        bool built = false;
    };
    std::map<std::string, Entry> m_Programs;
    std::unique_ptr<GlProgram> m_Fallback;
};

}  // namespace engine
