/*
 * Turns SDL events into engine input events, with positions converted to canvas pixels by
 * CanvasMapping. Translate remembers whether the mouse button is down and which fingers are
 * touching, so that a move or release is passed on only after its press. Reset drops that memory,
 * after which the rest of an interrupted gesture is ignored.
 */
#include "engine/platform/sdl/sdl_input_translator.h"

#include <string>

namespace engine {

// Scales window units to drawable pixels, flips y, then subtracts the canvas origin. With a
// 540x960 window, a 1080x1920 drawable and origin 0,0, the point (100, 60) becomes (200, 1800).
// Points over the bars come out negative or beyond the canvas size.
glm::vec2 CanvasMapping::ToCanvas(float windowX, float windowY) const {
    float sx = float(drawableWidth) / float(windowWidth > 0 ? windowWidth : 1);
    float sy = float(drawableHeight) / float(windowHeight > 0 ? windowHeight : 1);
    return {windowX * sx - float(canvasX), (float(windowHeight) - windowY) * sy - float(canvasY)};
}

bool SdlInputTranslator::Translate(const SDL_Event& e, const CanvasMapping& map, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            mouse_ = map.ToCanvas(float(e.button.x), float(e.button.y));
            if (down == mouseDown_) return false;  // a release we never saw pressed, or a double press
            mouseDown_ = down;
            out.push_back(PointerEvent{down ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0, mouse_});
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            mouse_ = map.ToCanvas(float(e.motion.x), float(e.motion.y));
            // Hovering only updates the stored position; moves are sent while the button is held.
            if (!mouseDown_) return false;
            out.push_back(PointerEvent{PointerEvent::Type::Move, 0, mouse_});
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            float delta = e.wheel.preciseY;
            // A flipped wheel reports the opposite sign, so this brings both kinds to one
            // direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            if (delta == 0.0f) return false;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            out.push_back(WheelEvent{delta, map.ToCanvas(float(x), float(y))});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as 0..1 of the window, so they are scaled to window units
            // before ToCanvas.
            glm::vec2 p = map.ToCanvas(e.tfinger.x * float(map.windowWidth), e.tfinger.y * float(map.windowHeight));
            auto it = fingers_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (it != fingers_.end()) return false;
                int id = nextFinger_++;
                // Ids wrap to 1, not 0, because 0 is the mouse.
                if (nextFinger_ > 1000000) nextFinger_ = 1;
                fingers_[e.tfinger.fingerId] = id;
                out.push_back(PointerEvent{PointerEvent::Type::Down, id, p});
                return true;
            }
            // A finger whose press was not recorded, or was forgotten by Reset, stays silent until
            // it touches again.
            if (it == fingers_.end()) return false;
            int id = it->second;
            if (e.type == SDL_FINGERUP) {
                fingers_.erase(it);
                out.push_back(PointerEvent{PointerEvent::Type::Up, id, p});
            } else {
                out.push_back(PointerEvent{PointerEvent::Type::Move, id, p});
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key yields one press; the system's repeats are dropped.
            if (e.key.repeat) return false;
            std::string name = SDL_GetKeyName(e.key.keysym.sym);
            if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) name = "Escape";
            if (name.empty()) return false;
            out.push_back(KeyEvent{name, e.type == SDL_KEYDOWN});
            return true;
        }
        case SDL_DROPFILE: {
            // SDL hands the path over: it is ours to free.
            if (!e.drop.file) return false;
            std::string path = e.drop.file;
            SDL_free(e.drop.file);
            out.push_back(DropEvent{std::move(path)});
            return true;
        }
        default:
            return false;
    }
}

// nextFinger_ keeps counting, so a touch after the reset does not reuse the id of one just
// forgotten.
void SdlInputTranslator::Reset() {
    mouseDown_ = false;
    fingers_.clear();
}

}  // namespace engine
