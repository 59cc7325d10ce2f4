/*
 * Turns a sprite and a set of display options into textured, tinted quads for a rectangle. The
 * setters compare before storing, so only a real change marks the graphic dirty. Populate fits the
 * rectangle through DrawnRect, then picks the nine-slice path, the fill path or one plain quad. In
 * all of them y points up while texture v runs down, so the larger v belongs to the lower edge.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetSprite(const Sprite& s) {
    if (s == sprite_) return;
    sprite_ = s;
    SetDirty();
}
void Image::SetType(Type t) {
    if (t == type_) return;
    type_ = t;
    SetDirty();
}
void Image::SetFillMethod(FillMethod m) {
    if (m == fillMethod_) return;
    fillMethod_ = m;
    SetDirty();
}
void Image::SetFillAmount(float amount) {
    // clamp would let a NaN through, and since a NaN never equals anything, the check below would
    // then mark the image dirty on every call. Otherwise 1.7 becomes 1 and -0.2 becomes 0.
    float a = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (a == fillAmount_) return;
    fillAmount_ = a;
    SetDirty();
}
void Image::SetFillOrigin(int origin) {
    if (origin == fillOrigin_) return;
    fillOrigin_ = origin;
    SetDirty();
}
void Image::SetFillClockwise(bool clockwise) {
    if (clockwise == fillClockwise_) return;
    fillClockwise_ = clockwise;
    SetDirty();
}
void Image::SetPreserveAspect(bool keep) {
    if (keep == preserveAspect_) return;
    preserveAspect_ = keep;
    SetDirty();
}
void Image::SetFillCenter(bool fill) {
    if (fill == fillCenter_) return;
    fillCenter_ = fill;
    SetDirty();
}

void Image::SetNativeSize() {
    if (!sprite_.valid()) return;
    RectTransform& rt = rectTransform();
    // The anchors are brought together first, so that the size delta is the whole size and not an
    // addition to a stretched span.
    rt.SetAnchorMax(rt.anchorMin());
    rt.SetSizeDelta(sprite_.nativeSize());
}

glm::vec2 Image::PreferredSize(World&) const {
    // No real size is negative, so callers can tell this from a sprite's size.
    if (!sprite_.valid()) return {-1, -1};
    return sprite_.nativeSize();
}

UiRect Image::DrawnRect(const UiRect& rect) const {
    // Sliced images always take the whole rectangle. Empty rectangles leave here too, before the
    // divisions below.
    if (!preserveAspect_ || !sprite_.valid() || type_ == Type::Sliced || rect.size.x <= 0 || rect.size.y <= 0) return rect;
    float spriteAspect = sprite_.size.x / sprite_.size.y;
    float rectAspect = rect.size.x / rect.size.y;
    UiRect r = rect;
    // Shrink one side; the pivot stays put, as when a picture is fitted about its anchor.
    glm::vec2 pivot = rect.size.x > 0 && rect.size.y > 0 ? -rect.min / rect.size : glm::vec2(0.5f);
    // Coordinates are relative to the pivot, so -min / size is the pivot as a fraction. A 200x100
    // sprite (aspect 2) in a 100x100 rectangle gets height 100 / 2 = 50, and with a centred pivot
    // min.y goes from -50 to -25.
    if (spriteAspect > rectAspect) {
        r.size.y = rect.size.x / spriteAspect;
        r.min.y = rect.min.y + (rect.size.y - r.size.y) * pivot.y;
    } else {
        r.size.x = rect.size.y * spriteAspect;
        r.min.x = rect.min.x + (rect.size.x - r.size.x) * pivot.x;
    }
    return r;
}

void Image::Populate(const PopulateContext&, const UiRect& rect, std::vector<DrawQuad>& out) const {
    glm::vec4 color = finalColor();
    UiRect r = DrawnRect(rect);
    // A sliced image without a border ends up as one plain quad, where fillCenter_ plays no part.
    if (type_ == Type::Sliced && sprite_.valid() && sprite_.border != glm::vec4(0.0f)) {
        PopulateSliced(r, color, out);
    } else if (type_ == Type::Filled) {
        PopulateFilled(r, color, out);
    } else {
        out.push_back(DrawQuad::Rect(r.min, r.max(), color, sprite_.texture, sprite_.uvMin, sprite_.uvMax));
    }
}

void Image::PopulateSliced(const UiRect& r, glm::vec4 color, std::vector<DrawQuad>& out) const {
    float ppu = sprite_.pixelsPerUnit > 0 ? sprite_.pixelsPerUnit : 1.0f;
    // Border widths in canvas units, shrunk together when the rectangle is smaller than them.
    glm::vec4 b = sprite_.border / ppu;  // left, bottom, right, top
    // Each axis shrinks on its own. Borders of 30 and 30 in a width of 40 give sx = 40 / 60, so
    // each becomes 20 and the middle column has no width left.
    float sx = b.x + b.z > r.size.x && b.x + b.z > 0 ? r.size.x / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > r.size.y && b.y + b.w > 0 ? r.size.y / (b.y + b.w) : 1.0f;
    float xs[4] = {r.min.x, r.min.x + b.x * sx, r.max().x - b.z * sx, r.max().x};
    float ys[4] = {r.min.y, r.min.y + b.y * sy, r.max().y - b.w * sy, r.max().y};
    glm::vec2 uvSize = sprite_.uvMax - sprite_.uvMin;
    // Borders as fractions of the sprite, scaled below to its own part of the texture. They ignore
    // sx and sy, so a shrunk border squeezes its picture instead of cropping it.
    glm::vec4 bu = sprite_.border / glm::vec4(sprite_.size.x, sprite_.size.y, sprite_.size.x, sprite_.size.y);
    float us[4] = {sprite_.uvMin.x, sprite_.uvMin.x + bu.x * uvSize.x, sprite_.uvMax.x - bu.z * uvSize.x, sprite_.uvMax.x};
    // v runs top-down: row 0 of the slices is the bottom, at uvMax.y.
    float vs[4] = {sprite_.uvMax.y, sprite_.uvMax.y - bu.y * uvSize.y, sprite_.uvMin.y + bu.w * uvSize.y, sprite_.uvMin.y};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter_) continue;
            // A zero border, or borders that meet in the middle, leave cells without area.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            out.push_back(DrawQuad::Rect({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, color, sprite_.texture, {us[x], vs[y + 1]},
                                         {us[x + 1], vs[y]}));
        }
    }
}

void Image::PopulateFilled(const UiRect& r, glm::vec4 color, std::vector<DrawQuad>& out) const {
    float f = fillAmount_;
    if (f <= 0) return;
    glm::vec2 uvMin = sprite_.uvMin, uvMax = sprite_.uvMax;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 lo = r.min, hi = r.max();
        // Texture u grows with x; v shrinks as y grows (top row first).
        glm::vec2 tlo(uvMin.x, uvMax.y), thi(uvMax.x, uvMin.y);
        // Position and texture are cut by the same fraction, so the picture is uncovered, not
        // squeezed. With f = 0.3 and a width of 100, origin 1 keeps x from 70 to 100 and the last
        // 0.3 of u; any other origin value keeps the first 30.
        if (fillOrigin_ == 1) {
            lo[axis] = hi[axis] - r.size[axis] * f;
            tlo[axis] = thi[axis] + (tlo[axis] - thi[axis]) * f;
        } else {
            hi[axis] = lo[axis] + r.size[axis] * f;
            thi[axis] = tlo[axis] + (thi[axis] - tlo[axis]) * f;
        }
        out.push_back(DrawQuad::Rect(lo, hi, color, sprite_.texture, {tlo.x, thi.y}, {thi.x, tlo.y}));
        return;
    }
    // Radial: eight triangles around the centre, each spanning 45 degrees of a square
    // normalised to the rectangle; the last one is cut at the fill angle.
    constexpr float kPi = 3.14159265358979f;
    const float start[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    // Radial origins outside 0..3 go to the nearest valid one. Angles grow counter-clockwise,
    // hence the negative direction for a clockwise sweep.
    float a0 = start[std::clamp(fillOrigin_, 0, 3)];
    float dir = fillClockwise_ ? -1.0f : 1.0f;
    glm::vec2 c = r.center(), half = r.size * 0.5f;
    // Pushes a direction out to the edge of the square from -1 to 1: 45 degrees gives (0.707,
    // 0.707) / 0.707 = (1, 1). Steps of 45 degrees from a side's middle land on every corner, so
    // no triangle cuts one off.
    auto boundary = [&](float angle) {
        glm::vec2 d(std::cos(angle), std::sin(angle));
        float m = std::max(std::abs(d.x), std::abs(d.y));
        return d / m;
    };
    auto toQuadPoint = [&](glm::vec2 n, glm::vec2& pos, glm::vec2& uv) {
        pos = c + n * half;
        glm::vec2 t = (n + 1.0f) * 0.5f;  // 0..1 across the rectangle, y up
        uv = {uvMin.x + (uvMax.x - uvMin.x) * t.x, uvMax.y + (uvMin.y - uvMax.y) * t.y};
    };
    float total = f * 2 * kPi;
    for (int k = 0; k < 8; ++k) {
        float s0 = float(k) * kPi / 4;
        if (s0 >= total) break;
        // With f = 0.3 the sweep is 108 degrees: two full triangles, a third from 90 to 108, and
        // the loop stops at 135.
        float s1 = std::min(float(k + 1) * kPi / 4, total);
        DrawQuad q;
        q.color = color;
        q.texture = sprite_.texture;
        toQuadPoint({0, 0}, q.pos[0], q.uv[0]);
        toQuadPoint(boundary(a0 + dir * s0), q.pos[1], q.uv[1]);
        toQuadPoint(boundary(a0 + dir * s1), q.pos[2], q.uv[2]);
        // Repeating the last corner makes the quad a single triangle.
        q.pos[3] = q.pos[2];
        q.uv[3] = q.uv[2];
        // Keep the corners counter-clockwise whichever way the sweep goes.
        if (fillClockwise_) {
            std::swap(q.pos[1], q.pos[2]);
            std::swap(q.uv[1], q.uv[2]);
            q.pos[3] = q.pos[2];
            q.uv[3] = q.uv[2];
        }
        out.push_back(q);
    }
}

}  // namespace engine
