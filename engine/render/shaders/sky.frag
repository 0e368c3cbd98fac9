// The pixels of the sky take the colour interpolated between its bands.
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
