/*
 * Queues pointer, wheel and key events and turns them once a frame into touches, mouse state and
 * key sets. PreUpdate drops the touches that ended last frame, resets the per-frame values and
 * applies the queue, keeping back what ApplyPointer or ApplyKey refuses. It then runs the two
 * pinch steps, which add synthetic touches to the same list as the real fingers, so code that
 * means real fingers must test that flag. UpdatePrimary comes last and derives the mouse button
 * and position from the real touches.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_set>

#include "engine/core/world.h"

namespace engine {

namespace {
bool Finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
constexpr float kMirrorOffset = 150.0f;    // reference pixels below the press point
constexpr float kWheelSpread = 120.0f;     // half the wheel fingers' distance when they start
constexpr float kWheelWideSpread = 480.0f;  // ... when starting to close
constexpr float kWheelMinSpread = 30.0f;
constexpr int kWheelIdleFramesToEnd = 2;
}  // namespace

Input::Input(World& world) : Subsystem(world) {}

std::string Input::Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void Input::Feed(const PointerEvent& e) {
    // A broken position would poison every delta after it; negative ids belong to the
    // pinch stand-ins.
    if (!Finite(e.position) || e.id < 0) return;
    Pending p{Pending::Kind::Pointer, e, {}, {}};
    queue_.push_back(std::move(p));
}

void Input::Feed(const WheelEvent& e) {
    if (!std::isfinite(e.delta) || !Finite(e.position)) return;
    queue_.push_back(Pending{Pending::Kind::Wheel, {}, e, {}});
}

// Drops bypass the event queue, so they never wait behind a finger or key; the next PreUpdate
// takes them all.
void Input::Feed(const DropEvent& e) {
    if (!e.path.empty()) pendingDrops_.push_back(e.path);
}

void Input::Feed(const KeyEvent& e) {
    if (e.name.empty()) return;
    // Lower-cased once here, so ApplyKey and CtrlHeld can compare names directly.
    queue_.push_back(Pending{Pending::Kind::Key, {}, {}, KeyEvent{Lower(e.name), e.down}});
}

// Only queues events; the state changes in PreUpdate. They go behind what is already queued, so a
// finger whose press still waits is seen going down first and is canceled a frame later.
void Input::CancelAll() {
    std::unordered_set<int> fingers;
    for (const Touch& t : touches_) {
        if (!t.synthetic && t.IsDown()) fingers.insert(t.fingerId);
    }
    // Fingers that are still waiting in the queue to go down are lifted too.
    for (const Pending& p : queue_) {
        if (p.kind != Pending::Kind::Pointer) continue;
        if (p.pointer.type == PointerEvent::Type::Down) fingers.insert(p.pointer.id);
        if (p.pointer.type == PointerEvent::Type::Up || p.pointer.type == PointerEvent::Type::Cancel) {
            fingers.erase(p.pointer.id);
        }
    }
    for (int id : fingers) {
        const Touch* t = FindTouch(id);
        // A finger known only from the queue has no touch yet. The mouse position just fills the
        // field, since ApplyPointer doesn't read the position of a Cancel.
        Feed(PointerEvent{PointerEvent::Type::Cancel, id, t ? t->position : mousePosition_});
    }
    // Feed appends to queue_ and leaves held_ alone, so looping over held_ here is valid.
    for (const std::string& k : held_) Feed(KeyEvent{k, false});
}

void Input::SetScreenSize(int width, int height) {
    // At least 1 pixel each way keeps pixelScale above zero, and GetAxis divides by it.
    screenSize_ = glm::vec2(float(std::max(width, 1)), float(std::max(height, 1)));
}

// The tighter side decides: a 540x1920 view gives min(0.5, 1) = 0.5.
float Input::pixelScale() const { return std::min(screenSize_.x / 1080.0f, screenSize_.y / 1920.0f); }

Touch* Input::Find(int fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

const Touch* Input::FindTouch(int fingerId) const { return const_cast<Input*>(this)->Find(fingerId); }

int Input::realTouchCount() const {
    return int(std::count_if(touches_.begin(), touches_.end(), [](const Touch& t) { return !t.synthetic; }));
}

// A finger can't both begin and end in one frame. Down, Up, Down arriving together give Began in
// the first frame, Ended in the second and a new Began in the third, as each refused event is
// tried again next frame.
bool Input::ApplyPointer(const PointerEvent& e) {
    Touch* t = Find(e.id);
    switch (e.type) {
        case PointerEvent::Type::Down:
            if (t && !t->IsDown()) return false;  // lifted this frame: the new press is next frame's
            if (t) {  // a second press without a release: treat it as movement
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                return true;
            }
            {
                Touch n;
                n.fingerId = e.id;
                n.phase = TouchPhase::Began;
                n.position = n.pressPosition = e.position;
                n.deltaTime = world().clock().unscaledDeltaTime();
                touches_.push_back(n);
            }
            return true;
        case PointerEvent::Type::Move:
            if (!t) {
                if (e.id == 0) {  // the mouse moving with no button down
                    // While a finger is primary, UpdatePrimary takes both values from it.
                    // Otherwise several moves add up in the delta, which PreUpdate set to zero.
                    if (primaryId_ < 0) {
                        mouseDelta_ += e.position - mousePosition_;
                        mousePosition_ = e.position;
                    }
                }
                return true;
            }
            if (!t->IsDown()) return false;
            if (e.position != t->position) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // Began outranks Moved, so a press that moves in its first frame is still seen as
                // a press, with the movement in deltaPosition.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            return true;
        case PointerEvent::Type::Up:
        case PointerEvent::Type::Cancel:
            if (!t) return true;  // a release we never saw pressed
            if (!t->IsDown()) return false;
            // Began this frame: the release shows next frame, so the press is seen first.
            if (t->phase == TouchPhase::Began) return false;
            if (e.type == PointerEvent::Type::Up) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
            } else {
                t->phase = TouchPhase::Canceled;
            }
            return true;
    }
    return true;
}

// Follows the same one-change-per-frame rule as the pointers: a tap within one frame reads as down
// and held in the first frame and as up in the second.
bool Input::ApplyKey(const KeyEvent& e) {
    if (e.down) {
        if (held_.count(e.name)) return true;  // auto-repeat
        if (up_.count(e.name)) return false;   // released this frame: press again next frame
        held_.insert(e.name);
        down_.insert(e.name);
        return true;
    }
    if (!held_.count(e.name)) return true;
    if (down_.count(e.name)) return false;  // pressed this frame: release next frame
    held_.erase(e.name);
    up_.insert(e.name);
    return true;
}

bool Input::CtrlHeld() const { return held_.count("left ctrl") || held_.count("right ctrl"); }

// Runs after the queue is applied, so the mouse touch and the ctrl keys already have this frame's
// state. The mirror finger lives as long as both stay down.
void Input::UpdateMirror() {
    float dt = world().clock().unscaledDeltaTime();
    Touch* mouse = Find(0);
    Touch* mirror = Find(kMirrorFingerId);
    bool want = pinchEmulation && CtrlHeld() && mouse && mouse->IsDown();
    if (mirror) {
        if (!want) {
            // The ended touch stays listed for this frame; the next PreUpdate removes it.
            mirror->phase = TouchPhase::Ended;
            return;
        }
        // The centre stays fixed during the drag. At scale 1, a press at y 800 puts it at 650 and
        // the mirror at 500, 300 apart; dragging to 850 moves the mirror to 450, now 400 apart.
        glm::vec2 p = 2.0f * mirrorCenter_ - mouse->position;
        mirror->deltaPosition = p - mirror->position;
        mirror->position = p;
        mirror->phase = mirror->deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        return;
    }
    if (!want) return;
    // The second finger mirrors the pointer about a point below it: dragging up spreads the
    // two, dragging down brings them together.
    mirrorCenter_ = mouse->position - glm::vec2(0, kMirrorOffset * pixelScale());
    Touch n;
    n.fingerId = kMirrorFingerId;
    n.phase = TouchPhase::Began;
    n.position = n.pressPosition = 2.0f * mirrorCenter_ - mouse->position;
    n.deltaTime = dt;
    n.synthetic = true;
    // push_back can move the touches in memory, so the mouse and mirror pointers must not be used
    // after it.
    touches_.push_back(n);
}

// Wheel movement collects in pendingWheel_ and is spent here over several frames: the first adds
// the pair of fingers, the next moves them, and idle frames end them.
void Input::UpdateWheelPinch() {
    float dt = world().clock().unscaledDeltaTime();
    Touch* a = Find(kWheelFingerA);
    Touch* b = Find(kWheelFingerB);
    if (!pinchEmulation) {
        // Discarded, so that switching emulation on later doesn't replay old wheel movement.
        pendingWheel_ = 0;
        if (a) a->phase = TouchPhase::Ended;
        if (b) b->phase = TouchPhase::Ended;
        return;
    }
    float scale = pixelScale();
    if (pendingWheel_ != 0 && !(a && b)) {
        // Start with room to move: close together to spread, far apart to close.
        float half = (pendingWheel_ > 0 ? kWheelSpread : kWheelWideSpread) * scale;
        for (int id : {kWheelFingerA, kWheelFingerB}) {
            Touch n;
            n.fingerId = id;
            n.phase = TouchPhase::Began;
            // A is always the left finger and B the right one; the half distance below relies on
            // that.
            n.position = n.pressPosition = wheelCenter_ + glm::vec2(id == kWheelFingerA ? -half : half, 0);
            n.deltaTime = dt;
            n.synthetic = true;
            touches_.push_back(n);
        }
        // pendingWheel_ keeps its value, because next frame's move needs it.
        wheelIdleFrames_ = 0;
        return;  // the movement itself comes next frame, after both were seen going down
    }
    if (!a || !b) return;
    if (pendingWheel_ != 0) {
        // Each finger moves a full step. At scale 1 and the default step size, a wheel delta of 1
        // takes the half distance from 120 to 132.
        float step = pendingWheel_ * wheelPinchStep * scale;
        float half = (b->position.x - a->position.x) * 0.5f + step;
        // For example, a half distance of 36 with a step of -12 would give 24, below 30.
        // pendingWheel_ is kept, so the next frame opens the wide pair and the one after moves it.
        if (half < kWheelMinSpread * scale) {
            // Too close to pinch further: lift these two and start a wide pair next frame.
            a->phase = b->phase = TouchPhase::Ended;
            return;
        }
        a->deltaPosition = glm::vec2(-step, 0);
        b->deltaPosition = glm::vec2(step, 0);
        a->position += a->deltaPosition;
        b->position += b->deltaPosition;
        a->phase = b->phase = TouchPhase::Moved;
        pendingWheel_ = 0;
        wheelIdleFrames_ = 0;
        return;
    }
    // The frame that moves the pair resets the count, so the first frame without wheel movement
    // gives 1 and the second lifts both fingers.
    if (++wheelIdleFrames_ >= kWheelIdleFramesToEnd) a->phase = b->phase = TouchPhase::Ended;
}

// hadRealDown tells whether a real finger was still down before this frame's events. If one finger
// lifts while another goes down in the same frame, neither mouseDown_ nor mouseUp_ is set.
void Input::UpdatePrimary(bool hadRealDown) {
    bool anyDown = false, anyBegan = false;
    for (const Touch& t : touches_) {
        if (t.synthetic) continue;
        anyDown |= t.IsDown();
        anyBegan |= t.phase == TouchPhase::Began;
    }
    mouseHeld_ = anyDown;
    mouseDown_ = !hadRealDown && anyBegan;
    mouseUp_ = hadRealDown && !anyDown;

    // This still finds a primary that ended this frame, so its last position and movement are
    // reported; another finger takes over next frame.
    const Touch* primary = primaryId_ >= 0 ? FindTouch(primaryId_) : nullptr;
    if (primary && primary->synthetic) primary = nullptr;
    if (!primary) {
        primaryId_ = -1;
        // Touches are appended and erasing keeps their order, so the first match is the oldest
        // finger.
        for (const Touch& t : touches_) {
            if (!t.synthetic && t.IsDown()) {
                primary = &t;
                primaryId_ = t.fingerId;
                break;
            }
        }
    }
    if (primary) {
        mousePosition_ = primary->position;
        // Uses the finger's own movement, so mousePosition_ jumping to another finger doesn't show
        // up as a delta.
        mouseDelta_ = primary->deltaPosition;
    }
}

void Input::PreUpdate() {
    float dt = world().clock().unscaledDeltaTime();
    std::erase_if(touches_, [](const Touch& t) { return !t.IsDown(); });
    // Must come after the erase and before the queue: what is left now are the touches that were
    // still down at the end of last frame.
    bool hadRealDown = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return !t.synthetic; });
    if (primaryId_ >= 0 && !FindTouch(primaryId_)) primaryId_ = -1;
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
        t.deltaTime = dt;
    }
    mouseDown_ = mouseUp_ = false;
    mouseDelta_ = glm::vec2(0.0f);
    scrollDelta_ = glm::vec2(0.0f);
    down_.clear();
    up_.clear();
    dropped_ = std::move(pendingDrops_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    pendingDrops_.clear();

    std::vector<Pending> events;
    events.swap(queue_);
    std::vector<Pending> later;
    std::unordered_set<int> waitingPointers;
    std::unordered_set<std::string> waitingKeys;
    for (Pending& p : events) {
        switch (p.kind) {
            case Pending::Kind::Pointer:
                // Once one event of a finger waits, the rest of that finger's events wait behind it.
                if (waitingPointers.count(p.pointer.id) || !ApplyPointer(p.pointer)) {
                    waitingPointers.insert(p.pointer.id);
                    later.push_back(std::move(p));
                }
                break;
            case Pending::Kind::Key:
                // Keys wait by name, so one that has to wait doesn't hold back the others.
                if (waitingKeys.count(p.key.name) || !ApplyKey(p.key)) {
                    waitingKeys.insert(p.key.name);
                    later.push_back(std::move(p));
                }
                break;
            case Pending::Kind::Wheel:
                scrollDelta_.y += p.wheel.delta;
                // Unlike scrollDelta_, this isn't reset each frame; UpdateWheelPinch clears it
                // once the movement is used.
                pendingWheel_ += p.wheel.delta;
                wheelCenter_ = p.wheel.position;
                break;
        }
    }
    // Anything fed while we worked (nothing today) stays behind what had to wait.
    later.insert(later.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_ = std::move(later);

    UpdateMirror();
    UpdateWheelPinch();
    UpdatePrimary(hadRealDown);
}

float Input::GetAxis(std::string_view name) const {
    // On a 540x960 view the scale is 0.5, so 54 pixels are 108 reference pixels and read as 10.8
    // at the default sensitivity.
    if (name == "Mouse X") return mouseDelta_.x / pixelScale() * axisSensitivity;
    if (name == "Mouse Y") return mouseDelta_.y / pixelScale() * axisSensitivity;
    if (name == "Mouse ScrollWheel") return scrollDelta_.y * 0.1f;
    return 0.0f;
}

bool Input::GetKey(std::string_view name) const { return held_.count(Lower(name)) > 0; }
bool Input::GetKeyDown(std::string_view name) const { return down_.count(Lower(name)) > 0; }
bool Input::GetKeyUp(std::string_view name) const { return up_.count(Lower(name)) > 0; }

}  // namespace engine
