//! shader "Custom_/EnssionCutOut"
//! queue 3000
// Backdrops and buildings with a picture and a glow picture; _AlphaScale fades the whole thing (the
// cross-fade between colour sets), texels fainter than _Cutoff are dropped.
uniform vec4 _Color;          //! color 1 1 1 1
uniform vec4 _EmissionColor;  //! color 0 0 0 1
uniform float _AlphaScale;    //! float 1
uniform float _Cutoff;        //! float 0.01
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _EmissionTex;
uniform vec4 _EmissionTex_ST;
uniform vec4 uFogColor;
uniform vec3 uFog;

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUV;
out vec2 vEmissionUV;
out float vDepth;
void main() {
    vec4 view = uView * uModel * vec4(aPosition, 1.0);
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vEmissionUV = aUV * _EmissionTex_ST.xy + _EmissionTex_ST.zw;
    vDepth = -view.z;
    gl_Position = uProjection * view;
}
#endif

#ifdef FRAGMENT
in vec2 vUV;
in vec2 vEmissionUV;
in float vDepth;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, vUV) * _Color;
    vec3 glow = texture(_EmissionTex, vEmissionUV).rgb * _EmissionColor.rgb;
    float alpha = base.a * _AlphaScale;
    if (alpha < _Cutoff) discard;
    float fog = uFog.z > 0.5 ? clamp((uFog.y - vDepth) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0) : 1.0;
    fragColor = vec4(mix(uFogColor.rgb, base.rgb, fog) + glow, alpha);
}
#endif
