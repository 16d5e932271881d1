//! shader "Custom/Actor/Lit"
// The skins: a colour lit by a key light from above, left and in front of the camera (which looks
// along +x both on the road and in the store's preview), a sky-and-ground ambient, a soft rim and a
// highlight whose strength is _Gloss. _Glow (0..1) lets a part shine in its own colour (eyes,
// lanterns, stars). tools/gen_actor_templates.py draws the skin icons with the same light.
uniform vec4 _Color;   //! color 1 1 1 1
uniform float _Gloss;  //! float 0
uniform float _Glow;   //! float 0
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
    vNormal = mat3(uModel) * aNormal;
    vDepth = -view.z;
    gl_Position = uProjection * view;
}
#endif

#ifdef FRAGMENT
in vec3 vNormal;
in float vDepth;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 l = normalize(vec3(-0.55, 0.70, 0.45));
    vec3 v = normalize(vec3(-1.0, 0.45, 0.0));
    vec3 h = normalize(l + v);
    float ambient = 0.40 + 0.14 * n.y;
    float diffuse = 0.66 * max(dot(n, l), 0.0);
    float rim = 0.30 * pow(1.0 - max(dot(n, v), 0.0), 3.0);
    float spec = _Gloss * pow(max(dot(n, h), 0.0), 24.0);
    vec3 lit = _Color.rgb * (ambient + diffuse) + vec3(spec) + rim * mix(_Color.rgb, vec3(1.0), 0.5);
    vec3 c = mix(lit, _Color.rgb, clamp(_Glow, 0.0, 1.0));
    float fog = uFog.z > 0.5 ? clamp((uFog.y - vDepth) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0) : 1.0;
    fragColor = vec4(mix(uFogColor.rgb, c, fog), 1.0);
}
#endif
