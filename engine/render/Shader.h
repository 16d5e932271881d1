#pragma once
// What the engine knows of a shader without compiling it: its name, its properties with their defaults
// and where it draws (render queue). Shader files are GLSL under <assets>/shaders/*.glsl with both stages
// in one file (VERTEX / FRAGMENT defined by whoever compiles it) and "//!" annotations:
//     //! shader "Custom/Unlit/Color"
//     //! queue 3000                        (2000 opaque geometry when absent; 2500 and up draws blended)
//     uniform vec4 _Color;       //! color 1 1 1 1
//     uniform float _Snow;       //! float 0
//     uniform vec4 _Dir;         //! vector 0 1 0 0
//     uniform sampler2D _MainTex;          (a texture; its scale and offset go in vec4 _MainTex_ST)
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MaterialProperties.h"

namespace engine {

constexpr int kRenderQueueGeometry = 2000;
constexpr int kRenderQueueAlphaTest = 2450;
constexpr int kRenderQueueTransparent = 3000;
constexpr int kRenderQueueFirstTransparent = 2501;

struct ShaderInfo {
    std::string name;
    std::string file;   // empty for shaders known only by name
    std::string source; // the GLSL text
    int renderQueue = kRenderQueueGeometry;
    PropertySheet defaults;
    std::vector<std::string> propertyNames;  // in declaration order
    bool HasProperty(const std::string& property) const;
};

class ShaderLibrary {
public:
    // The shader of that name, read from the shaders folder of the asset root on first use. An unknown name
    // gives a shader with no declared properties (materials still carry whatever is set on them).
    static std::shared_ptr<const ShaderInfo> Find(const std::string& name);
    static bool Exists(const std::string& name);
    static std::vector<std::string> Names();
    // Parses one annotated GLSL text; false and a reason when it names no shader.
    static bool Parse(const std::string& source, ShaderInfo& out, std::string* error = nullptr);
    // Adds or replaces a shader (generated ones, tests).
    static void Register(ShaderInfo info);
    // Forgets everything; the folder is read again on the next Find.
    static void Reset();
};

}  // namespace engine
