/*
 * Caches a graphic's quads and rebuilds them only when its own version, the external version or
 * the rectangle differs from the last build.
 */
#include "engine/ui/graphic.h"

namespace engine {

void Graphic::SetColor(const glm::vec4& c) {
    if (c == color_) return;
    color_ = c;
    ++version_;
}

void Graphic::SetTint(const glm::vec4& t) {
    if (t == tint_) return;
    tint_ = t;
    ++version_;
}

// Unlike the colour setters, this also reports a layout change, since new content may want another
// size.
void Graphic::SetDirty() {
    ++version_;
    LayoutChanged();
}

const std::vector<DrawQuad>& Graphic::Quads(const PopulateContext& ctx, const UiRect& rect) {
    uint64_t external = ExternalVersion(ctx);
    if (builtVersion_ != version_ || builtExternal_ != external || !(builtRect_ == rect)) {
        quads_.clear();
        // Nothing to draw in a rectangle with no area, but content that overflows (text) may.
        Populate(ctx, rect, quads_);
        // Starts inside out, so the first quad sets both corners and no quads leaves an empty box.
        quadsMin_ = glm::vec2(1e30f);
        quadsMax_ = glm::vec2(-1e30f);
        for (const DrawQuad& q : quads_) {
            quadsMin_ = glm::min(quadsMin_, q.min());
            quadsMax_ = glm::max(quadsMax_, q.max());
        }
        builtVersion_ = version_;
        builtExternal_ = external;
        builtRect_ = rect;
    }
    return quads_;
}

}  // namespace engine
