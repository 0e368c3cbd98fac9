// The vertex stage of the scene shader. Lighting is worked out per vertex: every face has its own flat
// normal, so per vertex is per face, and the fragment stage stays cheap for software rasterisers (it
// only applies the textures, the light cookie and the fog factor).
//
// Built in eight variants by the defines WITH_TEXTURE (a main texture), WITH_COOKIE (the light
// cookie) and WITH_WAVES (the waves of water), so no pixel pays for a texture fetch it does not use
// and no vertex for waves it does not have: a software rasteriser works through both sides of a
// branch, taken or not.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uTime;
uniform int uShading;  // 0 lit, 1 unlit, 2 water (drawn by the variant with waves)
uniform vec4 uColor;
uniform vec2 uTexScale;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uEmission;
uniform int uFog;
uniform vec2 uFogRange;
uniform vec3 uLightRight;
uniform vec3 uLightUp;
uniform float uCookieSize;
uniform vec3 uFogColor;
uniform vec4 uTint;  // the underwater tint over everything (alpha: its strength), 0 for none
#if defined(WITH_TEXTURE)
out vec2 vUv;
out vec4 vLit;   // colour lit by the ambient light (alpha: opacity)
out vec3 vSun;   // colour lit by the sun, scaled by the cookie per pixel
out vec4 vHaze;  // fog and tint as one blend: colour * vHaze.a + vHaze.rgb
out vec2 vCookieUv;
#elif defined(WITH_COOKIE)
// Without a texture the fog and tint are applied per vertex to both parts, so a pixel interpolates
// fewer values and only adds the sun through the cookie.
out vec4 vBase;  // ambient-lit colour through the fog and tint (alpha: opacity)
out vec3 vSun;   // sun-lit colour through the fog and tint, scaled by the cookie per pixel
out vec2 vCookieUv;
#elif defined(WITH_WAVES)
// Plain surfaces get their final colour per vertex (fog included): the pixels only interpolate.
out vec4 vColor;
#else
// Every face has its own normal, so a plain face is one colour but for the fog: it takes its
// colour from one corner, which spares the rasteriser an interpolated value per pixel. Faces are
// small on screen where the fog changes, so fog per face looks the same.
flat out vec4 vColor;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPos, 1.0);
    // Models are rotated and scaled (no shear): dividing by the squared axis scales gives the
    // inverse-transpose without inverting a matrix per vertex.
    mat3 m3 = mat3(model);
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 n = normalize(m3 * (aNormal / max(s2, vec3(1e-8))));
    vec4 color = uColor * aColor * aTint;
#ifdef WITH_WAVES
    {
        // Two crossing wave trains; the normal follows their slopes.
        float k1 = 0.35, k2 = 0.23, a = 0.25;
        float p1 = world.x * k1 + uTime * 1.3, p2 = world.z * k2 + uTime * 0.9;
        world.y += a * (sin(p1) + cos(p2));
        n = normalize(vec3(-a * k1 * cos(p1), 1.0, a * k2 * sin(p2)));
        vec3 toEye = normalize(uCameraPos - world.xyz);
        float facing = abs(dot(toEye, n));
        color.rgb = mix(color.rgb * 1.25, color.rgb * 0.7, facing);
        vec3 h = normalize(toEye - uLightDir);
        color.rgb += uLightColor * pow(max(dot(n, h), 0.0), 60.0) * 0.8;
    }
#endif
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec4 lit;
    vec3 sun;
    if (uShading == 1) {
        lit = color;
        sun = vec3(0.0);
    } else {
        lit = vec4(color.rgb * mix(uAmbient, vec3(1.0), uEmission), color.a);
        sun = color.rgb * uLightColor * diffuse * (1.0 - uEmission);
    }
    float dist = length(world.xyz - uCameraPos);
    float fog = uFog == 1 ? clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) : 0.0;
    // Fog, then the tint on top: mix(mix(c, fogColor, fog), tint, t) = c * keep + add. Folding the tint
    // in here spares a blended full-screen pass (and blending it over transparent surfaces gives the
    // same result, as the blend is linear).
    float keep = (1.0 - fog) * (1.0 - uTint.a);
    vec3 add = uFogColor * (fog * (1.0 - uTint.a)) + uTint.rgb * uTint.a;
#if defined(WITH_TEXTURE)
    vLit = lit;
    vSun = sun;
    vHaze = vec4(add, keep);
    vUv = aUv * uTexScale;
    vCookieUv = vec2(dot(world.xyz, uLightRight), dot(world.xyz, uLightUp)) / uCookieSize;
#elif defined(WITH_COOKIE)
    vBase = vec4(lit.rgb * keep + add, lit.a);
    vSun = sun * (1.6 * keep);
    vCookieUv = vec2(dot(world.xyz, uLightRight), dot(world.xyz, uLightUp)) / uCookieSize;
#else
    vColor = vec4((lit.rgb + sun) * keep + add, lit.a);
#endif
    gl_Position = uViewProj * world;
}
