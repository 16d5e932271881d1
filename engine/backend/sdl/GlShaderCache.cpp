/*
 * Compiles annotated shader text into GL programs and keeps them by shader name. A lookup compares
 * the text with the one last built, rebuilds on a change, and hands out a shared fallback program
 * when there is no text or the build fails. Building also sorts the active uniforms into fixed
 * engine slots and a list of material properties, which the scene renderer walks for each draw.
 * Everything here needs a current GL context.
 */
#include "engine/backend/sdl/GlShaderCache.h"

#include <epoxy/gl.h>

#include <sstream>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Used where a material names a shader the folder does not hold: the colour times the picture times
// the vertex colour, so the object still shows.
constexpr const char* kFallbackSource = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    gl_Position = uProjection * uView * uModel * vec4(aPosition, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * _Color * vColor; }
#endif
)";

// Compiles one stage of a text that holds both, choosing it with a define. The version line is put
// in front since it must come first, so the source must not bring its own. The #line directive
// makes the driver's messages count from the source's first line. Returns 0 after logging a
// failure; otherwise the caller owns the shader.
unsigned Compile(GLenum stage, const std::string& name, const std::string& source) {
    std::string text = std::string("#version 330 core\n#define ") + (stage == GL_VERTEX_SHADER ? "VERTEX" : "FRAGMENT") +
                       "\n#line 1\n" + source;
    GLuint s = glCreateShader(stage);
    const char* p = text.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A "//! blend additive" note makes a shader add to what is behind instead of covering it.
GlBlend BlendOf(const std::string& source) {
    // For "//! blend additive" the words after the mark are "blend" and "additive". Other notes
    // are passed over, and a text without a match blends by alpha.
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        auto mark = line.find("//!");
        if (mark == std::string::npos) continue;
        std::istringstream note(line.substr(mark + 3));
        std::string word, mode;
        note >> word >> mode;
        if (word == "blend" && mode == "additive") return GlBlend::Additive;
    }
    return GlBlend::Alpha;
}

}  // namespace

GlShaderCache::~GlShaderCache() { Clear(); }

// Ends the life of each program that Get has returned, so no reference to one may be kept across
// this call.
void GlShaderCache::Clear() {
    for (auto& [n, e] : m_Programs)
        if (e.program && e.program->id) glDeleteProgram(e.program->id);
    m_Programs.clear();
    if (m_Fallback && m_Fallback->id) glDeleteProgram(m_Fallback->id);
    m_Fallback.reset();
}

std::unique_ptr<GlProgram> GlShaderCache::Build(const std::string& name, const std::string& source) {
    unsigned vs = Compile(GL_VERTEX_SHADER, name, source);
    // The fragment stage is not tried after a failed vertex stage, so one fault in shared text is
    // logged once instead of twice.
    unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, name, source) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return nullptr;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Must come before linking to have an effect. It puts the position at attribute 0 for shaders
    // that give no layout of their own.
    glBindAttribLocation(prog, 0, "aPosition");
    glLinkProgram(prog);
    // The linked program keeps what it needs; the attached shaders go away when the program is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(prog, sizeof log, nullptr, log);
        Log::Error("Shader " + name + " (link): " + log);
        glDeleteProgram(prog);
        return nullptr;
    }
    auto out = std::make_unique<GlProgram>();
    out->id = prog;
    out->blend = BlendOf(source);
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // glUniform1i below writes to the current program, so this one has to be in use while the
    // sampler units are assigned.
    glUseProgram(prog);
    for (GLint i = 0; i < count; ++i) {
        char buf[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
        std::string uname(buf, static_cast<size_t>(len));
        GLint loc = glGetUniformLocation(prog, uname.c_str());
        if (uname == "uModel") out->model = loc;
        else if (uname == "uView") out->view = loc;
        else if (uname == "uProjection") out->projection = loc;
        else if (uname == "uFogColor") out->fogColor = loc;
        else if (uname == "uFog") out->fog = loc;
        else if (!uname.empty() && uname[0] == '_') {
            GlUniform u{uname, loc, type};
            // "_MainTex_ST" is flagged and filed under the property "_MainTex", whose scale and
            // offset it receives. The length test leaves a uniform named just "_ST" an ordinary
            // property.
            u.scaleOffset = uname.size() > 3 && uname.compare(uname.size() - 3, 3, "_ST") == 0;
            u.property = ShaderProperty::ToID(u.scaleOffset ? uname.substr(0, uname.size() - 3) : uname);
            // Samplers keep one texture unit each for the program's life.
            if (type == GL_SAMPLER_2D) {
                u.unit = unit++;
                glUniform1i(loc, u.unit);
            }
            out->material.push_back(u);
        }
    }
    glUseProgram(0);
    return out;
}

// The reference holds until this shader's text changes or the cache is cleared. Get may leave no
// program in use, so call it before glUseProgram.
const GlProgram& GlShaderCache::Get(const ShaderInfo& shader) {
    Entry& e = m_Programs[shader.name];
    // The library hands out a new description when its folder is read again; build again only when
    // the text itself changed.
    bool same = e.built && (e.from == &shader.source ? e.source.size() == shader.source.size() : e.source == shader.source);
    // At an address already seen only the lengths are compared, which spares each draw a full
    // comparison; a new address gets the full one.
    if (!same) {
        if (e.program && e.program->id) glDeleteProgram(e.program->id);
        // Emptied before the build, so a missing or failing text leaves null here and the fallback
        // is used.
        e.program.reset();
        if (shader.source.empty()) Log::Warning("Shader " + shader.name + " not found; drawn with the fallback");
        else e.program = Build(shader.name, shader.source);
        e.source = shader.source;
        // Set after a failure too, so the same broken text is not compiled and logged again on
        // each draw.
        e.built = true;
    }
    // Updated even when nothing was rebuilt, so that the next call with this description takes the
    // short comparison.
    e.from = &shader.source;
    if (e.program) return *e.program;
    if (!m_Fallback) {
        m_Fallback = Build("Fallback", kFallbackSource);
        if (m_Fallback) m_Fallback->fallback = true;
    }
    // Its id is 0, which the scene renderer takes as a sign to skip the item.
    static const GlProgram none;
    return m_Fallback ? *m_Fallback : none;
}

}  // namespace engine
