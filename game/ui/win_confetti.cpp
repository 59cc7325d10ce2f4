/*
 * Simulates paper pieces in plain floats and copies the result to a fixed pool of UI images. Begin
 * chooses the colours, makes the pool if needed and launches every piece; Step then moves the live
 * ones, sends fallen ones back up while the rain lasts, and ends the run when none is live. Show
 * is the one place where a piece's state reaches its object, so it must follow each change of that
 * state. Stop hides the pieces but keeps their objects for the next run.
 */
#include "game/ui/win_confetti.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace {

constexpr float kGravity = 2600.0f;  // canvas units per second squared
constexpr float kDrag = 1.7f;        // air slows a thrown piece by this share per second
constexpr float kPi = 3.14159265f;
constexpr float kHurry = 0.6f;       // how much faster the last pieces fall, per second after the rain

// Bright party colours for a model that has none to give.
const glm::vec4 kFallback[] = {uikit::colors::kPink, uikit::colors::kYellow, uikit::colors::kTeal,
                               uikit::colors::kPurple, uikit::colors::kGreen, uikit::colors::kOrange};

}  // namespace

// Read anew at each use, so a changed screen size is picked up during a run. Without a usable
// rect, such as one with no size yet, it assumes half of a 1080 x 1920 canvas.
glm::vec2 WinConfetti::HalfScreen() const {
    const engine::RectTransform* rt = gameObject().GetComponent<engine::RectTransform>();
    const glm::vec2 size = rt ? rt->rect().size : glm::vec2(0.0f);
    return size.x > 1 && size.y > 1 ? size * 0.5f : glm::vec2(540.0f, 960.0f);
}

// Runs once and the objects are reused later. Each is built 1 x 1 so that Show can give the piece
// its size through the scale alone.
void WinConfetti::MakePieces() {
    if (!pieces_.empty()) return;
    pieces_.resize(kPieces);
    for (int i = 0; i < kPieces; ++i) {
        engine::GameObject& go =
            uikit::Placed(world(), &transform(), "Piece", {0.5f, 0.5f}, {0, 0}, {1, 1});
        uikit::AddImage(go, "", glm::vec4(1.0f)).raycastTarget = false;
        go.SetActive(false);
        pieces_[size_t(i)].object = go.id();
    }
}

// Resets only place and speed, so a returning piece keeps its colour, size and spin. `highest`
// should exceed 40; on a half height of 960 Launch passes 864 and Step 144.
void WinConfetti::FromAbove(Piece& p, float highest) {
    const glm::vec2 half = HalfScreen();
    p.position = {random_.Range(-half.x, half.x), half.y + random_.Range(40.0f, highest)};
    p.velocity = {random_.Range(-60.0f, 60.0f), -random_.Range(80.0f, 220.0f)};
}

void WinConfetti::Launch(Piece& p, int index) {
    const glm::vec2 half = HalfScreen();
    // With 160 pieces this gives 56 on screen (0 to 55) and 48 thrown (56 to 103), leaving 56 to
    // rain in.
    const int onScreen = int(kPieces * kOnScreenShare);
    const int popped = int(kPieces * kPoppedShare);
    if (index < onScreen) {
        // Already fluttering over the upper screen when the win appears.
        p.position = {random_.Range(-half.x, half.x), random_.Range(-0.1f * half.y, half.y)};
        p.velocity = {random_.Range(-80.0f, 80.0f), -random_.Range(60.0f, 200.0f)};
    } else if (index < onScreen + popped) {
        // Thrown up and inwards from a bottom corner.
        const float side = index % 2 == 0 ? -1.0f : 1.0f;
        p.position = {side * half.x * 0.92f, -half.y * 0.75f};
        // Measured from the horizontal, so the throw is mostly upwards. The minus sign on x below
        // turns it inwards: the left corner has side -1 and so a positive x speed.
        const float angle = random_.Range(62.0f, 84.0f) * kPi / 180.0f;
        const float speed = random_.Range(2600.0f, 3900.0f);
        p.velocity = {-side * std::cos(angle) * speed, std::sin(angle) * speed};
    } else {
        FromAbove(p, 0.9f * half.y);
    }
    p.size = {random_.Range(30.0f, 52.0f), random_.Range(16.0f, 26.0f)};
    p.color = PickColour();
    p.spin = random_.Range(0.0f, 360.0f);
    p.spinRate = random_.Range(-260.0f, 260.0f);
    p.flip = random_.Range(0.0f, 2 * kPi);
    p.flipRate = random_.Range(4.0f, 9.0f);
    p.sway = random_.Range(0.0f, 2 * kPi);
    p.swayRate = random_.Range(1.5f, 3.0f);
    p.swayWidth = random_.Range(30.0f, 90.0f);
    p.fallSpeed = random_.Range(260.0f, 460.0f);
    p.live = true;
}

glm::vec4 WinConfetti::PickColour() {
    float total = 0;
    for (float w : weights_) total += w;
    float at = random_.Range(0.0f, total);
    for (size_t i = 0; i < colours_.size(); ++i) {
        at -= weights_[i];
        if (at <= 0) return colours_[i];
    }
    return colours_.back();
}

void WinConfetti::Begin(const std::vector<glm::vec4>& colours, const std::vector<float>& weights) {
    colours_ = colours;
    weights_ = weights;
    if (colours_.empty()) colours_.assign(std::begin(kFallback), std::end(kFallback));
    // Done after the fallback colours are in, so the count is compared with the list really used:
    // two weights for three colours are dropped, and each colour gets 1.
    if (weights_.size() != colours_.size()) weights_.assign(colours_.size(), 1.0f);
    MakePieces();
    elapsed_ = 0;
    running_ = true;
    for (int i = 0; i < kPieces; ++i) {
        Launch(pieces_[size_t(i)], i);
        Show(pieces_[size_t(i)]);
    }
}

void WinConfetti::Stop() {
    running_ = false;
    for (Piece& p : pieces_) {
        p.live = false;
        Show(p);
    }
}

int WinConfetti::livePieces() const {
    return int(std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.live; }));
}

void WinConfetti::Step(float dt) {
    if (!running_) return;
    elapsed_ += dt;
    const glm::vec2 half = HalfScreen();
    // The exponential makes drag independent of the frame rate, as two half steps multiply to one
    // whole step. About 0.97 of the speed is left after 1/60 s, and 0.18 after a full second.
    const float drag = std::exp(-kDrag * dt);
    // Stays at 1 during the rain; at 5 seconds it is 1 + 2 * 0.6 = 2.2, so a fall limit of 300
    // becomes 660.
    const float hurry = 1.0f + std::max(0.0f, elapsed_ - kRainSeconds) * kHurry;
    int live = 0;
    for (Piece& p : pieces_) {
        if (!p.live) continue;
        p.velocity.y -= kGravity * dt;
        p.velocity *= drag;
        // Paper does not fall like a stone: past its throw it drifts down at its own pace,
        // and once the rain is over the last pieces hurry off.
        p.velocity.y = std::max(p.velocity.y, -p.fallSpeed * hurry);
        p.sway += p.swayRate * dt;
        // The sway is added to the movement but not stored in the velocity, so drag does not wear
        // it down.
        p.position += (p.velocity + glm::vec2(std::sin(p.sway) * p.swayWidth, 0.0f)) * dt;
        p.spin += p.spinRate * dt;
        p.flip += p.flipRate * dt;
        // Pieces are at most 52 x 26, about 29 from centre to corner, so at 60 below the edge they
        // are out of sight at any angle.
        if (p.position.y < -half.y - 60.0f) {
            if (elapsed_ < kRainSeconds)
                FromAbove(p, 0.15f * half.y);
            else
                p.live = false;
        }
        // Comes after the check above, so a piece that just ended is hidden in the same step.
        Show(p);
        live += p.live ? 1 : 0;
    }
    if (live == 0) running_ = false;
}

void WinConfetti::Show(const Piece& p) const {
    engine::GameObject* go = world().Resolve(p.object);
    if (!go) return;
    go->SetActive(p.live);
    if (!p.live) return;
    engine::Transform& t = go->transform();
    t.SetLocalPosition({p.position, 0.0f});
    t.SetLocalRotation(glm::angleAxis(p.spin * kPi / 180.0f, glm::vec3(0, 0, 1)));
    // The flip narrows the piece to an edge and back; its back is a shade darker.
    const float c = std::cos(p.flip);
    // The floor keeps a piece visible when edge-on: one 40 wide never gets narrower than 6.
    t.SetLocalScale({p.size.x * std::max(0.15f, std::abs(c)), p.size.y, 1.0f});
    if (auto* image = go->GetComponent<engine::Image>()) {
        const float shade = c >= 0 ? 1.0f : 0.8f;
        image->SetColor({glm::vec3(p.color) * shade, 1.0f});
    }
}

}  // namespace game
