/*
 * Holds ready-made wait objects that timed sequences share instead of building one for each step.
 * Apart from the end-of-frame wait, each is a WaitSeconds with its duration fixed at construction.
 * The number in the constructor is what counts, and a few names shorten it.
 */
#pragma once
#include "engine/routine/routine.h"

namespace game {

// Reusable wait objects for timed sequences. Each name gives its seconds with p for the
// decimal point; Wait0p66Sec and Wait1p3Sec are two and four thirds of a second, and
// Text is the typing step of text effects.
class WaitUtils {
public:
    // The class serves as a named scope for the constants, so no object of it can be made.
    WaitUtils() = delete;

    // This one waits for the end of the frame and has a type of its own. `inline` gives the
    // program one object of each wait without a definition in a .cpp file, and `const` keeps one
    // sequence from altering a wait that others use.
    static inline const engine::EndOfFrame WaitForFrame{};
    static inline const engine::WaitSeconds Wait0Sec{0};
    static inline const engine::WaitSeconds Wait0p001Sec{0.001};
    static inline const engine::WaitSeconds Wait0p005Sec{0.005};
    static inline const engine::WaitSeconds Wait0p01Sec{0.01};
    static inline const engine::WaitSeconds Wait0p02Sec{0.02};
    // The list is not strictly sorted, and some names end in Secs; search by value before adding
    // another.
    static inline const engine::WaitSeconds Wait0p015Sec{0.015};
    static inline const engine::WaitSeconds Wait0p03Sec{0.03};
    static inline const engine::WaitSeconds Wait0p05Sec{0.05};
    static inline const engine::WaitSeconds Wait0p1Sec{0.1};
    static inline const engine::WaitSeconds Wait0p12Sec{0.12};
    static inline const engine::WaitSeconds Wait0p15Sec{0.15};
    static inline const engine::WaitSeconds Wait0p2Sec{0.2};
    static inline const engine::WaitSeconds Wait0p25Secs{0.25};
    static inline const engine::WaitSeconds Wait0p3Sec{0.3};
    static inline const engine::WaitSeconds Wait0p35Sec{0.35};
    static inline const engine::WaitSeconds Wait0p4Sec{0.4};
    static inline const engine::WaitSeconds Wait0p5Sec{0.5};
    static inline const engine::WaitSeconds Wait0p55Sec{0.55};
    static inline const engine::WaitSeconds Wait0p6Sec{0.6};
    // Three of these in a row give 2.001 seconds, where 0.66 as the name reads would give 1.98.
    static inline const engine::WaitSeconds Wait0p66Sec{0.667};
    static inline const engine::WaitSeconds Wait0p7Sec{0.7};
    static inline const engine::WaitSeconds Wait0p8Sec{0.8};
    static inline const engine::WaitSeconds Wait0p9Sec{0.9};
    static inline const engine::WaitSeconds Wait1Sec{1};
    static inline const engine::WaitSeconds Wait1p1Sec{1.1};
    static inline const engine::WaitSeconds Wait1p2Sec{1.2};
    // Twice Wait0p66Sec is 1.334, so the two line up to within a millisecond.
    static inline const engine::WaitSeconds Wait1p3Sec{1.333};
    static inline const engine::WaitSeconds Wait1p4Sec{1.4};
    static inline const engine::WaitSeconds Wait1p5Sec{1.5};
    static inline const engine::WaitSeconds Wait1p533Sec{1.533};
    static inline const engine::WaitSeconds Wait1p6Sec{1.6};
    static inline const engine::WaitSeconds Wait1p7Sec{1.7};
    static inline const engine::WaitSeconds Wait1p8Sec{1.8};
    static inline const engine::WaitSeconds Wait1p9Sec{1.9};
    static inline const engine::WaitSeconds Wait2Secs{2};
    static inline const engine::WaitSeconds Wait3Secs{3};
    static inline const engine::WaitSeconds Wait3p5Secs{3.5};
    static inline const engine::WaitSeconds Wait4Secs{4};
    static inline const engine::WaitSeconds Wait4p1Sec{4.1};
    static inline const engine::WaitSeconds Wait4p65Secs{4.65};
    static inline const engine::WaitSeconds Wait5Secs{5};
    static inline const engine::WaitSeconds Wait8Secs{8};
    // Named by use instead of by length: at 0.08 seconds a step, 25 steps take 2 seconds.
    static inline const engine::WaitSeconds Text{0.08};
};

}  // namespace game
