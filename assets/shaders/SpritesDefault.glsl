//! shader "Sprites/Default"
//! queue 3000
// Sprites: the picture times the sprite colour (in the vertex colours) times _Color.
uniform vec4 _Color;  //! color 1 1 1 1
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
    vColor = aColor * _Color;
    gl_Position = uProjection * uView * uModel * vec4(aPosition, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, vUV) * vColor;
}
#endif
