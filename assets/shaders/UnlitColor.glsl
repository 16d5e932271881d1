//! shader "Custom/Unlit/Color"
// Buildings and road pieces: a flat colour, with snow on the faces that look up. The snow shows by
// _Snow (0 none, 1 full) and flashes with the music.
uniform vec4 _Color;      //! color 1 1 1 1
uniform vec4 _SnowColor;  //! color 1 1 1 1
uniform float _Snow;      //! float 0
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
out vec3 vNormal;
out float vDepth;
void main() {
    vec4 view = uView * uModel * vec4(aPosition, 1.0);
    vNormal = normalize(mat3(uModel) * aNormal);
    vDepth = -view.z;
    gl_Position = uProjection * view;
}
#endif

#ifdef FRAGMENT
in vec3 vNormal;
in float vDepth;
out vec4 fragColor;
void main() {
    float up = clamp(vNormal.y, 0.0, 1.0);
    vec4 c = mix(_Color, _SnowColor, up * clamp(_Snow, 0.0, 1.0));
    float fog = uFog.z > 0.5 ? clamp((uFog.y - vDepth) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0) : 1.0;
    fragColor = vec4(mix(uFogColor.rgb, c.rgb, fog), c.a);
}
#endif
