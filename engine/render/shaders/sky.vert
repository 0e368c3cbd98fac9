// The sky: horizontal bands across the viewport whose colours are worked out per vertex, so the
// pixels only interpolate (a full-screen gradient is the largest fill of a frame), tinted like the
// scene under water. The bands start a little below the horizon (uBottom, in normalised device
// coordinates): under it the ground covers the view, and what it leaves shows the clear of the frame,
// which is the colour of the horizon. Drawn from gl_VertexID alone, with no vertex buffer.
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform int uOrtho;
uniform int uBands;
uniform vec4 uTint;  // as in the scene shader
uniform float uBottom;
out vec4 vColor;
void main() {
    int band = gl_VertexID / 2;
    vec2 p = vec2(float(gl_VertexID % 2) * 2.0 - 1.0, mix(uBottom, 1.0, float(band) / float(uBands)));
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec3 dir = normalize(far.xyz - uCameraPos * far.w);
    float t = uOrtho == 1 ? 0.0 : dir.y;
    vec3 color = t >= 0.0 ? mix(uHorizon, uTop, sqrt(t)) : uHorizon * (1.0 + t * 0.35);
    vColor = vec4(mix(color, uTint.rgb, uTint.a), 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
