// The stretched view: one filtered fetch per pixel, nothing else, which a software rasteriser runs
// on its fastest path.
NOPERSPECTIVE in vec2 vUv;
uniform sampler2D uView;
out vec4 fragColor;
void main() {
    fragColor = texture(uView, vUv);
}
