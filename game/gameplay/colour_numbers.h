#pragma once
#include <vector>

#include "engine/core/subsystem.h"

namespace game {

// Colour numbers: each colour of the model in play has a number from 1 (its bucket shows it
// with a shape of its own), and with the switch on every still-to-colour marble of the
// selected colour carries that number on its face. The numbers are labels of the colours'
// still-to-colour materials, so the marble shader draws them with the marbles, in the same
// draw call. The switch lives in the save store, off unless the player turns it on.
class ColourNumbers : public engine::Subsystem {
public:
    explicit ColourNumbers(engine::World& world) : Subsystem(world) {}

    // Read from the save store at each use: a reset of the stores is seen at once.
    bool on() const;
    // Remembers the switch and shows or hides the numbers at once.
    void SetOn(bool on);
    // The colours of the model in play, numbered in ascending colour order; applies the switch.
    void ShowModel(std::vector<int> colours);
    // The number of a colour of the model in play, from 1; 0 for any other colour.
    int NumberOf(int colour) const;
    // The number's shape, one of kShapes, by number; -1 for none.
    static int ShapeOf(int number) { return number > 0 ? (number - 1) % kShapes : -1; }
    static constexpr int kShapes = 8;
    // What a shape is called (as the UI art draws them, "Sprites/UI/shape_N"); "" for none.
    static const char* ShapeName(int shape);

private:
    void Apply();

    std::vector<int> colours_;
};

}  // namespace game
