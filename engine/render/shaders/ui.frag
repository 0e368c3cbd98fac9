// The pixels of the UI painter: the atlas (font, icons, a white block for flat shapes) times the colour.
NOPERSPECTIVE in vec2 vUv;
NOPERSPECTIVE in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = texture(uAtlas, vUv) * vColor;
}
