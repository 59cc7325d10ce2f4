/*
 * Compiles the sphere shaders for two ways of feeding spheres and three kinds of numbers, by
 * putting different #define lines ahead of the same two shader bodies. Build fills the table
 * through BuildVariant and must succeed before Get can hand out a usable program. If a variant
 * with numbers fails to build, one flag makes Get answer with the plain program of the same feed
 * from then on.
 */
#include "engine/render/gl/gl_sphere_programs.h"

#include "engine/log/log.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_sphere_shaders.h"

namespace engine {

GlSpherePrograms::~GlSpherePrograms() {
    for (auto& byFeed : programs_) {
        for (Program& p : byFeed) {
            if (p.id) glDeleteProgram(p.id);
        }
    }
}

bool GlSpherePrograms::BuildVariant(Program& p, bool pulled, Numbers numbers, std::string* error) {
    std::string defines = "#version 330 core\n";
    // Set for both kinds of numbers, because the shaders test TWO_DIGITS only inside their LABELS
    // blocks.
    if (numbers != Numbers::None) defines += "#define LABELS\n";
    if (numbers == Numbers::TwoDigits) defines += "#define TWO_DIGITS\n";
    // std::to_string writes 10.0f as 10.000000, which GLSL reads as a float literal.
    std::string vs = defines + (pulled ? "#define PULLED\n" : "") + "#define LABEL_FROM_PIXELS " +
                     std::to_string(kNumbersFromPixels) + "\n" + gl_shaders::kSphereVertexBody;
    std::string fs = defines + gl_shaders::kSphereFragmentBody;
    static constexpr const char* kNumbersNames[] = {")", ", numbers)", ", two-digit numbers)"};
    std::string name = std::string("sphere (") + (pulled ? "pulled" : "instanced") + kNumbersNames[int(numbers)];
    p.id = BuildProgram(name.c_str(), vs.c_str(), fs.c_str(), error);
    if (!p.id) return false;
    p.uProjection = glGetUniformLocation(p.id, "uProjection");
    p.uDepth = glGetUniformLocation(p.id, "uDepth");
    p.uMaterialCount = glGetUniformLocation(p.id, "uMaterialCount");
    p.uAntialias = glGetUniformLocation(p.id, "uAntialias");
    p.uLight = glGetUniformLocation(p.id, "uLight");
    p.uFill = glGetUniformLocation(p.id, "uFill");
    p.uViewportHeight = glGetUniformLocation(p.id, "uViewportHeight");
    glUseProgram(p.id);
    // Sampler units are kept by the program, so setting them once is enough; the drawing code must
    // bind its buffer textures to these units. The instanced variant declares no uSpheres or uIds,
    // and glUniform1i ignores their location of -1.
    glUniform1i(glGetUniformLocation(p.id, "uBatches"), 0);
    glUniform1i(glGetUniformLocation(p.id, "uMaterials"), 1);
    glUniform1i(glGetUniformLocation(p.id, "uSpheres"), 2);
    glUniform1i(glGetUniformLocation(p.id, "uIds"), 3);
    glUseProgram(0);
    return true;
}

bool GlSpherePrograms::Build(std::string* error) {
    for (int instanced = 0; instanced < 2; ++instanced) {
        const bool pulled = instanced == 0;
        if (!BuildVariant(programs_[instanced][int(Numbers::None)], pulled, Numbers::None, error)) return false;
        // The numbers are an extra: a driver that cannot build their variants draws without them.
        std::string why;
        if (!BuildVariant(programs_[instanced][int(Numbers::OneDigit)], pulled, Numbers::OneDigit, &why) ||
            !BuildVariant(programs_[instanced][int(Numbers::TwoDigits)], pulled, Numbers::TwoDigits, &why)) {
            Log().warn("sphere pass: numbers on marbles are not drawn: " + why);
            numbersDrawable_ = false;
        }
    }
    return true;
}

const GlSpherePrograms::Program& GlSpherePrograms::Get(bool pulled, Numbers numbers) const {
    if (!numbersDrawable_) numbers = Numbers::None;
    return programs_[pulled ? 0 : 1][int(numbers)];
}

}  // namespace engine
