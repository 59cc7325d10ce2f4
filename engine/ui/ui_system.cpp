/*
 * Lays out the UI and gathers what to draw and what can be hit. Refresh orders the root canvases
 * and walks each tree with Visit, parents before children, handing down rectangle, matrix,
 * opacity, group flags and clip. LayoutSelf places an element and Emit adds its quads and hit
 * entry. The raycasts then search those entries from last to first, so they see the layout of the
 * latest Refresh. Layout and hits use each canvas's own space, while the draw list uses that of
 * the first root.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/time/frame_stats.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font_library.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"

namespace engine {

namespace {
// Translation times rotation times scale. Scaling the rotation's columns saves a full matrix
// product, and an element that is only moved skips the rotation as well.
glm::mat4 LocalMatrix(const Transform& t) {
    const glm::vec3& p = t.localPosition();
    const glm::quat& r = t.localRotation();
    const glm::vec3& s = t.localScale();
    if (r == glm::quat(1, 0, 0, 0) && s == glm::vec3(1.0f)) return glm::translate(glm::mat4(1.0f), p);
    glm::mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(p, 1.0f);
    return m;
}

// Takes z as 0 and drops the resulting depth, since UI points are flat.
inline glm::vec2 Apply(const glm::mat4& m, glm::vec2 p) {
    return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}

// Point in a convex quad given counter-clockwise (either winding is accepted).
bool InQuad(const std::array<glm::vec2, 4>& q, glm::vec2 p) {
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 a = q[size_t(i)], b = q[size_t((i + 1) % 4)];
        // The sign tells on which side of the edge the point lies; inside, it is the same for all
        // edges. 0 means on the edge's line and decides nothing, so points on the border count as
        // inside.
        float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (c == 0) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    return sign != 0;  // a quad of no area holds nothing
}
}  // namespace

void UiSystem::Register(Canvas& canvas) {
    // A canvas listed twice would be drawn and hit twice. Ids are kept rather than pointers, so
    // Refresh can drop canvases that no longer exist.
    if (std::find(canvases_.begin(), canvases_.end(), canvas.id()) == canvases_.end()) canvases_.push_back(canvas.id());
}

void UiSystem::Unregister(Canvas& canvas) { std::erase(canvases_, canvas.id()); }

glm::vec2 UiSystem::ScreenToCanvas(glm::vec2 screen) const { return list_.ScreenToCanvas(screen); }

void UiSystem::Refresh() {
    FrameStats::Span span(world(), "layout");
    ++refreshes_;
    stats_ = Stats{};
    list_.Clear();
    hits_.clear();
    frameCanvases_.clear();
    glm::vec2 screen = world().Has<Input>() ? world().Get<Input>().screenSize() : glm::vec2(1080.0f, 1920.0f);
    list_.screenSize = screen;
    if (!fonts_) fonts_ = &world().Get<FontLibrary>();

    // Root canvases only, by sorting order then creation; nested canvases are plain elements.
    std::vector<Canvas*> roots;
    // Has to run first: the loop below uses the resolved canvas without a null check.
    std::erase_if(canvases_, [&](ComponentId id) { return world().Resolve(id) == nullptr; });
    for (ComponentId id : canvases_) {
        auto* c = static_cast<Canvas*>(world().Resolve(id));
        if (!c->isActiveAndEnabled()) continue;
        bool nested = false;
        for (Transform* p = c->transform().parent(); p && !nested; p = p->parent()) {
            nested = p->gameObject().GetComponent<Canvas>() != nullptr;
        }
        if (!nested) roots.push_back(c);
    }
    // Stable, so canvases of equal order stay in the order they registered; later ones draw on top
    // and are hit first.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    // Without a canvas the list still gets a usable mapping, a 1080x1920 area centred on the
    // screen: 1080x2400 gives scale 1 and offset (0, 240).
    if (roots.empty()) {
        list_.canvasSize = {1080.0f, 1920.0f};
        list_.scale = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
        list_.offset = (screen - list_.canvasSize * list_.scale) * 0.5f;
        return;
    }
    for (Canvas* c : roots) c->FitScreen(screen);
    // The first root's space becomes the space of the whole draw list.
    list_.canvasSize = roots[0]->referenceResolution;
    list_.scale = roots[0]->scaleFactor();
    list_.offset = roots[0]->screenOffset();

    for (Canvas* c : roots) {
        RectTransform& rt = RectTransform::Of(c->gameObject());
        VisitState st;
        st.canvas = int(frameCanvases_.size());
        frameCanvases_.push_back({c->id(), c->scaleFactor(), c->screenOffset()});
        // k and b carry a point from this canvas to the list's space by way of the screen. With
        // scale 1 and offset 100 here, against scale 2 and offset 0 for the list, k is 0.5 and b
        // is 50: point 20 is screen 120, thus 60 in the list.
        st.k = c->scaleFactor() / list_.scale;
        st.b = (c->screenOffset() - list_.offset) / list_.scale;
        // The canvas rectangle spans (0,0)..reference in canvas space, whatever its Transform.
        glm::vec2 size = c->referenceResolution;
        if (!(rt.rect_ == UiRect{-rt.pivot_ * size, size})) {
            rt.rect_ = UiRect{-rt.pivot_ * size, size};
            ++rt.layoutCount_;
            ++stats_.rectsComputed;
        }
        // Roots skip LayoutSelf, so their layout state is brought up to date here.
        rt.computedVersion_ = rt.inputVersion_;
        rt.parentRectSeen_ = rt.rect_;
        // The rectangle starts at -pivot * size, so this shift puts its lower left corner at
        // (0,0).
        rt.toCanvas_ = glm::translate(glm::mat4(1.0f), glm::vec3(rt.pivot_ * size, 0.0f));
        Visit(rt, rt.rect_, rt.toCanvas_, st, true);
    }
    stats_.quads = int(list_.quads.size());
    stats_.hitTargets = int(hits_.size());
}

void UiSystem::LayoutSelf(RectTransform& rt, const UiRect& parentRect) {
    Transform& t = rt.transform();
    glm::vec3 lp = t.localPosition();
    // Someone moved the Transform (a tween): keep that as the new anchored position.
    if (rt.positionWritten_ && glm::vec2(lp) != rt.writtenPosition_) {
        rt.anchoredPosition_ += glm::vec2(lp) - rt.writtenPosition_;
        rt.Touch();
    }
    // Nothing that decides the rectangle has changed, so the earlier result stands.
    if (rt.computedVersion_ == rt.inputVersion_ && rt.parentRectSeen_ == parentRect && rt.positionWritten_) return;

    // The size is the anchors' span of the parent plus sizeDelta: a parent 400 wide with anchors
    // 0.25 and 0.75 and a delta of 20 gives 220. The pivot then picks the reference point between
    // the anchors.
    glm::vec2 size = parentRect.size * (rt.anchorMax_ - rt.anchorMin_) + rt.sizeDelta_;
    size = glm::max(size, glm::vec2(0.0f));  // inverted anchors or negative sizes draw nothing
    rt.rect_ = UiRect{-rt.pivot_ * size, size};
    glm::vec2 anchorRef = parentRect.min + parentRect.size * glm::mix(rt.anchorMin_, rt.anchorMax_, rt.pivot_);
    glm::vec2 pos = anchorRef + rt.anchoredPosition_;
    if (glm::vec2(lp) != pos) t.SetLocalPosition({pos.x, pos.y, lp.z});
    // Must match what the Transform now holds, or the next pass would take this move for someone
    // else's.
    rt.writtenPosition_ = pos;
    rt.positionWritten_ = true;
    rt.computedVersion_ = rt.inputVersion_;
    rt.parentRectSeen_ = parentRect;
    ++rt.layoutCount_;
    ++stats_.rectsComputed;
}

// The state comes by value, so what an element changes in it reaches its children but not its
// siblings.
void UiSystem::Visit(RectTransform& rt, const UiRect& parentRect, const glm::mat4& parentToCanvas, VisitState st,
                     bool isRoot) {
    ++stats_.elements;
    // The root canvas was placed by Refresh; everything below lays itself out in its parent.
    if (!isRoot) {
        // Runs before LayoutSelf so that a size it sets counts in this pass.
        if (auto* f = static_cast<ContentSizeFitter*>(rt.Attached(RectTransform::Part::Fitter))) f->Fit(rt, parentRect);
        LayoutSelf(rt, parentRect);
        const Transform& t = rt.transform();
        if (t.localRotation() == glm::quat(1, 0, 0, 0) && t.localScale() == glm::vec3(1.0f)) {
            // Only moved: the parent's matrix with its origin shifted.
            const glm::vec3& p = t.localPosition();
            rt.toCanvas_ = parentToCanvas;
            rt.toCanvas_[3] = parentToCanvas[0] * p.x + parentToCanvas[1] * p.y + parentToCanvas[2] * p.z + parentToCanvas[3];
        } else {
            rt.toCanvas_ = parentToCanvas * LocalMatrix(t);
        }
    }
    // Needs this element's final rectangle, and comes before the children are visited so that they
    // are laid out with what it gives them.
    if (auto* g = static_cast<LayoutGroup*>(rt.Attached(RectTransform::Part::LayoutGroup))) g->Arrange(rt);

    if (auto* grp = static_cast<CanvasGroup*>(rt.Attached(RectTransform::Part::Group))) {
        // Nested groups multiply, 0.5 inside 0.5 giving 0.25, and a flag turned off above cannot
        // be turned on again below.
        st.alpha *= std::clamp(grp->alpha, 0.0f, 1.0f);
        st.blocks = st.blocks && grp->blocksRaycasts;
        st.interactable = st.interactable && grp->interactable;
    }
    rt.groupsInteractable_ = st.interactable;
    // Comes before the children so that they draw over it, and before the mask so that an element
    // is not clipped by its own mask.
    if (auto* g = static_cast<Graphic*>(rt.Attached(RectTransform::Part::Graphic))) Emit(rt, *g, st);

    if (rt.Attached(RectTransform::Part::Mask)) {
        // The mask's rectangle as a canvas-space box, cut down by any outer mask.
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (glm::vec2 p : {rt.rect_.min, glm::vec2(rt.rect_.max().x, rt.rect_.min.y), rt.rect_.max(),
                            glm::vec2(rt.rect_.min.x, rt.rect_.max().y)}) {
            // A rotated mask clips by the upright box around its four corners.
            glm::vec2 c = Apply(rt.toCanvas_, p);
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        if (st.hasClip) {
            lo = glm::max(lo, st.clipMin);
            hi = glm::min(hi, st.clipMax);
        }
        // Masks that do not overlap give an empty box, not an inverted one: 0..50 inside 80..100
        // becomes 80..80.
        hi = glm::max(hi, lo);
        st.hasClip = true;
        st.clipMin = lo;
        st.clipMax = hi;
        st.clip = int(list_.clips.size());
        // The draw list gets the box in its own space; clipMin and clipMax stay in the canvas's
        // space for Emit and the raycasts.
        list_.clips.push_back(ClipRect{lo * st.k + st.b, hi * st.k + st.b});
    }

    // Nothing below calls this element's Children() again, so the list stays put while visited.
    const std::vector<RectTransform*>& kids = rt.Children();
    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform* c = kids[i];
        GameObject& go = c->gameObject();
        // activeSelf is enough, because the walk never goes below an inactive parent.
        if (!go.activeSelf() || go.isPendingDestroy() || c->isDestroyed()) continue;
        Visit(*c, rt.rect_, rt.toCanvas_, st, false);
    }
}

void UiSystem::Emit(RectTransform& rt, Graphic& g, const VisitState& st) {
    // list_.scale times k is this canvas's own scale factor, so glyphs are made at their true
    // pixel size.
    PopulateContext ctx{world(), list_.scale * st.k, fonts_};
    const glm::mat4& m = rt.toCanvas_;
    const std::vector<DrawQuad>& quads = g.Quads(ctx, rt.rect_);
    if (st.hasClip) {
        // Wholly outside the scroll view (its rectangle and whatever it draws): neither drawn
        // nor hit, so nothing is sent.
        glm::vec2 lo = glm::min(rt.rect_.min, g.quadsMin()), hi = glm::max(rt.rect_.max(), g.quadsMax());
        glm::vec2 a = Apply(m, lo), b = Apply(m, hi), c = Apply(m, {lo.x, hi.y}), d = Apply(m, {hi.x, lo.y});
        glm::vec2 cmin = glm::min(glm::min(a, b), glm::min(c, d)), cmax = glm::max(glm::max(a, b), glm::max(c, d));
        if (cmax.x < st.clipMin.x || cmax.y < st.clipMin.y || cmin.x > st.clipMax.x || cmin.y > st.clipMax.y) return;
    }
    // Entered before the opacity test below, so a fully transparent graphic still takes taps.
    if (g.raycastTarget && st.blocks) {
        HitEntry e;
        e.graphic = g.id();
        e.object = &g.gameObject();
        const UiRect& r = rt.rect_;
        e.corners = {Apply(m, r.min), Apply(m, {r.max().x, r.min.y}), Apply(m, r.max()), Apply(m, {r.min.x, r.max().y})};
        e.clipped = st.hasClip;
        e.clipMin = st.clipMin;
        e.clipMax = st.clipMax;
        e.canvas = st.canvas;
        hits_.push_back(e);
    }
    if (st.alpha <= 0) return;
    for (const DrawQuad& q : quads) {
        DrawQuad o = q;
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (auto& p : o.pos) {
            // Bounds are taken in canvas space, where the clip box lies; only then does the point
            // move to the list's space.
            p = Apply(m, p);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            p = p * st.k + st.b;
        }
        // Wholly outside the scroll view: never drawn, so not sent.
        if (st.hasClip && (hi.x < st.clipMin.x || hi.y < st.clipMin.y || lo.x > st.clipMax.x || lo.y > st.clipMax.y)) {
            continue;
        }
        o.color.a *= st.alpha;
        if (o.color.a <= 0) continue;
        o.clip = st.clip;
        list_.quads.push_back(o);
    }
}

// Between Refresh and a raycast the graphic may have been destroyed or disabled. The stored object
// pointer is only compared, never followed.
bool UiSystem::Resolve(const HitEntry& e) const {
    Component* c = world().Resolve(e.graphic);
    return c && c->isActiveAndEnabled() && &c->gameObject() == e.object;
}

std::vector<UiSystem::Hit> UiSystem::RaycastAllScreen(glm::vec2 screen) const {
    std::vector<Hit> out;
    // Entries are in draw order, so going backwards puts the topmost first. The decrement inside
    // the test keeps the unsigned index from running below 0.
    for (size_t i = hits_.size(); i-- > 0;) {
        const HitEntry& e = hits_[i];
        const FrameCanvas& fc = frameCanvases_[size_t(e.canvas)];
        // Corners and clip are stored in the canvas's own space, so the point goes there: with
        // offset 100 and scale 2, screen 300 is 100.
        glm::vec2 p = (screen - fc.offset) / fc.scale;
        if (e.clipped && (p.x < e.clipMin.x || p.y < e.clipMin.y || p.x > e.clipMax.x || p.y > e.clipMax.y)) continue;
        if (!InQuad(e.corners, p) || !Resolve(e)) continue;
        auto* g = static_cast<Graphic*>(world().Resolve(e.graphic));
        // Read again because it may have been switched off since Refresh.
        if (!g->raycastTarget) continue;
        out.push_back(Hit{g, e.object, static_cast<Canvas*>(world().Resolve(fc.id)), p});
    }
    return out;
}

// Makes the same tests as RaycastAllScreen but stops at the first match, so the two must change
// together to agree on the topmost hit.
UiSystem::Hit UiSystem::RaycastScreen(glm::vec2 screen) const {
    for (size_t i = hits_.size(); i-- > 0;) {
        const HitEntry& e = hits_[i];
        const FrameCanvas& fc = frameCanvases_[size_t(e.canvas)];
        glm::vec2 p = (screen - fc.offset) / fc.scale;
        if (e.clipped && (p.x < e.clipMin.x || p.y < e.clipMin.y || p.x > e.clipMax.x || p.y > e.clipMax.y)) continue;
        if (!InQuad(e.corners, p) || !Resolve(e)) continue;
        auto* g = static_cast<Graphic*>(world().Resolve(e.graphic));
        if (!g->raycastTarget) continue;
        return Hit{g, e.object, static_cast<Canvas*>(world().Resolve(fc.id)), p};
    }
    return {};
}

}  // namespace engine
