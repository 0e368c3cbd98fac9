// One triangle over the whole frame, from gl_VertexID alone, that stretches the 3D view drawn at a
// smaller size over it.
NOPERSPECTIVE out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
