//! shader "Custom/Sky"
//! queue 1000
// The sky behind everything: its picture tinted by _TintColor, which fades with the colour sets.
uniform vec4 _TintColor;  //! color 0.5 0.5 0.5 1
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUV;
void main() {
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vec4 p = uProjection * mat4(mat3(uView)) * vec4(aPosition, 1.0);
    if (uProjection[3][3] == 1.0) {
        // An orthographic view sees the box flat and only as big as it is: blown up, it covers the
        // screen, and the picture spans the screen from bottom to top.
        p = uProjection * mat4(mat3(uView)) * vec4(aPosition * 1.0e4, 1.0);
        vUV = (p.xy * 0.5 + 0.5) * _MainTex_ST.xy + _MainTex_ST.zw;
        p.w = 1.0;
    }
    // Drawn at the far plane whatever its size.
    gl_Position = p.xyww;
}
#endif

#ifdef FRAGMENT
in vec2 vUV;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUV) * _TintColor * 2.0;
}
#endif
