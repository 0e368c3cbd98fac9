// The quads of the UI painter, given in pixels with the origin at the top left.
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
// The UI is flat on the screen: its values need no perspective correction, which spares the
// rasteriser a multiply per value and pixel.
NOPERSPECTIVE out vec2 vUv;
NOPERSPECTIVE out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
