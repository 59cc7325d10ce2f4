#pragma once

namespace engine::gl_shaders {

// One triangle (pulled) or quad (instanced) per sphere, facing the eye and just large enough
// to cover the sphere's silhouette.
// Preceded by "#define PULLED" when spheres are fetched by vertex index instead of being
// fed as instance attributes, by "#define LABEL_FROM_PIXELS x": the diameter above which
// a sphere's number starts to show, and by "#define LABELS" in the variant with numbers.
inline constexpr const char* kSphereVertexBody = R"(
#ifdef PULLED
uniform samplerBuffer uSpheres;        // per sphere: local centre, radius
uniform usamplerBuffer uIds;           // per sphere: material | batch << 16
#else
layout(location = 0) in vec4 aSphereIn;
layout(location = 1) in uint aIdsIn;
#endif
uniform samplerBuffer uBatches;        // per batch: 3 rows of model-view, (scale, visible, 0, 0)
// Per material: colour and (gloss, label, glow, 0) as float bits, the cells of the number's
// first and second digits (see engine/render/digit_cells.h).
uniform usamplerBuffer uMaterials;
uniform int uMaterialCount;
uniform mat4 uProjection;
uniform float uViewportHeight;         // pixels
out vec3 vRay;
flat out vec4 vSphere;  // view-space centre, radius
// With numbers, the colour's alpha says how strongly the number shows, positive for white
// digits, negative for dark ones, and the label's place in the look holds the steepness of
// their edge (one digit): values that ride in slots already sent cost a software rasteriser
// less than new ones, whose setup for every triangle is on the calling thread.
flat out vec4 vColor;
flat out vec3 vLook;  // gloss, label, glow
#ifdef LABELS
flat out uvec4 vDigitFirst;   // the number's first (or only) digit
#ifdef TWO_DIGITS
flat out uvec4 vDigitSecond;  // its second digit
flat out vec4 vLabel;  // cells per face unit, left edge (cells), where the second digit starts, edge steepness
#endif
#endif
void main() {
#ifdef PULLED
    // Three vertices per sphere, fetched by index.
    int sphere = gl_VertexID / 3;
    vec4 aSphere = texelFetch(uSpheres, sphere);
    uint ids = texelFetch(uIds, sphere).r;
#else
    vec4 aSphere = aSphereIn;
    uint ids = aIdsIn;
#endif
    int b = int(ids >> 16u) * 4;
    vec4 extra = texelFetch(uBatches, b + 3);
    vec4 p = vec4(aSphere.xyz, 1.0);
    vec3 c = vec3(dot(texelFetch(uBatches, b), p), dot(texelFetch(uBatches, b + 1), p),
                  dot(texelFetch(uBatches, b + 2), p));
    float r = aSphere.w * extra.x;
    float d2 = dot(c, c);
    // Hidden batches, spheres behind the eye or around it: a point outside the clip volume.
    if (extra.y < 0.5 || c.z >= 0.0 || d2 <= r * r * 1.0001) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    float d = sqrt(d2);
    vec3 w = -c / d;
    vec3 up = abs(w.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 u = normalize(cross(up, w));
    vec3 v = cross(w, u);
    // Half-size of the silhouette cone where it crosses the centre's plane, plus a pixel's
    // worth of margin for the smoothed edge.
    float s = r * d / sqrt(d2 - r * r) * 1.04;
#ifdef PULLED
    // One triangle around the silhouette circle: its corners sit twice the radius out.
    int k = gl_VertexID - sphere * 3;
    vec2 corner = k == 0 ? vec2(0.0, 2.0) : (k == 1 ? vec2(-1.7320508, -1.0) : vec2(1.7320508, -1.0));
#else
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
#endif
    vec3 q = c + s * (corner.x * u + corner.y * v);
    vRay = q;
    vSphere = vec4(c, r);
    int m = clamp(int(ids & 0xFFFFu), 0, max(uMaterialCount - 1, 0)) * 4;
    vColor = uMaterialCount > 0 ? uintBitsToFloat(texelFetch(uMaterials, m)) : vec4(1.0, 0.0, 1.0, 1.0);
    vLook = uMaterialCount > 0 ? uintBitsToFloat(texelFetch(uMaterials, m + 1).xyz) : vec3(0.5, 0.0, 0.0);
#ifdef LABELS
    // What is the same across the sphere is found once per corner rather than per pixel.
    // A number reads from a 16-pixel sphere up; below that it fades out by 10 pixels.
    float diameterPixels = r / -c.z * uProjection[1][1] * uViewportHeight;
    float shown = vLook.y > 0.5 ? clamp((diameterPixels - LABEL_FROM_PIXELS) / 6.0, 0.0, 1.0) : 0.0;
    // The number is 1.2 face units high, two digits 1.0; each digit takes 7 columns, its 6
    // and a gap; the edge is smoothed over a pixel.
    vDigitFirst = texelFetch(uMaterials, m + 2);
#ifdef TWO_DIGITS
    vDigitSecond = texelFetch(uMaterials, m + 3);
    bool two = vLook.y > 9.5;
    float cell = (two ? 1.0 : 1.2) / 9.0;
    vLabel = vec4(1.0 / cell, two ? 7.0 : 3.5, two ? 7.0 : 1e6, cell * diameterPixels);
#else
    vLook.y = 1.2 / 9.0 * diameterPixels;
#endif
    // Dark digits on a light marble, white ones on a dark marble.
    float lum = dot(vColor.rgb, vec3(0.299, 0.587, 0.114));
    vColor.a = lum > 0.5 ? -0.95 * shown : 0.95 * shown;
#endif
    gl_Position = uProjection * vec4(q, 1.0);
}
)";

// Ray-sphere hit per pixel: exact normal and depth, so touching spheres cut each other
// correctly. Lighting is Blinn-Phong with a hemisphere ambient, a fill light, a rim and a
// cheap darkening where a sphere curves away towards its neighbours.
// Preceded by "#define LABELS" in the variant that writes numbers on faces. Software
// rasterisers run both sides of every branch, so the numbers' shading costs each pixel
// whether or not its sphere has a number: frames where no number can show use the variant
// without it.
inline constexpr const char* kSphereFragmentBody = R"(
in vec3 vRay;
flat in vec4 vSphere;
flat in vec4 vColor;
flat in vec3 vLook;
uniform vec2 uDepth;        // projection terms: clip z = uDepth.x * z + uDepth.y, clip w = -z
uniform bool uAntialias;    // edge coverage into alpha (alpha-to-coverage is on)
uniform vec3 uLight;        // view space, towards the key light
uniform vec3 uFill;         // view space, towards the fill light
out vec4 fragColor;

#ifdef LABELS
flat in uvec4 vDigitFirst;
#ifdef TWO_DIGITS
flat in uvec4 vDigitSecond;
flat in vec4 vLabel;
#endif

// Coverage of the sphere's number written flat towards the eye on the face, where `f` is the
// point of the face (-1..1 across the sphere, right and up). The digits' cells come with the
// sphere as bits and are blended like a bilinear texture, the edge found at half coverage
// and smoothed over a pixel: a software rasteriser pays a texture read on every pixel of
// every sphere (both sides of a branch run), and these few integer steps cost far less.
float LabelInk(vec2 f) {
    // Cells from the number's top left, moved half a cell down: the top left of the 2x2
    // stored cells around the point (with their empty border) and where it sits between them.
#ifdef TWO_DIGITS
    vec2 q = vec2(f.x, -f.y) * vLabel.x + vec2(vLabel.y, 5.0);
    bool second = q.x >= vLabel.z;
    q.x -= second ? 7.0 : 0.0;
    uvec4 digit = second ? vDigitSecond : vDigitFirst;
    float edge = vLabel.w;
#else
    vec2 q = vec2(f.x, -f.y) * (9.0 / 1.2) + vec2(3.5, 5.0);
    uvec4 digit = vDigitFirst;
    float edge = vLook.y;
#endif
    q = clamp(q, vec2(0.0), vec2(6.999, 9.999));
    ivec2 c = ivec2(q);
    vec2 t = q - vec2(c);
    int k = c.x >> 1;
    uint word = k == 0 ? digit.x : (k == 1 ? digit.y : (k == 2 ? digit.z : digit.w));
    // Signed from here: the words' top bits are clear, and a signed integer turns into a
    // float in one step where an unsigned one takes several.
    int x = int(word) >> (c.y + (c.x & 1) * 10);
    vec4 b = vec4(ivec4(x, x >> 10, x >> 1, x >> 11) & 1);
    float v = mix(mix(b.x, b.y, t.x), mix(b.z, b.w, t.x), t.y);
    return clamp((v - 0.5) * edge + 0.5, 0.0, 1.0);
}
#endif

void main() {
    vec3 dir = normalize(vRay);
    vec3 c = vSphere.xyz;
    float r = vSphere.w;
    float b = dot(dir, c);
    float disc = b * b - dot(c, c) + r * r;
    float coverage = 1.0;
    if (uAntialias) {
        // disc falls off linearly across the silhouette: one pixel of ramp.
        float w = max(fwidth(disc), 1e-12);
        coverage = clamp(0.5 + disc / w, 0.0, 1.0);
        if (coverage <= 0.0) discard;
    } else if (disc < 0.0) {
        discard;
    }
    float t = b - sqrt(max(disc, 0.0));
    vec3 p = dir * t;
    vec3 n = (p - c) / r;
    gl_FragDepth = 0.5 + 0.5 * (uDepth.x * p.z + uDepth.y) / (-p.z);

    float vGloss = vLook.x;
    vec3 v = -dir;
    float ndv = clamp(dot(n, v), 0.0, 1.0);
    vec3 base = vColor.rgb;
    float key = max((dot(n, uLight) + 0.25) / 1.25, 0.0);
    float fill = max(dot(n, uFill), 0.0);
    vec3 ambient = mix(vec3(0.22, 0.21, 0.24), vec3(0.46, 0.48, 0.54), 0.5 + 0.5 * n.y);
    float contact = mix(0.6, 1.0, smoothstep(0.0, 0.55, ndv));
    vec3 h = normalize(uLight + v);
    float shininess = mix(12.0, 140.0, vGloss);
    float specular = pow(max(dot(n, h), 0.0), shininess) * mix(0.12, 0.85, vGloss);
    float rim = pow(1.0 - ndv, 3.0) * mix(0.06, 0.28, vGloss);
    vec3 col = base * (ambient * contact + 0.72 * key + 0.18 * fill) + vec3(specular) +
               rim * vec3(0.85, 0.9, 1.0);
    // Glow: a bright halo towards the silhouette and a little light from within, so the
    // sphere stands out of a crowd of plainly lit ones whatever its colour.
    float glow = vLook.z;
    col = mix(col, base, glow * 0.3) + glow * pow(1.0 - ndv, 2.0) * vec3(0.9);
#ifdef LABELS
    // Unlit, so they stay crisp.
    vec3 ink = vColor.a > 0.0 ? vec3(1.0) : vec3(0.12, 0.13, 0.19);
    col = mix(col, ink, LabelInk(n.xy) * abs(vColor.a));
#endif
    fragColor = vec4(min(col, vec3(1.0)), coverage);
}
)";

}  // namespace engine::gl_shaders
