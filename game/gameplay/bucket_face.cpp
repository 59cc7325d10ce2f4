/*
 * Draws the state of one bucket onto its optional parts, skipping those that do not resolve.
 * ShowNumber sets up the number mark and Show applies the state; Show reads the number's text to
 * decide whether a mark belongs there. ShowNumber ignores the state, so Show has to follow it for
 * a finished bucket to hide its mark.
 */
#include "game/gameplay/bucket_face.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {
void Activate(engine::World& world, engine::ObjectId id, bool on) {
    if (engine::GameObject* go = world.Resolve(id); go && go->activeSelf() != on) go->SetActive(on);
}
}  // namespace

void BucketFace::Show(engine::World& world, State state, int left, bool selected, glm::vec4 colour) const {
    Activate(world, badge, state == State::Open);
    if (engine::Text* t = count.Get(); t && state == State::Open) {
        std::string digits = std::to_string(left);
        t->SetText(digits);
        if (engine::GameObject* b = world.Resolve(badge)) {
            auto& rt = engine::RectTransform::Of(*b);
            // The badge grows with the digits: 48 wide for "7", 67 for "12", 86 for "123".
            rt.SetSizeDelta({BadgeWidth(int(digits.size())), kBadgeHeight});
        }
    }
    Activate(world, ring, selected && state == State::Open);
    if (engine::Image* r = ringImage.Get()) {
        // Weighted brightness: yellow (1,1,0) gives 0.886 and a dark ring, pure blue gives 0.114
        // and a white one.
        const float luminance = 0.299f * colour.r + 0.587f * colour.g + 0.114f * colour.b;
        r->SetColor(luminance > 0.35f ? kRingOnLight : glm::vec4(1.0f));
    }
    Activate(world, tick, state == State::Finished);
    // A finished colour shows its tick where the mark was; a waiting one keeps a faint mark.
    if (engine::GameObject* m = world.Resolve(mark)) {
        if (m->activeSelf() && state == State::Finished) m->SetActive(false);
        // An empty text means ShowNumber was given no number, so the mark stays hidden.
        if (!m->activeSelf() && state != State::Finished && number.Get() && !number->text().empty()) m->SetActive(true);
    }
    const float alpha = state == State::Open ? 1.0f : kEmptyAlpha;
    // Only the alpha changes: 0.85 when open, about 0.3 otherwise.
    if (engine::Image* s = shape.Get()) s->SetColor(glm::vec4(glm::vec3(s->color()), kShapeAlpha * alpha));
    if (engine::Text* t = number.Get()) t->SetColor(glm::vec4(glm::vec3(t->color()), alpha));
}

void BucketFace::ShowNumber(engine::World& world, int value, const engine::Sprite& shapeSprite) const {
    if (engine::Text* t = number.Get()) t->SetText(value > 0 ? std::to_string(value) : std::string());
    if (engine::Image* s = shape.Get()) s->SetSprite(shapeSprite);
    Activate(world, mark, value > 0);
}

}  // namespace game
