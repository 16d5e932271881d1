//! shader "Custom/Platform"
//! queue 3000
// Platforms share one material; each layer's look travels in its vertex colours. Every colour channel
// packs two 8-bit values, primary * 256 + secondary, divided by 65535, and alpha is the layer's alpha.
// The primary colour tints the picture, the secondary glows on top of it.
uniform vec4 _Color;           //! color 1 1 1 1
uniform float _EmissionScale;  //! float 1
uniform float _AlphaScale;     //! float 1
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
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
out vec3 vPrimary;
out vec3 vSecondary;
out float vAlpha;
out float vDepth;
void main() {
    vec3 pair = floor(aColor.rgb * 65535.0 + 0.5);
    vec3 hi = floor(pair / 256.0);
    vPrimary = hi / 255.0;
    vSecondary = (pair - hi * 256.0) / 255.0;
    vAlpha = aColor.a;
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vec4 view = uView * uModel * vec4(aPosition, 1.0);
    vDepth = -view.z;
    gl_Position = uProjection * view;
}
#endif

#ifdef FRAGMENT
in vec2 vUV;
in vec3 vPrimary;
in vec3 vSecondary;
in float vAlpha;
in float vDepth;
out vec4 fragColor;
void main() {
    vec4 tex = texture(_MainTex, vUV);
    vec3 rgb = tex.rgb * vPrimary * _Color.rgb + vSecondary * tex.a * _EmissionScale;
    float fog = uFog.z > 0.5 ? clamp((uFog.y - vDepth) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0) : 1.0;
    fragColor = vec4(mix(uFogColor.rgb, rgb, fog), tex.a * vAlpha * _Color.a * _AlphaScale);
}
#endif
