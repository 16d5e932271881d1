//! shader "Custom/Stripe"
//! queue 3000
// The music line: a stripe in _StripeColor that shows up to _MaxHeight above its base (0 hidden, rising
// to 1.2 as it grows out of the road), fading towards its top.
uniform vec4 _StripeColor;  //! color 1 1 1 1
uniform float _MaxHeight;   //! float 0
uniform float _AlphaScale;  //! float 1

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
out float vHeight;
out vec2 vUV;
void main() {
    vHeight = aPosition.y;
    vUV = aUV;
    gl_Position = uProjection * uView * uModel * vec4(aPosition, 1.0);
}
#endif

#ifdef FRAGMENT
in float vHeight;
in vec2 vUV;
out vec4 fragColor;
void main() {
    if (vHeight > _MaxHeight) discard;
    float top = _MaxHeight > 0.0 ? clamp(1.0 - vHeight / _MaxHeight, 0.0, 1.0) : 0.0;
    fragColor = vec4(_StripeColor.rgb, _StripeColor.a * _AlphaScale * top);
}
#endif
