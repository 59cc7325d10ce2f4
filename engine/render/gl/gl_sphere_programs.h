#pragma once
#include <string>

#include <epoxy/gl.h>

namespace engine {

// The sphere pass's shader programs: one for each way spheres reach the vertex shader and
// each kind of number written on faces. Software rasterisers run both sides of every branch
// and pay for every value sent from corner to pixel, so a frame uses the program that does
// no more than its numbers need.
class GlSpherePrograms {
public:
    enum class Numbers {
        None,       // no number can show anywhere
        OneDigit,   // no number above 9
        TwoDigits,  // some number has two digits
    };
    static constexpr int kNumbersKinds = 3;
    // A sphere's number starts to show above this diameter (pixels); the shader fades it in.
    static constexpr float kNumbersFromPixels = 10.0f;

    struct Program {
        GLuint id = 0;
        GLint uProjection = -1, uDepth = -1, uMaterialCount = -1, uAntialias = -1, uLight = -1, uFill = -1;
        GLint uViewportHeight = -1;
    };

    GlSpherePrograms() = default;
    ~GlSpherePrograms();
    GlSpherePrograms(const GlSpherePrograms&) = delete;
    GlSpherePrograms& operator=(const GlSpherePrograms&) = delete;

    // Fails only when the programs without numbers cannot be built; a driver that cannot build
    // the numbers' ones draws without numbers (logged).
    bool Build(std::string* error);
    bool numbersDrawable() const { return numbersDrawable_; }
    // Numbers::None when numbers are not drawable.
    const Program& Get(bool pulled, Numbers numbers) const;

private:
    bool BuildVariant(Program& p, bool pulled, Numbers numbers, std::string* error);

    Program programs_[2][kNumbersKinds];  // [instanced][numbers]
    bool numbersDrawable_ = true;
};

}  // namespace engine
