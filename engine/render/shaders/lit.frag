// The fragment stage of the scene shader: applies the main texture, the light cookie and the fog and
// tint blend worked out per vertex (the variants as in lit.vert).
#if defined(WITH_TEXTURE)
in vec2 vUv;
in vec4 vLit;
in vec3 vSun;
in vec4 vHaze;
in vec2 vCookieUv;
#elif defined(WITH_COOKIE)
in vec4 vBase;
in vec3 vSun;
in vec2 vCookieUv;
#elif defined(WITH_WAVES)
in vec4 vColor;
#else
flat in vec4 vColor;
#endif
uniform sampler2D uMainTex;
uniform sampler2D uCookie;
out vec4 fragColor;
void main() {
#if !defined(WITH_TEXTURE) && !defined(WITH_COOKIE)
    fragColor = vColor;
    return;
#elif !defined(WITH_TEXTURE)
    fragColor = vec4(vBase.rgb + vSun * texture(uCookie, vCookieUv).r, vBase.a);
#else
#ifdef WITH_COOKIE
    vec3 sun = vSun * (texture(uCookie, vCookieUv).r * 1.6);
#else
    vec3 sun = vSun;
#endif
    vec4 color = vec4(vLit.rgb + sun, vLit.a);
#ifdef WITH_TEXTURE
    color *= texture(uMainTex, vUv);
#endif
    fragColor = vec4(color.rgb * vHaze.a + vHaze.rgb, color.a);
#endif
}
