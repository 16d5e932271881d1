//! shader "Particles/Additive"
//! queue 3000
//! blend additive
// Particles: their picture times their vertex colour times _TintColor, added to what is behind.
uniform vec4 _TintColor;  //! color 0.5 0.5 0.5 0.5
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
void main() {
    vec4 c = 2.0 * vColor * _TintColor * texture(_MainTex, vUV);
    fragColor = vec4(c.rgb * c.a, c.a);
}
#endif
