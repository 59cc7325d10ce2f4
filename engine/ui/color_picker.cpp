/*
 * Keeps the picked colour as HSV and shows it through two generated textures, a saturation/value
 * square and a hue strip, each with a cursor. Build creates the child objects on Awake. A press or
 * drag reaches ColorPickerArea, which passes the canvas point to PickSaturationValue or PickHue;
 * those and the colour setters all end in SetHsv, which stores the state, refreshes the visuals
 * and may notify. HSV is the stored form because RGB would lose the hue of greys and black.
 */
#include "engine/ui/color_picker.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/image_store.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
constexpr int kSvSize = 32;
constexpr int kHueSize = 64;

// NaN is tested separately because std::clamp would let it through, and it would then reach the
// integer conversions.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

Hsv RgbToHsv(const glm::vec4& c) {
    float r = Clamp01(c.r), g = Clamp01(c.g), b = Clamp01(c.b);
    float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    Hsv out;
    out.v = mx;
    // Black has no largest channel to divide by, so its saturation is 0.
    out.s = mx > 0 ? d / mx : 0;
    out.a = Clamp01(c.a);
    if (d <= 0) {
        out.h = 0;
    } else if (mx == r) {
        // Adding 6 before fmod keeps the hue positive when blue exceeds green: (1, 0, 0.5) gives
        // -0.5 + 6 = 5.5, then 5.5 / 6, about 0.917.
        out.h = std::fmod((g - b) / d + 6.0f, 6.0f) / 6.0f;
    } else if (mx == g) {
        out.h = ((b - r) / d + 2.0f) / 6.0f;
    } else {
        out.h = ((r - g) / d + 4.0f) / 6.0f;
    }
    return out;
}

// The hue picks one of six sectors and f is the position within it. Hue 0.5 at full s and v gives
// h = 3, f = 0, p = 0 and q = 1, so case 3 returns (0, 1, 1), cyan.
glm::vec4 HsvToRgb(const Hsv& c) {
    float h = Clamp01(c.h) * 6.0f, s = Clamp01(c.s), v = Clamp01(c.v);
    // Hue 1 is the same red as hue 0. Left at 6 it would land in the default case with f = 0 and
    // come out magenta.
    if (h >= 6.0f) h = 0;
    int i = int(h);
    float f = h - float(i);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    glm::vec3 rgb;
    switch (i) {
        case 0: rgb = {v, t, p}; break;
        case 1: rgb = {q, v, p}; break;
        case 2: rgb = {p, v, t}; break;
        case 3: rgb = {p, q, v}; break;
        case 4: rgb = {t, p, v}; break;
        default: rgb = {v, p, q}; break;
    }
    return {rgb, Clamp01(c.a)};
}

void ColorPicker::Awake() { Build(); }

void ColorPicker::OnDestroy() {
    ImageStore& store = world().Get<ImageStore>();
    store.Release(svTexture_);
    store.Release(hueTexture_);
}

void ColorPicker::Build() {
    RectTransform::Of(gameObject());
    ImageStore& store = world().Get<ImageStore>();
    // The hue strip never changes: hue 0 (red) at the bottom rising to 1 (red again) at the top.
    std::vector<uint8_t> hue(size_t(kHueSize) * 4);
    // Row 0 is the top of the image, so the hue falls as y grows: about 0.992 in row 0 and 0.008
    // in row 63, each taken at the texel's centre.
    for (int y = 0; y < kHueSize; ++y) {
        glm::vec4 c = HsvToRgb({1.0f - (float(y) + 0.5f) / float(kHueSize), 1, 1, 1});
        for (int k = 0; k < 3; ++k) hue[size_t(y) * 4 + size_t(k)] = uint8_t(std::lround(c[k] * 255));
        hue[size_t(y) * 4 + 3] = 255;
    }
    hueTexture_ = store.Create("color picker hue", 1, kHueSize, std::move(hue));
    // Starts as opaque white; the RefreshVisuals call at the end of Build paints it, as builtHue_
    // begins at -1, which no clamped hue equals.
    svTexture_ = store.Create("color picker sv", kSvSize, kSvSize, std::vector<uint8_t>(size_t(kSvSize) * kSvSize * 4, 255));

    auto part = [&](const char* name, glm::vec2 lo, glm::vec2 hi) -> GameObject& {
        GameObject& go = CreateUiObject(world(), name, &transform());
        go.GetComponent<RectTransform>()->Stretch();
        go.GetComponent<RectTransform>()->SetAnchors(lo, hi);
        return go;
    };
    // With the strip at 0.14 and the gap at 0.04, the square covers 0 to 0.82 of the width and the
    // strip 0.86 to 1.
    GameObject& sv = part("SV", {0, 0}, {1 - kHueWidth - kGap, 1});
    Image& svImg = sv.AddComponent<Image>();
    // Sample texel centres so the corners show the exact extreme colours.
    Sprite svSprite = Sprite::FromTexture(store, svTexture_);
    svSprite.uvMin = glm::vec2(0.5f / kSvSize);
    svSprite.uvMax = glm::vec2(1.0f - 0.5f / kSvSize);
    svImg.SetSprite(svSprite);
    sv.AddComponent<ColorPickerArea>(*this, ColorPickerArea::Kind::SaturationValue);
    svImage_ = &svImg;

    GameObject& hueGo = part("Hue", {1 - kHueWidth, 0}, {1, 1});
    Image& hueImg = hueGo.AddComponent<Image>();
    Sprite hueSprite = Sprite::FromTexture(store, hueTexture_);
    hueSprite.uvMin.y = 0.5f / kHueSize;
    hueSprite.uvMax.y = 1.0f - 0.5f / kHueSize;
    hueImg.SetSprite(hueSprite);
    hueGo.AddComponent<ColorPickerArea>(*this, ColorPickerArea::Kind::Hue);
    hueImage_ = &hueImg;

    GameObject& svc = CreateUiObject(world(), "Cursor", &sv.transform());
    svc.GetComponent<RectTransform>()->SetSizeDelta({28, 28});
    Image& svcImg = svc.AddComponent<Image>();
    // Both cursors give up raycasts because the ColorPickerArea that handles presses sits on their
    // parent.
    svcImg.raycastTarget = false;
    svCursor_ = &svcImg;

    GameObject& hc = CreateUiObject(world(), "Cursor", &hueGo.transform());
    RectTransform& hcr = *hc.GetComponent<RectTransform>();
    hcr.SetAnchors({0, 0.5f}, {1, 0.5f});
    hcr.SetSizeDelta({12, 10});
    Image& hcImg = hc.AddComponent<Image>();
    hcImg.raycastTarget = false;
    hueCursor_ = &hcImg;

    RefreshVisuals(true);
}

// The square is repainted only for a hue it does not already show, while the cursors are placed on
// every call.
void ColorPicker::RefreshVisuals(bool hueChanged) {
    if (hueChanged && builtHue_ != hsv_.h) {
        std::vector<uint8_t> px(size_t(kSvSize) * kSvSize * 4);
        for (int y = 0; y < kSvSize; ++y) {
            float v = 1.0f - float(y) / float(kSvSize - 1);  // top row is full value
            for (int x = 0; x < kSvSize; ++x) {
                // Dividing by size - 1 makes the edge texels exact extremes: x = 0 is saturation 0
                // and x = 31 is saturation 1.
                glm::vec4 c = HsvToRgb({hsv_.h, float(x) / float(kSvSize - 1), v, 1});
                size_t i = (size_t(y) * kSvSize + size_t(x)) * 4;
                for (int k = 0; k < 3; ++k) px[i + size_t(k)] = uint8_t(std::lround(c[k] * 255));
                px[i + 3] = 255;
            }
        }
        // Before Awake there is no texture yet: the hue is drawn once it is built.
        if (world().Get<ImageStore>().Update(svTexture_, kSvSize, kSvSize, std::move(px))) builtHue_ = hsv_.h;
    }
    if (Image* c = svCursor_.Get()) {
        RectTransform& rt = c->rectTransform();
        // Saturation and value serve directly as anchor fractions of the square, so the cursor
        // keeps its place when the square is resized.
        rt.SetAnchors({hsv_.s, hsv_.v}, {hsv_.s, hsv_.v});
        rt.SetAnchoredPosition({0, 0});
        // Dark on light colours, light on dark ones, so the cursor stays visible.
        c->SetColor(hsv_.v > 0.6f && hsv_.s < 0.5f ? glm::vec4(0.1f, 0.1f, 0.1f, 1) : glm::vec4(1.0f));
    }
    if (Image* c = hueCursor_.Get()) {
        RectTransform& rt = c->rectTransform();
        rt.SetAnchors({0, hsv_.h}, {1, hsv_.h});
        rt.SetAnchoredPosition({0, 0});
    }
}

void ColorPicker::SetHsv(const Hsv& in, bool notify) {
    Hsv h{Clamp01(in.h), Clamp01(in.s), Clamp01(in.v), Clamp01(in.a)};
    if (h.h >= 1) h.h = 0;
    glm::vec4 before = color();
    bool hueChanged = h.h != hsv_.h;
    hsv_ = h;
    RefreshVisuals(hueChanged);
    // Compares the resulting colours, not the HSV values: changing the hue of a pure grey moves
    // the strip's cursor and repaints the square but raises nothing.
    if (notify && color() != before) onColorChanged.Emit(color());
}

void ColorPicker::SetColor(const glm::vec4& rgba) {
    Hsv h = RgbToHsv(rgba);
    // Greys and black carry no hue (or saturation): keep the ones shown.
    if (h.s == 0) h.h = hsv_.h;
    // Keeping the saturation for black leaves the cursor in its column: after (0, 0, 0) only the
    // value drops to 0.
    if (h.v == 0) h.s = hsv_.s;
    SetHsv(h, true);
}

void ColorPicker::SetColorWithoutNotify(const glm::vec4& rgba) {
    Hsv h = RgbToHsv(rgba);
    if (h.s == 0) h.h = hsv_.h;
    if (h.v == 0) h.s = hsv_.s;
    SetHsv(h, false);
}

// Turns the point into fractions of the square's rectangle: with min.x = -100 and width 200, a
// local x of 50 gives saturation 0.75. Points outside are clamped, so a drag past the edge stays
// on it. An empty rectangle is ignored, as it would mean dividing by zero.
void ColorPicker::PickSaturationValue(glm::vec2 canvasPoint) {
    Image* img = svImage_.Get();
    if (!img) return;
    RectTransform& rt = img->rectTransform();
    glm::vec2 l = rt.CanvasToLocal(canvasPoint);
    const UiRect& r = rt.rect();
    if (r.size.x <= 0 || r.size.y <= 0) return;
    Hsv h = hsv_;
    h.s = Clamp01((l.x - r.min.x) / r.size.x);
    h.v = Clamp01((l.y - r.min.y) / r.size.y);
    SetHsv(h, true);
}

void ColorPicker::PickHue(glm::vec2 canvasPoint) {
    Image* img = hueImage_.Get();
    if (!img) return;
    RectTransform& rt = img->rectTransform();
    glm::vec2 l = rt.CanvasToLocal(canvasPoint);
    const UiRect& r = rt.rect();
    if (r.size.y <= 0) return;
    // The hue is capped just below 1 because SetHsv wraps 1 to 0, which would throw the cursor
    // from the top of the strip to the bottom.
    Hsv h = hsv_;
    // Red at the bottom, through the hues, back to red at the top.
    h.h = std::min(Clamp01((l.y - r.min.y) / r.size.y), 0.9999f);
    SetHsv(h, true);
}

// The picker is held by handle and checked on each event, so input is dropped when it is gone or
// disabled.
void ColorPickerArea::Pick(const PointerEventData& e) {
    ColorPicker* p = picker_.Get();
    if (!p || !p->isActiveAndEnabled()) return;
    if (kind_ == Kind::SaturationValue) {
        p->PickSaturationValue(e.canvasPosition);
    } else {
        p->PickHue(e.canvasPosition);
    }
}

}  // namespace engine
