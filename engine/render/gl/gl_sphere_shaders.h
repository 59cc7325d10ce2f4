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
uniform samplerBuffer uMaterials;      // per material: colour, (gloss, label, glow, 0)
uniform int uMaterialCount;
uniform mat4 uProjection;
uniform float uViewportHeight;         // pixels
out vec3 vRay;
flat out vec4 vSphere;  // view-space centre, radius
flat out vec4 vColor;
flat out vec3 vLook;  // gloss, label, glow
flat out float vLabelShown;  // how much of the label to show: fades out on small spheres
#ifdef LABELS
// The digits 0-9, each 6 cells wide and 9 high:
//   .####. ..##.. .####. .####. ...##. ###### ..###. ###### .####. .####.
//   ##..## .###.. ##..## ##..## ..###. ##.... .##... ....## ##..## ##..##
//   ##..## ####.. ....## ....## .####. ##.... ##.... ...##. ##..## ##..##
//   ##..## ..##.. ...##. ...##. ##.##. #####. #####. ...##. .####. ##..##
//   ##..## ..##.. ..##.. ..###. ##.##. ....## ##..## ..##.. ##..## .#####
//   ##..## ..##.. .##... ....## ###### ....## ##..## ..##.. ##..## ....##
//   ##..## ..##.. ##.... ....## ...##. ....## ##..## .##... ##..## ....##
//   ##..## ..##.. ##.... ##..## ...##. ##..## ##..## .##... ##..## ...##.
//   .####. ###### ###### .####. ...##. .####. .####. .##... .####. .###..
// stored with an empty cell round each: 11 rows of 8 bits (bit c of a row is column c),
// rows 3k to 3k+3 in word k, so that any two neighbouring rows share a word.
const uvec4 kDigitCells[10] = uvec4[](
    uvec4(1717976064u, 1717986918u, 1013343846u, 60u),
    uvec4(505157632u, 404232222u, 2115508248u, 126u),
    uvec4(1617312768u, 202911840u, 2114323980u, 126u),
    uvec4(1617312768u, 1614295136u, 1013342304u, 60u),
    uvec4(1010315264u, 2117482044u, 808464510u, 48u),
    uvec4(101088768u, 1616920070u, 1013342304u, 60u),
    uvec4(101464064u, 1717976582u, 1013343846u, 60u),
    uvec4(811630080u, 404238384u, 202116120u, 12u),
    uvec4(1717976064u, 1717976166u, 1013343846u, 60u),
    uvec4(1717976064u, 1618765414u, 472932448u, 28u)
);
flat out uvec4 vDigitFirst;   // the number's first (or only) digit
flat out uvec4 vDigitSecond;  // its second digit
flat out vec3 vLabelCells;    // cells per face unit, cells across the number, pixels per cell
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
    int m = clamp(int(ids & 0xFFFFu), 0, max(uMaterialCount - 1, 0)) * 2;
    vColor = uMaterialCount > 0 ? texelFetch(uMaterials, m) : vec4(1.0, 0.0, 1.0, 1.0);
    vLook = uMaterialCount > 0 ? texelFetch(uMaterials, m + 1).xyz : vec3(0.5, 0.0, 0.0);
    // A number reads from a 16-pixel sphere up; below that it fades out by 10 pixels.
    float diameterPixels = r / -c.z * uProjection[1][1] * uViewportHeight;
    vLabelShown = vLook.y > 0.5 ? clamp((diameterPixels - LABEL_FROM_PIXELS) / 6.0, 0.0, 1.0) : 0.0;
#ifdef LABELS
    // What is the same across the sphere is found once per corner rather than per pixel.
    int value = clamp(int(vLook.y + 0.5), 0, 99);
    bool two = value >= 10;
    int first = two ? value / 10 : value;
    vDigitFirst = kDigitCells[first];
    vDigitSecond = kDigitCells[two ? value - first * 10 : first];
    float cell = (two ? 1.0 : 1.2) / 9.0;  // face units: the number is 1.2 high, two digits 1.0
    vLabelCells = vec3(1.0 / cell, two ? 14.0 : 7.0, 0.5 * cell * diameterPixels);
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
flat in float vLabelShown;
uniform vec2 uDepth;        // projection terms: clip z = uDepth.x * z + uDepth.y, clip w = -z
uniform bool uAntialias;    // edge coverage into alpha (alpha-to-coverage is on)
uniform vec3 uLight;        // view space, towards the key light
uniform vec3 uFill;         // view space, towards the fill light
out vec4 fragColor;

#ifdef LABELS
flat in uvec4 vDigitFirst;
flat in uvec4 vDigitSecond;
flat in vec3 vLabelCells;

// Coverage of the sphere's number written flat towards the eye on the face, where `f` is the
// point of the face (-1..1 across the sphere, right and up). The digits' cells come with the
// sphere as bits and are blended like a bilinear texture, the edge found at half coverage
// and smoothed over a pixel: a software rasteriser pays a texture read on every pixel of
// every sphere (both sides of a branch run), and these few integer steps cost far less.
float LabelInk(vec2 f) {
    // Cells from the number's top left; each digit takes 7 columns, its 6 and a gap.
    vec2 q = vec2(f.x, -f.y) * vLabelCells.x + vec2(0.5 * vLabelCells.y, 4.5);
    bool second = q.x >= 7.0 && vLabelCells.y > 7.5;
    q.x -= second ? 7.0 : 0.0;
    // The top left of the 2x2 stored cells around the point, and where it sits between them.
    q = clamp(q + vec2(0.0, 0.5), vec2(0.0), vec2(6.999, 9.999));
    vec2 t = fract(q);
    ivec2 c = ivec2(q);
    int k = c.y / 3;
    uvec4 digit = second ? vDigitSecond : vDigitFirst;
    uint word = k == 0 ? digit.x : (k == 1 ? digit.y : (k == 2 ? digit.z : digit.w));
    uint x = word >> uint((c.y - 3 * k) * 8 + c.x);
    vec4 b = vec4(uvec4(x, x >> 1u, x >> 8u, x >> 9u) & 1u);
    float v = mix(mix(b.x, b.y, t.x), mix(b.z, b.w, t.x), t.y);
    return clamp((v - 0.5) * 2.0 * vLabelCells.z + 0.5, 0.0, 1.0);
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
    if (vLabelShown > 0.0) {
        // Dark digits on a light marble, white ones on a dark marble; unlit, so they stay crisp.
        float lum = dot(base, vec3(0.299, 0.587, 0.114));
        vec3 ink = lum > 0.5 ? vec3(0.12, 0.13, 0.19) : vec3(1.0);
        col = mix(col, ink, LabelInk(n.xy) * vLabelShown * 0.95);
    }
#endif
    fragColor = vec4(min(col, vec3(1.0)), coverage);
}
)";

}  // namespace engine::gl_shaders
